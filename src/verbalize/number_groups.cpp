#include "verbalize/number_groups.h"

#include "verbalize/converters.h"
#include "verbalize/spelled_numbers.h"

namespace nlp_it {

namespace {

int groupValue(const char* digits, int width) {
    int v = 0;
    for (int i = 0; i < width; ++i) v = v * 10 + (digits[i] - '0');
    return v;
}

}  // namespace

CollectedDigits viewDigits(const CStr* work, int length) {
    CollectedDigits d;
    d.all = CStrStr(work);
    d.length = length;
    int zeros = 0;
    while (zeros < d.length && d.all[zeros] == '0') ++zeros;
    d.significant = d.all + zeros;
    d.count = d.length - zeros;
    return d;
}

int spellUpperGroups(const char* digits, int count, WordBuffer& words) {
    int width = count % 3 == 0 ? 3 : count % 3;
    const char* group = digits;
    for (int k = (count + 2) / 3 - 1; k >= 1; --k) {
        int v = groupValue(group, width);
        group += width;
        width = 3;
        if (v == 0) continue;
        if (v == 1) {
            words.add(LONE_ONE_WORDS[k]);
        } else {
            words.add(HUNDREDS[v / 100]);
            words.add(BELOW_HUNDRED[v % 100]);
            words.add(SCALE_WORDS[k]);
        }
    }
    return groupValue(group, width);
}

void gatherDigitByDigit(const char* text, WordBuffer& words) {
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p >= '0' && *p <= '9') words.add(DIGIT_WORDS[*p - '0']);
    }
}

}  // namespace nlp_it
