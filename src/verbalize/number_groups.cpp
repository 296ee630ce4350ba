#include "verbalize/number_groups.h"

#include "verbalize/converters.h"
#include "verbalize/separating_space.h"
#include "verbalize/word_lists.h"

namespace nlp_it {

namespace {

int groupValue(const char* digits, int width) {
    int v = 0;
    for (int i = 0; i < width; ++i) v = v * 10 + (digits[i] - '0');
    return v;
}

}  // namespace

CollectedDigits viewDigits(const CStr* work) {
    CollectedDigits d;
    d.all = CStrStr(work);
    d.length = CStrLength(work);
    int zeros = 0;
    while (zeros < d.length && d.all[zeros] == '0') ++zeros;
    d.significant = d.all + zeros;
    d.count = d.length - zeros;
    return d;
}

int spellUpperGroups(const char* digits, int count, CStr* out) {
    int width = count % 3 == 0 ? 3 : count % 3;
    const char* group = digits;
    for (int k = (count + 2) / 3 - 1; k >= 1; --k) {
        int v = groupValue(group, width);
        group += width;
        width = 3;
        if (v == 0) continue;
        if (v == 1) {
            appendSeparated(out, LONE_ONE[k]);
            CStrAppendC(out, ' ');
        } else {
            spellBelowThousand(v, out);
            CStrAppendC(out, ' ');
            CStrAppend(out, SCALE_PLURAL[k]);
            CStrAppendC(out, ' ');
        }
    }
    return groupValue(group, width);
}

void dropOwnTrailingSpace(CStr* out, int start) {
    int length = CStrLength(out);
    if (length > start && CStrLastC(out) == ' ') CStrErase(out, length - 1);
}

}  // namespace nlp_it
