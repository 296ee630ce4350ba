// What the cardinal and the ordinal converter share: their work string and the walk over groups of three.
#ifndef NLP_IT_NUMBER_GROUPS_H
#define NLP_IT_NUMBER_GROUPS_H

#include "host_text.h"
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
CollectedDigits viewDigits(const CStr* work, int length);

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
Groups splitGroups(const char* digits, int count);

// Puts the words of the groups at positions 3..1, each with its scale word, through the cursor of an
// opened WordBuffer; returns the cursor after them. The caller speaks the last group in its own way.
char* putUpperGroups(char* at, const Groups& groups);

// The words of each ASCII digit of text, one space apart; other bytes are skipped.
void gatherDigitByDigit(const char* text, WordBuffer& words);

}  // namespace nlp_it

#endif  // NLP_IT_NUMBER_GROUPS_H
