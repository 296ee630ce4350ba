// The processor record's character-class sets, the locale and the Italian letter test.
#ifndef NLP_IT_CHAR_CLASSES_H
#define NLP_IT_CHAR_CLASSES_H

#include <stdint.h>

#include <initializer_list>

#include "host_text.h"
#include "nlp_it.h"

namespace nlp_it {

// Each set is a NUL-terminated wide string whose code units are its members, in stored order. They are
// defined here, not in a source file, so that the class table below is derived from them at compile time.
// Punctuation is every printable ASCII character that is neither a letter, a digit nor the space.
inline constexpr char16_t kPunctuation[] = u"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
inline constexpr char16_t kOpenMarks[] = u"\"'(+-<[`{";
inline constexpr char16_t kPauseMarks[] = u"\n!,.;?";
inline constexpr char16_t kDigits[] = u"0123456789";
inline constexpr char16_t kSpaces[] = u" \t\r\n";
inline constexpr char16_t kCurrency[] = u"$\u20AC\u00A3\u00A5";

// The locale: wide in the processor record, narrow for the converter registry.
inline constexpr char16_t kLocale[] = u"it-IT";
inline constexpr char kLocaleNarrow[] = "it-IT";
inline constexpr char16_t kLangCode[] = u"it";

// The 52 ASCII letters and the 20 vowels with grave or acute accent; nothing else.
constexpr bool isItalianLetter(char16_t unit) {
    if ((unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z')) return true;
    switch (unit) {
        // clang-format off
        case 0x00C0: case 0x00C1: case 0x00C8: case 0x00C9: case 0x00CC:
        case 0x00CD: case 0x00D2: case 0x00D3: case 0x00D9: case 0x00DA:
        case 0x00E0: case 0x00E1: case 0x00E8: case 0x00E9: case 0x00EC:
        case 0x00ED: case 0x00F2: case 0x00F3: case 0x00F9: case 0x00FA:
            // clang-format on
            return true;
        default:
            return false;
    }
}

// Set membership goes through the host's kvt_wcschr, as the record's contract says. The terminator is
// never a member: no caller tests it, and the host's match on it would not count.
inline bool isMember(const char16_t* set, char16_t unit) {
    return unit != 0 && set != nullptr && kvt_wcschr(set, unit) != nullptr;
}

// What the scanners know about a code unit before asking the host. A set bit says the unit may be a member
// of that set, so its membership is still asked of kvt_wcschr; a clear bit says it is certainly not, and
// the host's answer would be null. The letter and apostrophe bits are exact: they are no set tests.
enum ClassBit : uint8_t {
    kLetterBit = 1 << 0,
    kApostropheBit = 1 << 1,
    kDigitsBit = 1 << 2,
    kPunctuationBit = 1 << 3,
    kCurrencyBit = 1 << 4,
    kSpacesBit = 1 << 5,
    kOpenMarksBit = 1 << 6,
    kPauseMarksBit = 1 << 7,
};
inline constexpr uint8_t kAnySetBits =
    kDigitsBit | kPunctuationBit | kCurrencyBit | kSpacesBit | kOpenMarksBit | kPauseMarksBit;

constexpr bool setHolds(const char16_t* set, char16_t unit) {
    for (const char16_t* p = set; *p != 0; ++p)
        if (*p == unit) return true;
    return false;
}

// The one member of any set above U+00FF; every other unit up there belongs to no set and is no letter.
inline constexpr char16_t kHighMember = u'\u20AC';

constexpr bool onlyHighMemberIsInCurrency() {
    for (const char16_t* set : {kPunctuation, kOpenMarks, kPauseMarks, kDigits, kSpaces, kCurrency})
        for (const char16_t* p = set; *p != 0; ++p)
            if (*p > 0xFF && (*p != kHighMember || set != kCurrency)) return false;
    return setHolds(kCurrency, kHighMember);
}
static_assert(onlyHighMemberIsInCurrency());

constexpr uint8_t classBitsOf(char16_t unit) {
    if (unit == 0) return 0;
    uint8_t bits = 0;
    if (isItalianLetter(unit)) bits |= kLetterBit;
    if (unit == u'\'') bits |= kApostropheBit;
    if (setHolds(kDigits, unit)) bits |= kDigitsBit;
    if (setHolds(kPunctuation, unit)) bits |= kPunctuationBit;
    if (setHolds(kCurrency, unit)) bits |= kCurrencyBit;
    if (setHolds(kSpaces, unit)) bits |= kSpacesBit;
    if (setHolds(kOpenMarks, unit)) bits |= kOpenMarksBit;
    if (setHolds(kPauseMarks, unit)) bits |= kPauseMarksBit;
    return bits;
}

struct LowClassTable {
    uint8_t bits[256];
};

constexpr LowClassTable makeLowClassTable() {
    LowClassTable table{};
    for (int u = 0; u < 256; ++u) table.bits[u] = classBitsOf(static_cast<char16_t>(u));
    return table;
}

inline constexpr LowClassTable kLowClasses = makeLowClassTable();

// The class bits of the built-in sets for a unit other than the one high member. Every unit from U+00FF up
// shares the entry of U+00FF, which is in no set and no letter, so the look-up needs no branch.
constexpr uint8_t lowClassBits(char16_t unit) {
    return kLowClasses.bits[unit < 0xFF ? unit : 0xFF];
}
static_assert(classBitsOf(0xFF) == 0);

// The class bits of the built-in sets for any unit.
constexpr uint8_t classBits(char16_t unit) {
    return lowClassBits(unit) | (unit == kHighMember ? uint8_t{kCurrencyBit} : uint8_t{0});
}

// The class bits when a record's sets are not known at compile time: every non-zero unit may be a member
// of every set.
constexpr uint8_t classBitsAnySets(char16_t unit) {
    if (unit == 0) return 0;
    uint8_t bits = kAnySetBits;
    if (isItalianLetter(unit)) bits |= kLetterBit;
    if (unit == u'\'') bits |= kApostropheBit;
    return bits;
}

// The class table stands for a record's sets only while the record points at the built-in ones, as
// LangCreate makes it. The tokenizer reads no opening marks, so it need not check them.
inline bool tokenSetsAreBuiltIn(const LangProcessor* record) {
    return record->digits == kDigits && record->punctuation == kPunctuation &&
           record->currency == kCurrency && record->spaces == kSpaces;
}
inline bool scanSetsAreBuiltIn(const LangProcessor* record) {
    return tokenSetsAreBuiltIn(record) && record->openMarks == kOpenMarks;
}

}  // namespace nlp_it

#endif  // NLP_IT_CHAR_CLASSES_H
