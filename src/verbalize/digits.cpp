#include "verbalize/converters.h"
#include "verbalize/number_groups.h"
#include "verbalize/word_buffer.h"

namespace nlp_it {

int collectDigits(const char* text, CStr* work) {
    // Digits go to the work string through a small chunk, one append per chunk; a run of digits that ends
    // the text, a plain number above all, is appended straight from the text.
    constexpr int kChunk = 64;
    char chunk[kChunk + 1];
    int n = 0;
    auto flush = [&] {
        chunk[n] = '\0';
        CStrAppend(work, chunk);
        n = 0;
    };
    const char* p = text;
    for (;;) {
        const char* run = p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '\0') {
            if (n > 0) flush();
            if (p != run) CStrAppend(work, run);
            break;
        }
        for (const char* q = run; q < p; ++q) {
            chunk[n++] = *q;
            if (n == kChunk) flush();
        }
        ++p;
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
