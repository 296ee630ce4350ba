#include "stages/phone_table.h"

namespace nlp_it {

constexpr PhoneEntry kPhoneTable[kPhoneEntries + 1] = {
    {"#", u"#"},       {"a", u"a"},      {"e", u"e"}, {"i", u"i"},       {"o", u"o"},       {"u", u"u"},
    {"O", u"\u0254"},  {"E", u"\u025B"}, {"j", u"j"}, {"J", u"\u0272"},  {"L", u"\u028E"},  {"S", u"\u0283"},
    {"w", u"w"},       {"z", u"z"},      {"p", u"p"}, {"b", u"b"},       {"t", u"t"},       {"d", u"d"},
    {"k", u"k"},       {"g", u"\u0261"}, {"f", u"f"}, {"v", u"v"},       {"s", u"s"},       {"m", u"m"},
    {"n", u"n"},       {"r", u"r"},      {"l", u"l"}, {"ts", u"\u02A6"}, {"tS", u"\u02A7"}, {"dZ", u"\u02A4"},
    {"dz", u"\u02A3"}, {"", u""},
};

namespace {

// The plain g (U+0067), not the script g the table gives for "g": a phone named so by another path
// still takes the mark.
constexpr char16_t kCodaConsonants[] = u"pbtdkglrmn\u0272";

constexpr bool keyEquals(const char* key, const char* text, size_t length) {
    size_t i = 0;
    for (; i < length; ++i) {
        if (key[i] == 0 || key[i] != text[i]) return false;
    }
    return key[i] == 0;
}

constexpr bool keysDistinct() {
    for (int a = 0; a < kPhoneEntries; ++a) {
        size_t length = 0;
        while (kPhoneTable[a].key[length] != 0) ++length;
        for (int b = a + 1; b < kPhoneEntries; ++b) {
            if (keyEquals(kPhoneTable[b].key, kPhoneTable[a].key, length)) return false;
        }
    }
    return true;
}
static_assert(keysDistinct());
static_assert(sizeof(kCodaConsonants) / sizeof(char16_t) == 11 + 1);

}  // namespace

namespace {

// The entry of every one-character key by its character, and of the four two-character keys by their
// second character: the table's keys are distinct, so this finds what the search in order finds.
struct KeyIndex {
    signed char single[128];
    signed char afterT[128];  // "ts", "tS"
    signed char afterD[128];  // "dZ", "dz"
};

constexpr KeyIndex makeKeyIndex() {
    KeyIndex index{};
    for (int c = 0; c < 128; ++c) index.single[c] = index.afterT[c] = index.afterD[c] = -1;
    for (int e = kPhoneEntries - 1; e >= 0; --e) {
        const char* key = kPhoneTable[e].key;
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
    for (int e = 0; e < kPhoneEntries; ++e) {
        const char* key = kPhoneTable[e].key;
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

}  // namespace

// Whether each entry's value is one of the coda consonants, so that naming a phone tells it at once.
struct CodaEntries {
    bool coda[kPhoneEntries + 1];
};

constexpr CodaEntries makeCodaEntries() {
    CodaEntries t{};
    for (int e = 0; e <= kPhoneEntries; ++e) {
        const char16_t* ipa = kPhoneTable[e].ipa;
        if (ipa[0] == 0 || ipa[1] != 0) continue;
        for (const char16_t* c = kCodaConsonants; *c != 0; ++c)
            if (*c == ipa[0]) t.coda[e] = true;
    }
    return t;
}

constexpr CodaEntries kCodaEntries = makeCodaEntries();

int entryFor(const char* text, size_t length) {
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
    return kPhoneEntries;
}

const char16_t* ipaForPhone(const char* text, size_t length) {
    return kPhoneTable[entryFor(text, length)].ipa;
}

PhoneName namePhone(const char* text, size_t length) {
    const int entry = entryFor(text, length);
    return PhoneName{kPhoneTable[entry].ipa, kCodaEntries.coda[entry]};
}

bool isCodaConsonant(char16_t unit) {
    for (const char16_t* c = kCodaConsonants; *c != 0; ++c) {
        if (*c == unit) return true;
    }
    return false;
}

bool isCodaConsonant(const char16_t* name) {
    if (name == nullptr || name[0] == 0 || name[1] != 0) return false;
    for (const char16_t* c = kCodaConsonants; *c != 0; ++c) {
        if (*c == name[0]) return true;
    }
    return false;
}

}  // namespace nlp_it
