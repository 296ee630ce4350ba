// The SAMPA to IPA phone table and the coda consonants that take the no-release mark.
#ifndef NLP_IT_PHONE_TABLE_H
#define NLP_IT_PHONE_TABLE_H

#include <cstddef>

namespace nlp_it {

struct PhoneEntry {
    char key[4];      // SAMPA symbol, at most 3 characters
    char16_t ipa[3];  // one IPA character, at most 2 units
};

// 31 entries, searched in order, then the end entry with an empty key and value.
inline constexpr int kPhoneEntries = 31;
extern const PhoneEntry kPhoneTable[kPhoneEntries + 1];

// The IPA value for the phone spelled by `length` characters at `text` (not terminated). A phone that
// matches no key gets the end entry's empty value, as an empty phone does.
const char16_t* ipaForPhone(const char* text, size_t length);

// A phone's IPA value, as ipaForPhone gives it, and whether that value is one of the coda consonants.
struct PhoneName {
    const char16_t* ipa;
    bool coda;
};
PhoneName namePhone(const char* text, size_t length);

// COMBINING LEFT ANGLE ABOVE: no audible release.
inline constexpr char16_t kNoReleaseMark = 0x031A;

// True when the name is exactly one of the coda consonants.
bool isCodaConsonant(const char16_t* name);
// True when the one-unit name made of this unit is.
bool isCodaConsonant(char16_t unit);

}  // namespace nlp_it

#endif  // NLP_IT_PHONE_TABLE_H
