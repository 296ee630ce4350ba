/*
 * Speaks a number as an Italian cardinal: readNumber checks the arguments and gathers the digits,
 * then calls readCardinal, which gathers the words in a WordBuffer and flushes them once.
 */
#include "verbalize/converters.h"
#include "verbalize/number_groups.h"
#include "verbalize/spelled_numbers.h"
#include "verbalize/word_buffer.h"

namespace nlp_it {

namespace {

int readCardinal(const CollectedDigits& digits, CStr* out) {
    if (digits.length == 0) return UTILS_OK;
    WordBuffer words(out);
    if (digits.count == 0) {
        words.add(DIGIT_WORDS[0]);
    } else if (digits.count > kMaxCardinalDigits) {
        gatherDigitByDigit(digits.all, words);
    } else {
        UpperGroups upper = putUpperGroups(words.open(), digits.significant, digits.count);
        char* at = upper.at;
        Group last = upper.last;
        // For 2000 the last group is zero, both pieces are empty and "due mila" stands.
        at = WordBuffer::put(at, HUNDREDS[last.hundreds]);
        words.close(WordBuffer::put(at, BELOW_HUNDRED[last.rest]));
    }
    return words.flush();
}

}  // namespace

int convertCardinal(const char* text, CStr* out) {
    return readNumber(text, out, readCardinal);
}

}  // namespace nlp_it
