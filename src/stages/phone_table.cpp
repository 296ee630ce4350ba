/*
 * Maps a phone's spelling to its one-character IPA text and coda flag. The host's inventory is
 * turned at compile time into an array of texts and an index by character, and two static
 * assertions stop the build if keys repeat or the index misses an entry. At run time namePhone
 * goes through entryFor to a row of the texts, while isCodaConsonant starts from an IPA value and
 * scans the inventory. All tables are constant, so calls need no order.
 */
#include "stages/phone_table.h"

#include "phones.h"

namespace nlp_it {
namespace {

constexpr int kPhones = HOST_PHONE_COUNT;

// The inventory's values as texts, and the end entry's empty value for a phone that matches no key.
struct PhoneTexts {
    char16_t ipa[kPhones + 1][2];
    bool coda[kPhones + 1];
};

constexpr PhoneTexts makePhoneTexts() {
    // The braces zero every field, which gives each text its terminator and leaves the row at
    // kPhones empty, since the loop stops before it.
    PhoneTexts t{};
    for (int e = 0; e < kPhones; ++e) {
        t.ipa[e][0] = kHostPhones[e].ipa;
        t.coda[e] = kHostPhones[e].coda != 0;
    }
    return t;
}

constexpr PhoneTexts kPhoneTexts = makePhoneTexts();

constexpr bool keyEquals(const char* key, const char* text, size_t length) {
    size_t i = 0;
    for (; i < length; ++i) {
        if (key[i] == 0 || key[i] != text[i]) return false;
    }
    // Rejects a key that is longer than the text: "t" against the key "ts" matches one character,
    // then finds 's' here.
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
    // 0 is a real entry, so an unused slot has to hold -1.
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

constexpr KeyIndex kKeyIndex = makeKeyIndex();

// Every key is one character, or two beginning with t or d.
constexpr bool indexCoversTable() {
    for (int e = 0; e < kPhones; ++e) {
        const char* key = kHostPhones[e].key;
        const auto first = static_cast<unsigned char>(key[0]);
        const auto second = static_cast<unsigned char>(key[1]);
        // -2 equals no entry, so a longer key with another first letter fails the assertion.
        const int found = key[1] == 0    ? kKeyIndex.single[first]
                          : first == 't' ? kKeyIndex.afterT[second]
                          : first == 'd' ? kKeyIndex.afterD[second]
                                         : -2;
        if (found != e || (key[1] != 0 && key[2] != 0)) return false;
    }
    return true;
}
static_assert(indexCoversTable());

int entryFor(const char* text, size_t length) {
    if (length == 1 || length == 2) {
        const auto first = static_cast<unsigned char>(text[0]);
        // For length 1 this is the first character again, so nothing past the text is read.
        const auto second = static_cast<unsigned char>(text[length - 1]);
        // Larger values would index beyond the 128 slots.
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
    // No match selects the empty row, so the result is always a valid index into kPhoneTexts.
    return kPhones;
}

}  // namespace

PhoneName namePhone(const char* text, size_t length) {
    const int entry = entryFor(text, length);
    return PhoneName{kPhoneTexts.ipa[entry], kPhoneTexts.coda[entry]};
}

bool isCodaConsonant(const char16_t* name) {
    if (name == nullptr || name[0] == 0 || name[1] != 0) return false;
    // Accepted whatever the table's coda flags say.
    if (name[0] == HOST_PHONE_PLAIN_G) return true;
    for (const HostPhone& phone : kHostPhones)
        if (phone.coda != 0 && phone.ipa == name[0]) return true;
    return false;
}

}  // namespace nlp_it
