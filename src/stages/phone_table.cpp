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

const char16_t* ipaForPhone(const char* text, size_t length) {
    // No key is longer than 3 characters, so a longer phone can only fall through to the end entry.
    if (length < sizeof(PhoneEntry::key)) {
        for (const PhoneEntry& entry : kPhoneTable) {
            if (keyEquals(entry.key, text, length)) return entry.ipa;
        }
    }
    return kPhoneTable[kPhoneEntries].ipa;
}

bool isCodaConsonant(const char16_t* name) {
    if (name == nullptr || name[0] == 0 || name[1] != 0) return false;
    for (const char16_t* c = kCodaConsonants; *c != 0; ++c) {
        if (*c == name[0]) return true;
    }
    return false;
}

}  // namespace nlp_it
