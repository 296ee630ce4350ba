#include "verbalize/converters.h"
#include "verbalize/number_groups.h"
#include "verbalize/word_buffer.h"

namespace nlp_it {

namespace {

bool isAsciiDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// The end of the run of digits at p.
const char* endOfDigits(const char* p) {
    while (isAsciiDigit(*p)) ++p;
    return p;
}

// Digits mixed with other bytes go to the work string through a small chunk, one append per chunk; a last
// run of digits that ends the text is appended straight from it.
// The first failed append's result, else 0.
int collectScattered(const char* p, CStr* work) {
    constexpr int kChunk = 64;
    char chunk[kChunk + 1];
    int n = 0;
    int rc = 0;
    auto flush = [&] {
        chunk[n] = '\0';
        if (rc == 0) rc = CStrAppend(work, chunk);
        n = 0;
    };
    for (;;) {
        const char* run = p;
        p = endOfDigits(p);
        if (*p == '\0') {
            if (n > 0) flush();
            if (p != run && rc == 0) rc = CStrAppend(work, run);
            return rc;
        }
        for (const char* q = run; q < p; ++q) {
            chunk[n++] = *q;
            if (n == kChunk) flush();
        }
        ++p;
    }
}

}  // namespace

int plainNumberLength(const char* text) {
    const char* end = endOfDigits(text);
    if (*end != '\0' || end - text > kMaxCardinalDigits) return -1;
    return static_cast<int>(end - text);
}

int collectDigits(const char* text, CStr* work) {
    // A text of digits only, a plain number, goes to the work string as it is.
    const char* end = endOfDigits(text);
    int rc = 0;
    if (*end == '\0') {
        if (end != text) rc = CStrAppend(work, text);
    } else {
        rc = collectScattered(text, work);
    }
    return rc;
}

int readDigitByDigit(const char* text, CStr* out) {
    WordBuffer words(out);
    gatherDigitByDigit(text, words);
    return words.flush();
}

int convertDigits(const char* text, CStr* out) {
    if (text == nullptr || *text == '\0' || out == nullptr) return UTILS_BAD_ARGUMENT;
    return readDigitByDigit(text, out);
}

}  // namespace nlp_it
