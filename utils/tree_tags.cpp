// Tag names and the IPA vowel test. The texts have static storage and never change, so any number of
// trees on any number of threads may use them at once.
#include "tree_internal.h"

using utils::tree::kTexts;

namespace utils::tree {
namespace {

constexpr char16_t kVowels[] =
    u"aeiouy"
    u"\u00E0\u00E1\u00E2\u00E3\u00E4\u00E5\u00E6\u00E8\u00E9\u00EA\u00EB\u00EC\u00ED\u00EE\u00EF"
    u"\u00F2\u00F3\u00F4\u00F5\u00F6\u00F8\u00F9\u00FA\u00FB\u00FC\u00FD\u00FF"
    u"\u0153"                                      // œ
    u"\u0250\u0251\u0252\u0254"                    // ɐ ɑ ɒ ɔ
    u"\u0258\u0259\u025A\u025B\u025C\u025D\u025E"  // ɘ ə ɚ ɛ ɜ ɝ ɞ
    u"\u0264\u0268\u026A\u026F"                    // ɤ ɨ ɪ ɯ
    u"\u0275\u0276\u0289\u028A\u028C\u028F";       // ɵ ɶ ʉ ʊ ʌ ʏ

constexpr char16_t kVowelLimit = 0x300;

struct VowelBits {
    uint64_t words[kVowelLimit / 64];
    constexpr uint64_t operator[](int i) const { return words[i]; }
};

constexpr VowelBits makeVowelBits() {
    VowelBits bits{};
    for (char16_t v : kVowels)
        if (v != 0) bits.words[v >> 6] |= uint64_t{1} << (v & 63);
    return bits;
}

constexpr VowelBits kVowelBits = makeVowelBits();

}  // namespace
}  // namespace utils::tree

extern "C" {

const char16_t* TokenTagName(void) {
    return kTexts.token;
}
const char16_t* WordTagName(void) {
    return kTexts.word;
}
const char16_t* SyllableTagName(void) {
    return kTexts.syllable;
}
const char16_t* PhoneTagName(void) {
    return kTexts.phone;
}
const char16_t* PhonemeTagName(void) {
    return kTexts.phoneme;
}
const char16_t* BreakTagName(void) {
    return kTexts.brk;
}
const char16_t* SubTagName(void) {
    return kTexts.sub;
}

// The IPA vowel letters, the two r-coloured ones and the precomposed lower-case Latin-1 vowels that
// transcriptions use for stress or tone. Capitals are no IPA vowels; j and w are glides.
int IsIPAVowel(char16_t unit) {
    return unit < utils::tree::kVowelLimit && ((utils::tree::kVowelBits[unit >> 6] >> (unit & 63)) & 1) != 0;
}

}  // extern "C"
