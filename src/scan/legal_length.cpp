// How much of a wide text the Italian module accepts.
#include "nlp_it.h"
#include "scan/scan_classes.h"

namespace nlp_it {
namespace {

// Acceptable text may begin with a letter, a currency sign or a digit, or with an opening mark that a letter
// or a digit follows at once. The next unit is read only when the current one is not the terminator.
template <class Sets>
bool isLegalStart(const LangProcessor* processor, const char16_t* position) {
    const char16_t current = position[0];
    if (current == 0) return false;
    const uint8_t bits = Sets::bits(current);
    if (bits & kLetterBit) return true;
    if (inSet(Sets::currency(processor), bits, kCurrencyBit, current)) return true;
    if (inSet(Sets::digits(processor), bits, kDigitsBit, current)) return true;
    if (!inSet(Sets::openMarks(processor), bits, kOpenMarksBit, current)) return false;
    const char16_t next = position[1];
    if (next == 0) return false;
    const uint8_t nextBits = Sets::bits(next);
    if (nextBits & kLetterBit) return true;
    return inSet(Sets::digits(processor), nextBits, kDigitsBit, next);
}

// Whether a unit that is no letter continues an accepted run.
template <class Sets>
bool continuesRun(const LangProcessor* processor, char16_t unit) {
    const uint8_t bits = Sets::bits(unit);
    if (!(bits & (kCurrencyBit | kDigitsBit | kPunctuationBit | kSpacesBit))) return false;
    return inSet(Sets::currency(processor), bits, kCurrencyBit, unit) ||
           inSet(Sets::digits(processor), bits, kDigitsBit, unit) ||
           inSet(Sets::punctuation(processor), bits, kPunctuationBit, unit) ||
           inSet(Sets::spaces(processor), bits, kSpacesBit, unit);
}

// Once started, the run goes on through spaces and any punctuation, with any record's sets.
template <class Sets>
int32_t acceptedRun(const LangProcessor* processor, const char16_t* text) {
    const char16_t* end = text;
    for (;; ++end) {
        while (Sets::wordBits(*end) & kLetterBit) ++end;
        if (!continuesRun<Sets>(processor, *end)) return static_cast<int32_t>(end - text);
    }
}

// The same with the built-in sets. Letters, the bulk of any text, are settled by the table alone. The
// units are taken sixteen at a time: first a mask of those that are no letter, then the host's tests on
// just those. Where words and spaces alternate, a branch per unit on its class would be mispredicted at
// nearly every word's end; the mask costs one misprediction per block at most. A unit that may be in one
// of the four sets is asked about in the first of them at once, whatever its kind, from its position in
// that set: with the built-in sets a unit is in at most one of them, '$' aside, which is asked about as
// currency first in any case. Any other unit, and any answer that the table did not foresee, goes through
// the tests in order.
template <>
int32_t acceptedRun<BuiltInSets>(const LangProcessor* processor, const char16_t* text) {
    constexpr int kBlock = kRunBlock;
    const char16_t* block = text;
    for (;;) {
        // A unit from U+00FF up, or the terminator, takes a bit and ends the block after it.
        const char16_t* next = block + kBlock;
        uint32_t others = 0;
        for (int i = 0; i < kBlock; ++i) {
            const uint32_t unit = block[i];
            if (isZeroOrHigh(unit)) {
                others |= uint32_t{1} << i;
                next = block + i + 1;
                break;
            }
            others |= kNotLetterAt.entry[i][unit];
        }
        for (; others != 0; others &= others - 1) {
            const int at = __builtin_ctz(others);
            const uint32_t unit = block[at];
            const char16_t* set = isZeroOrHigh(unit) ? nullptr : kFirstRunSet.entry[unit];
            if (set != nullptr && kvt_wcschr(set, static_cast<char16_t>(unit)) != nullptr) continue;
            if (!continuesRun<BuiltInSets>(processor, unit)) return static_cast<int32_t>(block + at - text);
        }
        block = next;
    }
}

template <class Sets>
int32_t legalLength(const LangProcessor* processor, const char16_t* text) {
    if (isLegalStart<Sets>(processor, text)) return acceptedRun<Sets>(processor, text);
    int32_t count = 0;
    while (text[count] != 0 && !isLegalStart<Sets>(processor, text + count)) ++count;
    return -count;
}

}  // namespace
}  // namespace nlp_it

extern "C" NLP_IT_API int32_t IT_GetLegalLen(LangProcessor* processor, const char16_t* text) {
    using namespace nlp_it;
    if (text == nullptr || text[0] == 0) return 0;
    // The table paths for the built-in sets pay on the whole pipeline (see IT_GetToken).
    if (!NLP_IT_PLAIN_PATHS && scanSetsAreBuiltIn(processor))
        return legalLength<BuiltInSets>(processor, text);
    return legalLength<RecordSets>(processor, text);
}
