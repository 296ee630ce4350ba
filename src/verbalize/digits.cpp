#include "verbalize/converters.h"
#include "verbalize/number_groups.h"
#include "verbalize/word_buffer.h"

namespace nlp_it {

int collectDigits(const char* text, CStr* work) {
    // Runs of digits go to the work string through a small chunk, one append per chunk.
    constexpr int kChunk = 64;
    char chunk[kChunk + 1];
    int n = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') continue;
        chunk[n++] = *p;
        if (n == kChunk) {
            chunk[n] = '\0';
            CStrAppend(work, chunk);
            n = 0;
        }
    }
    if (n > 0) {
        chunk[n] = '\0';
        CStrAppend(work, chunk);
    }
    return CStrLength(work);
}

void readDigitByDigit(const char* text, CStr* out) {
    WordBuffer words(out);
    gatherDigitByDigit(text, words);
    words.flush();
}

int convertDigits(const char* text, CStr* out) {
    if (text == nullptr || *text == '\0' || out == nullptr) return kConvertBadArgument;
    readDigitByDigit(text, out);
    return kConvertOk;
}

}  // namespace nlp_it
