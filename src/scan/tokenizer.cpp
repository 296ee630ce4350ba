// Cuts the next token off the front of a wide text.
#include "module/char_classes.h"
#include "nlp_it.h"

namespace nlp_it {
namespace {

int32_t spanLength(const char16_t* text, const char16_t* set) {
    if (text == nullptr || set == nullptr || set[0] == 0) return 0;
    int32_t n = 0;
    while (text[n] != 0 && isMember(set, text[n])) ++n;
    return n;
}

bool belongsToNoClass(const LangProcessor* processor, char16_t unit) {
    return !isItalianLetter(unit) && !isMember(processor->digits, unit) &&
           !isMember(processor->punctuation, unit) && !isMember(processor->currency, unit) &&
           !isMember(processor->spaces, unit);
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
    int32_t n = spanLength(text, processor->digits);
    if (n > 0) {
        *type = TOKEN_DIGITS;
        return n;
    }
    // Punctuation marks and currency signs come one at a time. Only the first unit decides whether their span
    // is empty, so a long run of marks costs no more than one.
    if (isMember(processor->punctuation, text[0]) || isMember(processor->currency, text[0])) {
        *type = TOKEN_PUNCT;
        return 1;
    }
    n = spanLength(text, processor->spaces);
    if (n > 0) {
        *type = TOKEN_SPACE;
        return n;
    }
    // A word starts with a letter (a leading apostrophe was taken as punctuation) and keeps its apostrophes.
    n = 0;
    while (isItalianLetter(text[n]) || text[n] == u'\'') ++n;
    if (n > 0) {
        *type = TOKEN_WORD;
        return n;
    }
    n = 0;
    while (text[n] != 0 && belongsToNoClass(processor, text[n])) ++n;
    *type = TOKEN_OTHER;
    return n;
}
