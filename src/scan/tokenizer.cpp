// Cuts the next token off the front of a wide text.
#include "nlp_it.h"
#include "scan/scan_classes.h"

namespace nlp_it {
namespace {

// The number of units at the start of the text that are members of the set; 0 for a null or empty set.
template <class Sets>
int32_t spanLength(const char16_t* text, const char16_t* set, uint8_t setBit) {
    int32_t n = 0;
    while (inSet(set, Sets::bits(text[n]), setBit, text[n])) ++n;
    return n;
}

template <class Sets>
bool belongsToNoClass(const LangProcessor* processor, char16_t unit) {
    const uint8_t bits = Sets::bits(unit);
    return !(bits & kLetterBit) && !inSet(Sets::digits(processor), bits, kDigitsBit, unit) &&
           !inSet(Sets::punctuation(processor), bits, kPunctuationBit, unit) &&
           !inSet(Sets::currency(processor), bits, kCurrencyBit, unit) &&
           !inSet(Sets::spaces(processor), bits, kSpacesBit, unit);
}

// A word starts with a letter (a leading apostrophe was taken as punctuation) and keeps its apostrophes.
template <class Sets>
int32_t wordLength(const char16_t* text) {
    const char16_t* end = text;
    while (Sets::wordBits(*end) & (kLetterBit | kApostropheBit)) ++end;
    return static_cast<int32_t>(end - text);
}

// The classes in their order; the first that matches decides. Kept out of line, like the other paths
// but the word's, so that IT_GetToken itself saves no registers: a word, the commonest token, then
// costs 0.2% fewer of the pipeline's instructions (callgrind over fortunes-it).
template <class Sets>
[[gnu::noinline]] int32_t nextToken(const LangProcessor* processor, const char16_t* text, TokenType* type) {
    // A unit with no set bits skips the set tests: each of them would find nothing.
    if (Sets::bits(text[0]) & (kDigitsBit | kPunctuationBit | kCurrencyBit | kSpacesBit)) {
        int32_t n = spanLength<Sets>(text, Sets::digits(processor), kDigitsBit);
        if (n > 0) {
            *type = TOKEN_DIGITS;
            return n;
        }
        // Punctuation marks and currency signs come one at a time. Only the first unit decides whether their
        // span is empty, so a long run of marks costs no more than one.
        const uint8_t bits = Sets::bits(text[0]);
        if (inSet(Sets::punctuation(processor), bits, kPunctuationBit, text[0]) ||
            inSet(Sets::currency(processor), bits, kCurrencyBit, text[0])) {
            *type = TOKEN_PUNCT;
            return 1;
        }
        n = spanLength<Sets>(text, Sets::spaces(processor), kSpacesBit);
        if (n > 0) {
            *type = TOKEN_SPACE;
            return n;
        }
    }
    int32_t n = wordLength<Sets>(text);
    if (n > 0) {
        *type = TOKEN_WORD;
        return n;
    }
    while (text[n] != 0 && belongsToNoClass<Sets>(processor, text[n])) ++n;
    *type = TOKEN_OTHER;
    return n;
}

// A word's length with the built-in classes, without a branch on each unit's class: the mask of the units
// that end a word among the next eight gives the length at once. A branch per unit would be mispredicted at
// nearly every word's end. The terminator and units from U+00FF up end a word too; reading stops there.
inline int32_t wordLengthByBlocks(const char16_t* text) {
    const char16_t* block = text;
    for (;; block += kWordBlock) {
        uint32_t ends = 0;
        for (int i = 0; i < kWordBlock; ++i) {
            const uint32_t unit = block[i];
            if (isZeroOrHigh(unit)) {
                ends |= uint32_t{1} << i;
                break;
            }
            ends |= kEndsWordAt.entry[i][unit];
        }
        if (ends != 0) return static_cast<int32_t>(block + __builtin_ctz(ends) - text);
    }
}

// The spaces after the first, for a run longer than one.
[[gnu::noinline]] int32_t moreSpaces(const char16_t* text) {
    const char16_t* end = text;
    while (!isZeroOrHigh(*end) && (kLowClasses.bits[*end] & kSpacesBit) && kSpacesPositions.holds(*end))
        ++end;
    return static_cast<int32_t>(end - text);
}

// The commonest tokens after words, spaces and marks, taken by the same tests in the same order as
// nextToken with the built-in sets, those that kTokenStart says fail without asking left out. Should the
// host answer otherwise than the table, nextToken starts over and decides.
[[gnu::noinline]] int32_t spaceToken(const LangProcessor* processor, const char16_t* text, TokenType* type) {
    if (!kSpacesPositions.holds(text[0])) return nextToken<BuiltInSets>(processor, text, type);
    *type = TOKEN_SPACE;
    // Mostly a single space before a word.
    const uint32_t next = text[1];
    if (isZeroOrHigh(next) || !(kLowClasses.bits[next] & kSpacesBit)) return 1;
    return 1 + moreSpaces(text + 1);
}

[[gnu::noinline]] int32_t markToken(const LangProcessor* processor, const char16_t* text, TokenType* type) {
    if (!kPunctuationPositions.holds(text[0])) return nextToken<BuiltInSets>(processor, text, type);
    *type = TOKEN_PUNCT;
    return 1;
}

int32_t tokenIntoScratch(LangProcessor* processor, const char16_t* text) {
    TokenType ignored;
    return IT_GetToken(processor, text, &ignored);
}

}  // namespace
}  // namespace nlp_it

extern "C" NLP_IT_API int32_t IT_GetToken(LangProcessor* processor, const char16_t* text, TokenType* type) {
    using namespace nlp_it;
    if (type == nullptr) return tokenIntoScratch(processor, text);
    // A null text reads as empty: nothing to cut.
    if (text == nullptr) {
        *type = TOKEN_OTHER;
        return 0;
    }
    // The built-in sets have the table paths below; with them and those of the legal-length scan the
    // pipeline benchmark over fortunes-it runs 14% fewer instructions (callgrind).
    if (NLP_IT_PLAIN_PATHS || !tokenSetsAreBuiltIn(processor))
        return nextToken<RecordSets>(processor, text, type);
    const uint32_t first = text[0];
    // The terminator (an empty text) and the units from U+00FF up take every test in order.
    const uint8_t start = isZeroOrHigh(first) ? uint8_t{kStartOther} : kTokenStart.entry[first];
    if (start == kStartWord) [[likely]] {
        // Most tokens are words.
        *type = TOKEN_WORD;
        return 1 + wordLengthByBlocks(text + 1);
    }
    if (start == kStartSpace) return spaceToken(processor, text, type);
    if (start == kStartMark) return markToken(processor, text, type);
    return nextToken<BuiltInSets>(processor, text, type);
}
