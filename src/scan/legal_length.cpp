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

// Once started, the run goes on through spaces and any punctuation. Letters, the bulk of any text, are
// settled by their class bits alone.
template <class Sets>
int32_t acceptedRun(const LangProcessor* processor, const char16_t* text) {
    constexpr uint8_t kAccepting = kCurrencyBit | kDigitsBit | kPunctuationBit | kSpacesBit;
    int32_t count = 0;
    for (;;) {
        const char16_t unit = text[count];
        const uint8_t bits = Sets::bits(unit);
        if (!(bits & kLetterBit)) {
            if (!(bits & kAccepting)) break;
            if (!inSet(Sets::currency(processor), bits, kCurrencyBit, unit) &&
                !inSet(Sets::digits(processor), bits, kDigitsBit, unit) &&
                !inSet(Sets::punctuation(processor), bits, kPunctuationBit, unit) &&
                !inSet(Sets::spaces(processor), bits, kSpacesBit, unit))
                break;
        }
        ++count;
    }
    return count;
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
    if (usesBuiltInSets(processor)) return legalLength<BuiltInSets>(processor, text);
    return legalLength<RecordSets>(processor, text);
}
