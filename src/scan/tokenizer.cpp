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

template <class Sets>
int32_t nextToken(const LangProcessor* processor, const char16_t* text, TokenType* type) {
    // A unit with no set bits skips the set tests: each of them would find nothing. Most tokens are words.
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
    // A word starts with a letter (a leading apostrophe was taken as punctuation) and keeps its apostrophes.
    int32_t n = 0;
    while (Sets::bits(text[n]) & (kLetterBit | kApostropheBit)) ++n;
    if (n > 0) {
        *type = TOKEN_WORD;
        return n;
    }
    while (text[n] != 0 && belongsToNoClass<Sets>(processor, text[n])) ++n;
    *type = TOKEN_OTHER;
    return n;
}

}  // namespace
}  // namespace nlp_it

extern "C" NLP_IT_API int32_t IT_GetToken(LangProcessor* processor, const char16_t* text, TokenType* type) {
    using namespace nlp_it;
    TokenType ignored;
    if (type == nullptr) type = &ignored;
    // A null text reads as empty: nothing to cut.
    if (text == nullptr) {
        *type = TOKEN_OTHER;
        return 0;
    }
    if (usesBuiltInSets(processor)) return nextToken<BuiltInSets>(processor, text, type);
    return nextToken<RecordSets>(processor, text, type);
}
