// Narrow and wide string functions of the host library. They follow the C library functions of the same
// base name, except that a NULL string reads as the empty string: hosts pass odd input and a crash in the
// host library is the worst answer to it.
#include <climits>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__ELF__)
#include <immintrin.h>
#endif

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

}  // extern "C"

#if defined(__x86_64__) && defined(__ELF__)
// Sets are short and searched for nearly every unit of a text, so sixteen units are compared at once. Every
// load is a 32-byte aligned region: such a region never crosses a page, so the bytes read around the string
// are always mapped; stops before the string are masked off, and those past its terminator lie after the
// first stop. The sanitizers would still see those bytes as reads out of bounds, hence the attribute. Most
// sets end within the first region, so the loop rarely runs. The loader picks this form where the processor
// has AVX2, once, so a call costs no dispatch; elsewhere the units are compared one by one.
namespace {

__attribute__((target("avx2,bmi,bmi2"), no_sanitize("address", "thread"))) char16_t* wcschrAvx2(
    const char16_t* set, char16_t unit) {
    if (set == nullptr) return nullptr;
    const uintptr_t address = reinterpret_cast<uintptr_t>(set);
    if ((address & 1) != 0) return scanForUnit(set, unit);
    const __m256i* block = reinterpret_cast<const __m256i*>(address & ~uintptr_t{31});
    const __m256i wanted = _mm256_set1_epi16(static_cast<short>(unit));
    const __m256i zero = _mm256_setzero_si256();
    __m256i units = _mm256_load_si256(block);
    uint32_t stops = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(
                         _mm256_cmpeq_epi16(units, wanted), _mm256_cmpeq_epi16(units, zero)))) &
                     (~uint32_t{0} << (address & 31));
    while (stops == 0) {
        units = _mm256_load_si256(++block);
        stops = static_cast<uint32_t>(_mm256_movemask_epi8(
            _mm256_or_si256(_mm256_cmpeq_epi16(units, wanted), _mm256_cmpeq_epi16(units, zero))));
    }
    // The first stop is the unit or the terminator, whichever comes first.
    const char16_t* stop = reinterpret_cast<const char16_t*>(reinterpret_cast<const char*>(block) +
                                                             static_cast<uint32_t>(__builtin_ctz(stops)));
    return *stop == unit ? const_cast<char16_t*>(stop) : nullptr;
}

char16_t* scanForUnitOrNull(const char16_t* set, char16_t unit) {
    return set == nullptr ? nullptr : scanForUnit(set, unit);
}

}  // namespace

extern "C" {

// The loader runs this before the sanitizers' start-up, so it must not be instrumented.
__attribute__((visibility("hidden"), no_sanitize("address", "thread", "undefined"))) auto resolveWcschr()
    -> char16_t* (*)(const char16_t*, char16_t) {
    __builtin_cpu_init();
    const bool blockwise =
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    return blockwise ? wcschrAvx2 : scanForUnitOrNull;
}

char16_t* kvt_wcschr(const char16_t* set, char16_t unit) __attribute__((ifunc("resolveWcschr")));

#else
extern "C" {

char16_t* kvt_wcschr(const char16_t* set, char16_t unit) {
    return set == nullptr ? nullptr : scanForUnit(set, unit);
}
#endif

}  // extern "C"
