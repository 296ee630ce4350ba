/*
 * Speaks a text digit by digit through the caller's buffer, making room before each word and
 * leaving the flush to the caller.
 */
#include "verbalize/number_groups.h"

#include "verbalize/converters.h"
#include "verbalize/spelled_numbers.h"

namespace nlp_it {

void gatherDigitByDigit(const char* text, WordBuffer& words) {
    char* at = words.open();
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p >= '0' && *p <= '9') at = WordBuffer::put(words.keepRoom(at), DIGIT_WORDS[*p - '0']);
    }
    words.close(at);
}

}  // namespace nlp_it
