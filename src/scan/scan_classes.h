// Class tests shared by the legal-length scan and the tokenizer.
#ifndef NLP_IT_SCAN_CLASSES_H
#define NLP_IT_SCAN_CLASSES_H

#include "module/char_classes.h"
#include "module/plain_paths.h"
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

// A 0/1 table's entries shifted to each position of a block, so that a block's mask is built with one
// look-up and one OR per unit.
template <class Mask, int kPositions>
struct ShiftedTable {
    Mask entry[kPositions][256];
};

template <class Mask, int kPositions>
constexpr ShiftedTable<Mask, kPositions> shiftEntries(const ScanTable& table) {
    ShiftedTable<Mask, kPositions> shifted{};
    for (int i = 0; i < kPositions; ++i)
        for (int u = 0; u < 256; ++u) shifted.entry[i][u] = static_cast<Mask>(table.entry[u] << i);
    return shifted;
}

// 1 for a unit that is no letter: where a run of accepted text has to look closer.
inline constexpr ScanTable kNotLetter =
    makeScanTable([](uint8_t bits) { return uint8_t(!(bits & kLetterBit)); });

// 1 for a unit that ends a word: neither a letter nor the apostrophe.
inline constexpr ScanTable kEndsWord =
    makeScanTable([](uint8_t bits) { return uint8_t(!(bits & (kLetterBit | kApostropheBit))); });

// The scanners' blocks: sixteen units for a run of accepted text, eight for a word.
inline constexpr int kRunBlock = 16;
inline constexpr int kWordBlock = 8;
inline constexpr ShiftedTable<uint16_t, kRunBlock> kNotLetterAt =
    shiftEntries<uint16_t, kRunBlock>(kNotLetter);
inline constexpr ShiftedTable<uint8_t, kWordBlock> kEndsWordAt = shiftEntries<uint8_t, kWordBlock>(kEndsWord);

// Where a unit first stands in a set, or the set's terminator for a unit it does not hold. The host is
// asked about the set from there on: a member is then found at the first unit compared, where a question
// on the whole set compares every unit before it. The answer is the host's all the same, and a non-null
// one proves membership whatever the table says; only a null one leaves the units before it unasked, so
// a caller then asks the whole set.
constexpr const char16_t* positionIn(const char16_t* set, char16_t unit) {
    const char16_t* p = set;
    while (*p != 0 && *p != unit) ++p;
    return p;
}

// The first set, in the order that a run of accepted text tests them (currency, digits, punctuation,
// spaces), that may hold a unit below U+00FF, as the unit's position in it; null for none.
struct RunSetTable {
    const char16_t* entry[256];
};

constexpr RunSetTable makeRunSetTable() {
    RunSetTable table{};
    for (int u = 0; u < 256; ++u) {
        const uint8_t bits = classBitsOf(static_cast<char16_t>(u));
        const auto unit = static_cast<char16_t>(u);
        table.entry[u] = (bits & kCurrencyBit)      ? positionIn(kCurrency, unit)
                         : (bits & kDigitsBit)      ? positionIn(kDigits, unit)
                         : (bits & kPunctuationBit) ? positionIn(kPunctuation, unit)
                         : (bits & kSpacesBit)      ? positionIn(kSpaces, unit)
                                                    : nullptr;
    }
    return table;
}

inline constexpr RunSetTable kFirstRunSet = makeRunSetTable();

// Out of line, so that the callers' common path saves no registers for it.
[[gnu::noinline]] inline bool wholeSetHolds(const char16_t* set, char16_t unit) {
    return kvt_wcschr(set, unit) != nullptr;
}

// Each unit's position in the punctuation and in the spaces, as an offset, for the tokenizer's marks and
// spaces.
struct SetPositions {
    const char16_t* set;
    uint8_t offset[256];

    // Membership of a unit below U+00FF.
    bool holds(char16_t unit) const {
        return kvt_wcschr(set + offset[unit], unit) != nullptr || wholeSetHolds(set, unit);
    }
};

constexpr SetPositions makeSetPositions(const char16_t* set) {
    SetPositions table{set, {}};
    for (int u = 0; u < 256; ++u)
        table.offset[u] = static_cast<uint8_t>(positionIn(set, static_cast<char16_t>(u)) - set);
    return table;
}

inline constexpr SetPositions kPunctuationPositions = makeSetPositions(kPunctuation);
inline constexpr SetPositions kSpacesPositions = makeSetPositions(kSpaces);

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
