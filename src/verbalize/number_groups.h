// What the cardinal and the ordinal converter share: their work string and the walk over groups of three.
#ifndef NLP_IT_NUMBER_GROUPS_H
#define NLP_IT_NUMBER_GROUPS_H

#include "host_text.h"
#include "verbalize/converters.h"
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

// Reads `length` digits at `all`; the view lasts as long as they do.
inline CollectedDigits viewDigits(const char* all, int length) {
    CollectedDigits d;
    d.all = all;
    d.length = length;
    int zeros = 0;
    while (zeros < d.length && d.all[zeros] == '0') ++zeros;
    d.significant = d.all + zeros;
    d.count = d.length - zeros;
    return d;
}

// Reads the work string of `length` bytes after collectDigits; the view lasts until the work string changes.
inline CollectedDigits viewDigits(const CStr* work, int length) {
    return viewDigits(CStrStr(work), length);
}

// A converter's call: `read` gets the text's digits, in place for a plain number (plainNumberLength), else
// gathered into a work string of the call's own. Its result, or the failure that kept it from running.
template <typename Read>
int readNumber(const char* text, CStr* out, Read read) {
    if (text == nullptr || *text == '\0' || out == nullptr) return UTILS_BAD_ARGUMENT;
    if (const int length = plainNumberLength(text); length >= 0) return read(viewDigits(text, length), out);
    WorkString work;
    if (!work) return UTILS_NO_MEMORY;
    if (const int rc = collectDigits(text, work.get()); rc != 0) return rc;
    return read(viewDigits(work.get(), CStrLength(work.get())), out);
}

// A group of three digits read as its hundreds digit and the number its last two digits make.
struct Group {
    int hundreds;  // 0..9
    int rest;      // 0..99
    int value() const { return hundreds * 100 + rest; }
};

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

inline Group readGroup(const char* p) {
    return Group{p[0] - '0', (p[1] - '0') * 10 + (p[2] - '0')};
}

// Where the words of the upper groups end, and the last group, which the caller speaks in its own way.
struct UpperGroups {
    char* at;
    Group last;
};

// Puts the words of every group of 1..12 significant digits but the last, each with its scale word,
// through the cursor of an opened WordBuffer. From the left: the first group holds 1..3 digits, every later
// one three.
inline UpperGroups putUpperGroups(char* at, const char* digits, int count) {
    int groups = (count + 2) / 3;
    int width = count - 3 * (groups - 1);
    Group g{0, digits[0] - '0'};
    if (width == 2) {
        g.rest = g.rest * 10 + (digits[1] - '0');
    } else if (width == 3) {
        g = readGroup(digits);
    }
    const char* p = digits + width;
    if (groups == 4) {
        at = putUpperGroup(at, g, 3);
        g = readGroup(p);
        p += 3;
    }
    if (groups >= 3) {
        at = putUpperGroup(at, g, 2);
        g = readGroup(p);
        p += 3;
    }
    if (groups >= 2) {
        at = putUpperGroup(at, g, 1);
        g = readGroup(p);
    }
    return UpperGroups{at, g};
}

// The words of each ASCII digit of text, one space apart; other bytes are skipped.
void gatherDigitByDigit(const char* text, WordBuffer& words);

}  // namespace nlp_it

#endif  // NLP_IT_NUMBER_GROUPS_H
