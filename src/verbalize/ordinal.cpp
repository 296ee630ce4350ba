#include <cstring>

#include "verbalize/converters.h"
#include "verbalize/number_groups.h"
#include "verbalize/spelled_numbers.h"
#include "verbalize/word_buffer.h"
#include "verbalize/word_lists.h"

namespace nlp_it {

namespace {

// A number ending in a scale word ends in its ordinal instead: "due mila" -> "due millesimo". The words
// gathered hold the whole number, so the last word is always one of this call.
void replaceFinalScaleWord(WordBuffer& words) {
    const char* text = words.words();
    const char* lastSpace = strrchr(text, ' ');
    const char* lastWord = lastSpace != nullptr ? lastSpace + 1 : text;
    // The index is the group position of putUpperGroup: 1 for thousands, 2 and 3 for the scales
    // above.
    for (int i = 1; i <= 3; ++i) {
        if (kvt_strcmp(lastWord, SCALE_PLURAL[i]) == 0 || kvt_strcmp(lastWord, SCALE_SINGULAR[i]) == 0) {
            words.cutAt(lastWord);
            words.add(ORDINAL_SCALE_WORDS[i]);
            return;
        }
    }
}

int readOrdinal(const CollectedDigits& digits, CStr* out) {
    if (digits.length == 0) return UTILS_OK;
    WordBuffer words(out);
    if (digits.count == 0) {
        words.add(ORDINAL_SMALL[0]);
    } else if (digits.count > kMaxCardinalDigits) {
        gatherDigitByDigit(digits.all, words);
    } else if (int small = digits.count <= 2 ? kvt_atoi(digits.significant) : -1; small >= 0 && small <= 19) {
        words.add(ORDINAL_SMALL[small]);
    } else {
        UpperGroups upper = putUpperGroups(words.open(), digits.significant, digits.count);
        char* at = upper.at;
        Group last = upper.last;
        if (last.rest != 0) {
            at = WordBuffer::put(at, HUNDREDS[last.hundreds]);
            at = WordBuffer::put(at, ORDINAL_BELOW_HUNDRED[last.rest]);
        } else if (last.hundreds != 0) {
            at = WordBuffer::put(at, ORDINAL_HUNDREDS[last.hundreds]);
        }
        words.close(at);
        if (last.value() == 0) replaceFinalScaleWord(words);
    }
    return words.flush();
}

}  // namespace

int convertOrdinal(const char* text, CStr* out) {
    return readNumber(text, out, readOrdinal);
}

}  // namespace nlp_it
