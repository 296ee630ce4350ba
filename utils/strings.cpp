// Narrow and wide string functions of the host library. They follow the C library functions of the same
// base name, except that a NULL string reads as the empty string: hosts pass odd input and a crash in the
// host library is the worst answer to it.
#include <climits>
#include <cstring>

#include "text_internal.h"

namespace {

// Like wcschr, the terminator belongs to the string: unit 0 finds it.
char16_t* scanForUnit(const char16_t* set, char16_t unit) {
    for (const char16_t* p = set;; ++p) {
        if (*p == unit) return const_cast<char16_t*>(p);
        if (*p == 0) return nullptr;
    }
}

}  // namespace

extern "C" {

size_t kvt_strlen(const char* s) {
    return s == nullptr ? 0 : std::strlen(s);
}

int kvt_strcmp(const char* a, const char* b) {
    // strcmp compares as unsigned char, which is what callers sorting UTF-8 expect.
    return std::strcmp(a == nullptr ? "" : a, b == nullptr ? "" : b);
}

int kvt_atoi(const char* s) {
    if (s == nullptr) return 0;
    while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    // Accumulate as a negative number: INT_MIN has no positive counterpart. Saturate instead of overflowing.
    int value = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        int digit = *s - '0';
        if (value < (INT_MIN + digit) / 10) {
            value = INT_MIN;
            while (s[1] >= '0' && s[1] <= '9') ++s;
            break;
        }
        value = value * 10 - digit;
    }
    if (negative) return value;
    return value == INT_MIN ? INT_MAX : -value;
}

size_t kvt_wcslen(const char16_t* s) {
    if (s == nullptr) return 0;
    const char16_t* p = s;
    while (*p != 0) ++p;
    return static_cast<size_t>(p - s);
}

int kvt_wcscmp(const char16_t* a, const char16_t* b) {
    static const char16_t empty[1] = {0};
    if (a == nullptr) a = empty;
    if (b == nullptr) b = empty;
    while (*a != 0 && *a == *b) ++a, ++b;
    // char16_t is unsigned, so units >= 0x8000 sort after the ASCII range.
    return static_cast<int>(*a) - static_cast<int>(*b);
}

char16_t* kvt_wcscpy(char16_t* dst, const char16_t* src) {
    if (dst == nullptr) return nullptr;
    if (src == nullptr) {
        *dst = 0;
        return dst;
    }
    size_t n = kvt_wcslen(src);
    std::memmove(dst, src, (n + 1) * sizeof(char16_t));
    return dst;
}

char16_t* kvt_wcsncpy(char16_t* dst, const char16_t* src, size_t n) {
    // Writes exactly n units and no terminator beyond them. A source shorter than n is padded with zeros, as
    // wcsncpy does, so nothing past its terminator is read.
    if (dst == nullptr) return nullptr;
    size_t copied = 0;
    if (src != nullptr) {
        while (copied < n && src[copied] != 0) ++copied;
        std::memmove(dst, src, copied * sizeof(char16_t));
    }
    if (copied < n) std::memset(dst + copied, 0, (n - copied) * sizeof(char16_t));
    return dst;
}

// Like wcschr: a unit of 0 finds the terminator.
char16_t* kvt_wcschr(const char16_t* set, char16_t unit) {
    return set == nullptr ? nullptr : scanForUnit(set, unit);
}

}  // extern "C"
