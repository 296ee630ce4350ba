// The phone table (the lookup's phone inventory, host/phones.h) as word to phone reads it, and the coda
// consonants that take the no-release mark.
#ifndef NLP_IT_PHONE_TABLE_H
#define NLP_IT_PHONE_TABLE_H

#include <cstddef>

namespace nlp_it {

// A phone's IPA value (one character, or the empty text for a phone that matches no key, as for an
// empty phone) and whether that value is one of the coda consonants.
struct PhoneName {
    const char16_t* ipa;
    bool coda;
};
// The phone spelled by `length` characters at `text` (not terminated).
PhoneName namePhone(const char* text, size_t length);

// COMBINING LEFT ANGLE ABOVE: no audible release.
inline constexpr char16_t kNoReleaseMark = 0x031A;

// True when the name is exactly one of the coda consonants.
bool isCodaConsonant(const char16_t* name);

}  // namespace nlp_it

#endif  // NLP_IT_PHONE_TABLE_H
