#include "verbalize/number_groups.h"

#include "verbalize/converters.h"
#include "verbalize/spelled_numbers.h"

namespace nlp_it {

namespace {

// A zero group says nothing, a lone one its own phrase ("mille", not "uno mila").
char* putUpperGroup(char* at, Group g, int k) {
    if (g.hundreds == 0 && g.rest <= 1) {
        if (g.rest == 0) return at;
        return WordBuffer::put(at, LONE_ONE_WORDS[k]);
    }
    at = WordBuffer::put(at, HUNDREDS[g.hundreds]);
    at = WordBuffer::put(at, BELOW_HUNDRED[g.rest]);
    return WordBuffer::put(at, SCALE_WORDS[k]);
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

Groups splitGroups(const char* digits, int count) {
    // Each group is read by itself, so the groups do not wait on one another.
    Groups groups{};
    const char* p = digits + count;
    int k = 0;
    for (; p - digits >= 3; ++k) {
        p -= 3;
        groups.group[k] = Group{p[0] - '0', (p[1] - '0') * 10 + (p[2] - '0')};
    }
    if (p - digits == 2) {
        groups.group[k].rest = (digits[0] - '0') * 10 + (digits[1] - '0');
    } else if (p - digits == 1) {
        groups.group[k].rest = digits[0] - '0';
    }
    return groups;
}

char* putUpperGroups(char* at, const Groups& groups) {
    at = putUpperGroup(at, groups.group[3], 3);
    at = putUpperGroup(at, groups.group[2], 2);
    return putUpperGroup(at, groups.group[1], 1);
}

void gatherDigitByDigit(const char* text, WordBuffer& words) {
    char* at = words.open();
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p >= '0' && *p <= '9') at = WordBuffer::put(words.keepRoom(at), DIGIT_WORDS[*p - '0']);
    }
    words.close(at);
}

}  // namespace nlp_it
