#include "verbalize/converters.h"
#include "verbalize/separating_space.h"
#include "verbalize/word_lists.h"

namespace nlp_it {

namespace {

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

int collectDigits(const char* text, CStr* work) {
    for (const char* p = text; *p != '\0'; ++p) {
        if (isAsciiDigit(*p)) CStrAppendC(work, *p);
    }
    return CStrLength(work);
}

void readDigitByDigit(const char* text, CStr* out) {
    for (const char* p = text; *p != '\0'; ++p) {
        if (isAsciiDigit(*p)) appendSeparated(out, UNIT_WORDS[*p - '0']);
    }
}

int convertDigits(const char* text, CStr* out) {
    if (text == nullptr || *text == '\0' || out == nullptr) return kConvertBadArgument;
    readDigitByDigit(text, out);
    return kConvertOk;
}

}  // namespace nlp_it
