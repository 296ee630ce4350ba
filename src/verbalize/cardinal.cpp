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
        at = WordBuffer::put(at, HUNDREDS[last.hundreds]);
        words.close(WordBuffer::put(at, BELOW_HUNDRED[last.rest]));
    }
    return words.flush();
}

}  // namespace

int convertCardinal(const char* text, CStr* out) {
    if (text == nullptr || *text == '\0' || out == nullptr) return UTILS_BAD_ARGUMENT;
    if (const int length = plainNumberLength(text); length >= 0)
        return readCardinal(viewDigits(text, length), out);
    WorkString work;
    if (!work) return UTILS_NO_MEMORY;
    if (const int rc = collectDigits(text, work.get()); rc != 0) return rc;
    return readCardinal(viewDigits(work.get(), CStrLength(work.get())), out);
}

}  // namespace nlp_it
