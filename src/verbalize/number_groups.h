// What the cardinal and the ordinal converter share: their work string and the walk over groups of three.
#ifndef NLP_IT_NUMBER_GROUPS_H
#define NLP_IT_NUMBER_GROUPS_H

#include "host_text.h"
#include "verbalize/spelled_numbers.h"
#include "verbalize/word_buffer.h"

namespace nlp_it {

inline constexpr int kWorkCapacity = 256;

// Owns a converter's work string so that no return path leaks it.
class WorkString {
  public:
    WorkString() : s_(CStrCreate(kWorkCapacity)) {}
    ~WorkString() { CStrDestroy(s_); }
    WorkString(const WorkString&) = delete;
    WorkString& operator=(const WorkString&) = delete;

    explicit operator bool() const { return s_ != nullptr; }
    CStr* get() const { return s_; }

  private:
    CStr* s_;
};

// The collected digits of a number, and where its significant digits begin.
struct CollectedDigits {
    const char* all;          // every collected digit, leading zeros included
    int length;               // of all
    const char* significant;  // all without its leading zeros
    int count;                // of significant
};

// Reads the work string of `length` bytes after collectDigits; the view lasts until the work string changes.
inline CollectedDigits viewDigits(const CStr* work, int length) {
    CollectedDigits d;
    d.all = CStrStr(work);
    d.length = length;
    int zeros = 0;
    while (zeros < d.length && d.all[zeros] == '0') ++zeros;
    d.significant = d.all + zeros;
    d.count = d.length - zeros;
    return d;
}

// A group of three digits read as its hundreds digit and the number its last two digits make.
struct Group {
    int hundreds;  // 0..9
    int rest;      // 0..99
    int value() const { return hundreds * 100 + rest; }
};

// The groups of 1..12 significant digits, counted from the right: group[k] is the one at position k (0 the
// last group, 1 thousands, 2 millions, 3 billions); missing groups are zero.
struct Groups {
    Group group[4];
};

inline Groups splitGroups(const char* digits, int count) {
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

// A group at position k >= 1 with its scale word. A zero group says nothing, a lone one its own phrase
// ("mille", not "uno mila").
inline char* putUpperGroup(char* at, Group g, int k) {
    if (g.hundreds == 0 && g.rest <= 1) {
        if (g.rest == 0) return at;
        return WordBuffer::put(at, LONE_ONE_WORDS[k]);
    }
    at = WordBuffer::put(at, HUNDREDS[g.hundreds]);
    at = WordBuffer::put(at, BELOW_HUNDRED[g.rest]);
    return WordBuffer::put(at, SCALE_WORDS[k]);
}

// Puts the words of the groups at positions 3..1 through the cursor of an opened WordBuffer; returns the
// cursor after them. The caller speaks the last group in its own way.
inline char* putUpperGroups(char* at, const Groups& groups) {
    at = putUpperGroup(at, groups.group[3], 3);
    at = putUpperGroup(at, groups.group[2], 2);
    return putUpperGroup(at, groups.group[1], 1);
}

// The words of each ASCII digit of text, one space apart; other bytes are skipped.
void gatherDigitByDigit(const char* text, WordBuffer& words);

}  // namespace nlp_it

#endif  // NLP_IT_NUMBER_GROUPS_H
