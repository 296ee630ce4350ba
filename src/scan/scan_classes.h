// Class tests shared by the legal-length scan and the tokenizer.
#ifndef NLP_IT_SCAN_CLASSES_H
#define NLP_IT_SCAN_CLASSES_H

#include "module/char_classes.h"
#include "nlp_it.h"

namespace nlp_it {

// A record that points at the built-in sets: the compile-time class table rules out most units before the
// host is asked, and the set addresses are constants.
struct BuiltInSets {
    static uint8_t bits(char16_t unit) { return classBits(unit); }
    // Only the letter and apostrophe bits of this are to be read.
    static uint8_t wordBits(char16_t unit) { return lowClassBits(unit); }
    static const char16_t* digits(const LangProcessor*) { return kDigits; }
    static const char16_t* punctuation(const LangProcessor*) { return kPunctuation; }
    static const char16_t* currency(const LangProcessor*) { return kCurrency; }
    static const char16_t* spaces(const LangProcessor*) { return kSpaces; }
    static const char16_t* openMarks(const LangProcessor*) { return kOpenMarks; }
};

// Any other record: the host is asked about every non-zero unit, as the sets could hold anything.
struct RecordSets {
    static uint8_t bits(char16_t unit) { return classBitsAnySets(unit); }
    static uint8_t wordBits(char16_t unit) { return classBitsAnySets(unit); }
    static const char16_t* digits(const LangProcessor* p) { return p->digits; }
    static const char16_t* punctuation(const LangProcessor* p) { return p->punctuation; }
    static const char16_t* currency(const LangProcessor* p) { return p->currency; }
    static const char16_t* spaces(const LangProcessor* p) { return p->spaces; }
    static const char16_t* openMarks(const LangProcessor* p) { return p->openMarks; }
};

// The host decides membership wherever the class bits leave it open. Bits are never set for the terminator.
inline bool inSet(const char16_t* set, uint8_t bits, uint8_t setBit, char16_t unit) {
    return (bits & setBit) != 0 && set != nullptr && kvt_wcschr(set, unit) != nullptr;
}

// Tables for the hot loops over the built-in sets, each a byte per unit below U+00FF, U+00FF standing for
// every unit above (see lowClassBits). They are derived from the class bits, so they say nothing the class
// bits do not.
struct ScanTable {
    uint8_t entry[256];
    constexpr uint8_t operator[](char16_t unit) const { return entry[unit < 0xFF ? unit : 0xFF]; }
};

// Units the block loops below leave to a slower path: the terminator, after which nothing may be read, and
// every unit from U+00FF up, whose table entry would need a clamp. One compare takes both.
constexpr bool isZeroOrHigh(uint32_t unit) {
    return unit - 1 >= 0xFE;
}

template <class Rule>
constexpr ScanTable makeScanTable(Rule rule) {
    ScanTable table{};
    for (int u = 0; u < 256; ++u) table.entry[u] = rule(classBitsOf(static_cast<char16_t>(u)));
    return table;
}

// 1 for a unit that is no letter: where a run of accepted text has to look closer.
inline constexpr ScanTable kNotLetter =
    makeScanTable([](uint8_t bits) { return uint8_t(!(bits & kLetterBit)); });

// 1 for a unit that ends a word: neither a letter nor the apostrophe.
inline constexpr ScanTable kEndsWord =
    makeScanTable([](uint8_t bits) { return uint8_t(!(bits & (kLetterBit | kApostropheBit))); });

// The first set, in the order that a run of accepted text tests them (currency, digits, punctuation,
// spaces), that may hold the unit: an index into kRunSets, 0 for none. The euro sign is above U+00FF and
// gets 0 here; the tests in order take it.
inline constexpr const char16_t* kRunSets[] = {nullptr, kCurrency, kDigits, kPunctuation, kSpaces};
inline constexpr ScanTable kFirstRunSet = makeScanTable([](uint8_t bits) {
    return uint8_t((bits & kCurrencyBit)      ? 1
                   : (bits & kDigitsBit)      ? 2
                   : (bits & kPunctuationBit) ? 3
                   : (bits & kSpacesBit)      ? 4
                                              : 0);
});

// How the tokenizer's tests go for a first unit, judged by its class bits: a letter fails every set test
// before the word's; a unit whose only set of the four is spaces fails the digit, punctuation and currency
// tests; one in punctuation but not in digits fails the digit test. Anything else takes every test in order.
enum TokenStart : uint8_t { kStartOther, kStartWord, kStartSpace, kStartMark };
inline constexpr ScanTable kTokenStart = makeScanTable([](uint8_t bits) {
    constexpr uint8_t kTokenSets = kDigitsBit | kPunctuationBit | kCurrencyBit | kSpacesBit;
    if (bits & kLetterBit) return uint8_t{kStartWord};
    if ((bits & kTokenSets) == kSpacesBit) return uint8_t{kStartSpace};
    if ((bits & (kDigitsBit | kPunctuationBit)) == kPunctuationBit) return uint8_t{kStartMark};
    return uint8_t{kStartOther};
});

}  // namespace nlp_it

#endif  // NLP_IT_SCAN_CLASSES_H
