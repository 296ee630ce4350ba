// How much of a wide text the Italian module accepts.
#include "module/char_classes.h"
#include "nlp_it.h"

namespace nlp_it {
namespace {

// Acceptable text may begin with a letter, a currency sign or a digit, or with an opening mark that a letter
// or a digit follows at once. The next unit is read only when the current one is not the terminator.
bool isLegalStart(const LangProcessor* processor, const char16_t* position) {
    const char16_t current = position[0];
    if (current == 0) return false;
    if (isItalianLetter(current)) return true;
    if (isMember(processor->currency, current)) return true;
    if (isMember(processor->digits, current)) return true;
    if (!isMember(processor->openMarks, current)) return false;
    const char16_t next = position[1];
    if (next == 0) return false;
    if (isItalianLetter(next)) return true;
    return isMember(processor->digits, next);
}

bool isAccepted(const LangProcessor* processor, char16_t unit) {
    return isItalianLetter(unit) || isMember(processor->currency, unit) || isMember(processor->digits, unit) ||
           isMember(processor->punctuation, unit) || isMember(processor->spaces, unit);
}

}  // namespace
}  // namespace nlp_it

extern "C" NLP_IT_API int32_t IT_GetLegalLen(LangProcessor* processor, const char16_t* text) {
    using namespace nlp_it;
    if (text == nullptr || text[0] == 0) return 0;
    int32_t count = 0;
    if (isLegalStart(processor, text)) {
        // Once started, the run goes on through spaces and any punctuation.
        while (text[count] != 0 && isAccepted(processor, text[count])) ++count;
        return count;
    }
    while (text[count] != 0 && !isLegalStart(processor, text + count)) ++count;
    return -count;
}
