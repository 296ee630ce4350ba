// Narrow and wide string functions: C-library behaviour plus NULL safety and saturating atoi.
#include <climits>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// Exercises the narrow and wide string functions one at a time, mostly with tables of inputs and
// expected results. The tests share no fixture or state, so they can run in any order. Comparison
// results are checked only by direction, which is why this helper folds a value such as 5 or -32
// to 1 or -1 before it is compared. Null inputs sit beside the ordinary rows, since a null source
// has to act like an empty string.
int sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(KvtStrlen, CountsBytesAndReadsNullAsEmpty) {
    EXPECT_EQ(kvt_strlen(nullptr), 0u);
    EXPECT_EQ(kvt_strlen(""), 0u);
    EXPECT_EQ(kvt_strlen("abc"), 3u);
    EXPECT_EQ(kvt_strlen("caff\xc3\xa8"), 6u);  // bytes, not characters
}

TEST(KvtStrcmp, OrdersAsUnsignedBytes) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // 0xC3 is 195 as an unsigned byte and sorts after "z" (122). Read as a signed char it would be
    // -61 and the order would flip.
    const Case cases[] = {
        {"abc", "abc", 0},  {"abc", "abd", -1},  {"abd", "abc", 1}, {"ab", "abc", -1},
        {"abc", "ab", 1},   {"", "", 0},         {nullptr, "", 0},  {nullptr, nullptr, 0},
        {nullptr, "a", -1}, {"a", nullptr, 1},   {"\xc3", "z", 1},  // 0xC3 sorts after ASCII
        {"A", "a", -1},     {"\x80", "\x7f", 1},
    };
    for (const Case& c : cases) {
        // Streaming a null char pointer is not allowed, so null operands are printed as a word.
        EXPECT_EQ(sign(kvt_strcmp(c.a, c.b)), c.expected)
            << (c.a ? c.a : "(null)") << " vs " << (c.b ? c.b : "(null)");
    }
}

TEST(KvtAtoi, ReadsLikeAtoiAndSaturates) {
    struct Case {
        const char* text;
        int expected;
    };
    // A sign counts only when a digit follows it directly, so "- 5" and "+-1" give 0. Values one
    // past either limit stick to INT_MAX or INT_MIN. The long row of zeros ending in 12 shows that
    // saturation must depend on the value, not on the number of digits.
    const Case cases[] = {
        {"42", 42},
        {"  -17", -17},
        {"\t\n\v\f\r +8x", 8},
        {"007", 7},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {nullptr, 0},
        {"- 5", 0},
        {"+-1", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", INT_MAX},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999", INT_MAX},
        {"-99999999999999999999999", INT_MIN},
        {"000000000000000000000000012", 12},
    };
    for (const Case& c : cases) EXPECT_EQ(kvt_atoi(c.text), c.expected) << (c.text ? c.text : "(null)");
}

TEST(KvtWcslen, CountsUnits) {
    EXPECT_EQ(kvt_wcslen(nullptr), 0u);
    EXPECT_EQ(kvt_wcslen(u""), 0u);
    EXPECT_EQ(kvt_wcslen(u"marzo"), 5u);
    // 0x8000 has a zero low byte, so a scan that looked at bytes instead of 16-bit units could
    // stop too early.
    EXPECT_EQ(kvt_wcslen(u"\xFFFF\x8000"), 2u);
}

TEST(KvtWcscmp, ComparesAsUnsigned16BitUnits) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int expected;
    };
    // Subtracting the units and keeping 16 signed bits would fail here: 0xFFFF - 0x0001 is 0xFFFE,
    // which reads as -2 although the first string is greater.
    const Case cases[] = {
        {u"abc", u"abc", 0},       {u"abc", u"abd", -1},       {u"ab", u"abc", -1},
        {u"abc", u"ab", 1},        {u"\x8000", u"a", 1},       {u"a", u"\x8000", -1},
        {u"\xFFFF", u"\x7FFF", 1}, {u"\x7FFF", u"\x8000", -1}, {u"x\xFFFF", u"x\x0001", 1},
        {nullptr, u"", 0},         {nullptr, u"a", -1},        {u"a", nullptr, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(sign(kvt_wcscmp(c.a, c.b)), c.expected);
}

TEST(KvtWcscpy, CopiesWithTerminatorAndReturnsDestination) {
    char16_t dst[8];
    // The filler makes a stray write visible. "ciao" takes units 0 to 3 and its terminator unit 4,
    // so unit 5 must still be '#'.
    std::fill(std::begin(dst), std::end(dst), u'#');
    EXPECT_EQ(kvt_wcscpy(dst, u"ciao"), dst);
    EXPECT_EQ(std::u16string(dst), u"ciao");
    EXPECT_EQ(dst[5], u'#');  // nothing written past the terminator

    EXPECT_EQ(kvt_wcscpy(dst, nullptr), dst);
    EXPECT_EQ(dst[0], 0);
    EXPECT_EQ(kvt_wcscpy(nullptr, u"x"), nullptr);
}

TEST(KvtWcsncpy, WritesExactlyNUnitsWithoutTerminating) {
    struct Case {
        const char16_t* src;
        size_t n;
        std::u16string expected;  // the first n units of the destination
    };
    // Expected values that contain zeros are built with an explicit length, because construction
    // from a bare pointer would stop at the first zero and lose the padding.
    const Case cases[] = {
        {u"abcdef", 3, u"abc"},
        {u"abc", 3, u"abc"},
        {u"ab", 4, std::u16string(u"ab\0\0", 4)},  // short source: padded, not over-read
        {u"", 2, std::u16string(2, u'\0')},
        {nullptr, 2, std::u16string(2, u'\0')},
        {u"abc", 0, u""},
    };
    for (const Case& c : cases) {
        // The source sits in a block of its exact size so a sanitizer build sees any read past it.
        std::vector<char16_t> src;
        // The + 1 takes the terminator along; without it a short source would have no end to find,
        // and the copy would read past the block.
        if (c.src != nullptr) src.assign(c.src, c.src + kvt_wcslen(c.src) + 1);
        char16_t dst[8];
        std::fill(std::begin(dst), std::end(dst), u'#');
        EXPECT_EQ(kvt_wcsncpy(dst, c.src ? src.data() : nullptr, c.n), dst);
        EXPECT_EQ(std::u16string(dst, c.n), c.expected) << "n=" << c.n;
        // This reads one unit beyond the copied ones, so n in the table must stay below 8, the
        // size of dst.
        EXPECT_EQ(dst[c.n], u'#') << "unit after the n copied ones must stay untouched, n=" << c.n;
    }
}

TEST(KvtWcschr, FindsUnitsIncludingTheTerminator) {
    // Positions are 0 for '.', 1 for ',', 2 for ';', 3 for 0x2026 and 4 for the terminator; the
    // pointer offsets below rely on them.
    const char16_t* set = u".,;\x2026";
    EXPECT_EQ(kvt_wcschr(set, u','), set + 1);
    EXPECT_EQ(kvt_wcschr(set, u'\x2026'), set + 3);
    EXPECT_EQ(kvt_wcschr(set, u'a'), nullptr);
    EXPECT_EQ(kvt_wcschr(set, u'\xFF0C'), nullptr);  // fullwidth comma must not match ',' by its low byte
    EXPECT_EQ(kvt_wcschr(set, 0), set + 4);          // as wcschr: the terminator is found
    EXPECT_EQ(kvt_wcschr(u"", u'a'), nullptr);
    EXPECT_EQ(kvt_wcschr(nullptr, u'a'), nullptr);
}

}  // namespace
