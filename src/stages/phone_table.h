// The phone table (the lookup's phone inventory, host/phones.h) as word to phone reads it, and the coda
// consonants that take the no-release mark.
#ifndef NLP_IT_PHONE_TABLE_H
#define NLP_IT_PHONE_TABLE_H

#include <cstddef>

#include "phones.h"

namespace nlp_it {

// A phone's IPA value (one character, or the empty text for a phone that matches no key, as for an
// empty phone) and whether that value is one of the coda consonants.
struct PhoneName {
    const char16_t* ipa;
    bool coda;
    int entry;  // the inventory's entry, or the entry count for no key
};

namespace phone_table {

inline constexpr int kPhones = HOST_PHONE_COUNT;

// The inventory's values as texts, and the end entry's empty value for a phone that matches no key.
struct PhoneTexts {
    char16_t ipa[kPhones + 1][2];
    bool coda[kPhones + 1];
};

constexpr PhoneTexts makePhoneTexts() {
    PhoneTexts t{};
    for (int e = 0; e < kPhones; ++e) {
        t.ipa[e][0] = kHostPhones[e].ipa;
        t.coda[e] = kHostPhones[e].coda != 0;
    }
    return t;
}

inline constexpr PhoneTexts kPhoneTexts = makePhoneTexts();

constexpr bool keyEquals(const char* key, const char* text, size_t length) {
    size_t i = 0;
    for (; i < length; ++i) {
        if (key[i] == 0 || key[i] != text[i]) return false;
    }
    return key[i] == 0;
}

constexpr bool keysDistinct() {
    for (int a = 0; a < kPhones; ++a) {
        size_t length = 0;
        while (kHostPhones[a].key[length] != 0) ++length;
        for (int b = a + 1; b < kPhones; ++b) {
            if (keyEquals(kHostPhones[b].key, kHostPhones[a].key, length)) return false;
        }
    }
    return true;
}
static_assert(keysDistinct());

// The entry of every one-character key by its character, and of the four two-character keys by their
// second character: the keys are distinct, so this finds the one entry whose key equals the phone.
struct KeyIndex {
    signed char single[128];
    signed char afterT[128];  // "ts", "tS"
    signed char afterD[128];  // "dZ", "dz"
};

constexpr KeyIndex makeKeyIndex() {
    KeyIndex index{};
    for (int c = 0; c < 128; ++c) index.single[c] = index.afterT[c] = index.afterD[c] = -1;
    for (int e = 0; e < kPhones; ++e) {
        const char* key = kHostPhones[e].key;
        const auto first = static_cast<unsigned char>(key[0]);
        if (key[1] == 0) {
            index.single[first] = static_cast<signed char>(e);
        } else if (key[2] == 0 && first == 't') {
            index.afterT[static_cast<unsigned char>(key[1])] = static_cast<signed char>(e);
        } else if (key[2] == 0 && first == 'd') {
            index.afterD[static_cast<unsigned char>(key[1])] = static_cast<signed char>(e);
        }
    }
    return index;
}

inline constexpr KeyIndex kKeyIndex = makeKeyIndex();

// Every key is one character, or two beginning with t or d.
constexpr bool indexCoversTable() {
    for (int e = 0; e < kPhones; ++e) {
        const char* key = kHostPhones[e].key;
        const auto first = static_cast<unsigned char>(key[0]);
        const auto second = static_cast<unsigned char>(key[1]);
        const int found = key[1] == 0    ? kKeyIndex.single[first]
                          : first == 't' ? kKeyIndex.afterT[second]
                          : first == 'd' ? kKeyIndex.afterD[second]
                                         : -2;
        if (found != e || (key[1] != 0 && key[2] != 0)) return false;
    }
    return true;
}
static_assert(indexCoversTable());

inline int entryFor(const char* text, size_t length) {
    if (length == 1 || length == 2) {
        const auto first = static_cast<unsigned char>(text[0]);
        const auto second = static_cast<unsigned char>(text[length - 1]);
        if (first < 128 && second < 128) {
            int entry = -1;
            if (length == 1)
                entry = kKeyIndex.single[first];
            else if (first == 't')
                entry = kKeyIndex.afterT[second];
            else if (first == 'd')
                entry = kKeyIndex.afterD[second];
            if (entry >= 0) return entry;
        }
    }
    return kPhones;
}

}  // namespace phone_table

// The phone spelled by `length` characters at `text` (not terminated). Inline: word to phone names every
// phone of every transcription with it, and the call cost 0.2% of the pipeline's instructions (callgrind
// over fortunes-it).
inline PhoneName namePhone(const char* text, size_t length) {
    const int entry = phone_table::entryFor(text, length);
    return PhoneName{phone_table::kPhoneTexts.ipa[entry], phone_table::kPhoneTexts.coda[entry], entry};
}

// COMBINING LEFT ANGLE ABOVE: no audible release.
inline constexpr char16_t kNoReleaseMark = 0x031A;

// True when the name is exactly one of the coda consonants.
bool isCodaConsonant(const char16_t* name);

}  // namespace nlp_it

#endif  // NLP_IT_PHONE_TABLE_H
