// CStr: appending, growth, erase and last-character rules, and its failure points.
#include <climits>
#include <string>

#include "test_support.h"

namespace {

class CStrTest : public LeakCheckedTest {};

TEST_F(CStrTest, NewStringIsEmptyWhateverTheCapacity) {
    for (int capacity : {256, 1, 0, -5, INT_MIN}) {
        CStrPtr s(CStrCreate(capacity));
        ASSERT_NE(s, nullptr) << capacity;
        EXPECT_EQ(CStrLength(s.get()), 0);
        EXPECT_STREQ(CStrStr(s.get()), "");
        EXPECT_EQ(CStrLastC(s.get()), '\0');
        // A tiny or non-positive capacity still grows.
        EXPECT_EQ(CStrAppend(s.get(), "ventitre"), 0);
        EXPECT_EQ(CStrAppendC(s.get(), '!'), 0);
        EXPECT_EQ(text(s.get()), "ventitre!");
    }
}

TEST_F(CStrTest, AppendsTextAndCharacters) {
    CStrPtr s = makeCStr();
    EXPECT_EQ(CStrAppend(s.get(), "meno"), 0);
    EXPECT_EQ(CStrLastC(s.get()), 'o');
    EXPECT_EQ(CStrAppendC(s.get(), ' '), 0);
    EXPECT_EQ(CStrLastC(s.get()), ' ');
    EXPECT_EQ(CStrAppend(s.get(), ""), 0);
    EXPECT_EQ(CStrAppend(s.get(), "mille"), 0);
    EXPECT_EQ(CStrAppendC(s.get(), '\xe8'), 0);
    EXPECT_EQ(CStrLastC(s.get()), '\xe8');
    EXPECT_EQ(text(s.get()), "meno mille\xe8");
    EXPECT_EQ(CStrLength(s.get()), 11);
    EXPECT_EQ(CStrStr(s.get())[11], '\0');
}

TEST_F(CStrTest, AppendingNulCharacterChangesNothing) {
    CStrPtr s = makeCStr("ab");
    EXPECT_EQ(CStrAppendC(s.get(), '\0'), 0);
    EXPECT_EQ(CStrLength(s.get()), 2);
    EXPECT_EQ(CStrLastC(s.get()), 'b');
}

TEST_F(CStrTest, NullArgumentsAreRefusedOrHarmless) {
    CStrPtr s = makeCStr("x");
    EXPECT_EQ(CStrAppend(s.get(), nullptr), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(CStrAppend(nullptr, "x"), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(CStrAppendC(nullptr, 'x'), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(text(s.get()), "x");
    EXPECT_EQ(CStrLength(nullptr), 0);
    EXPECT_EQ(CStrLastC(nullptr), '\0');
    EXPECT_STREQ(CStrStr(nullptr), "");
    CStrErase(nullptr, 0);
    CStrDestroy(nullptr);
}

TEST_F(CStrTest, EraseKeepsTheFirstPositionCharacters) {
    struct Case {
        int position;
        const char* kept;
        char last;
    };
    const Case cases[] = {
        {INT_MIN, "", '\0'}, {-3, "", '\0'},    {0, "", '\0'},     {1, "c", 'c'},
        {4, "cent", 't'},    {5, "cento", 'o'}, {6, "cento", 'o'}, {INT_MAX, "cento", 'o'},
    };
    for (const Case& c : cases) {
        CStrPtr s = makeCStr("cento");
        CStrErase(s.get(), c.position);
        EXPECT_EQ(text(s.get()), c.kept) << c.position;
        EXPECT_EQ(CStrLength(s.get()), static_cast<int>(std::string(c.kept).size()));
        EXPECT_EQ(CStrLastC(s.get()), c.last) << c.position;
        EXPECT_EQ(CStrAppend(s.get(), "+"), 0);
        EXPECT_EQ(text(s.get()), std::string(c.kept) + "+");
    }
}

TEST_F(CStrTest, GrowsToOneMegabyteWithFewAllocations) {
    // Counting the allocator's calls (the fault point armed far away never fires) shows the growth is
    // geometric: a fixed step would take thousands of reallocations here.
    constexpr int kTarget = 1 << 20;
    utils_fault_arm(UTILS_FAULT_ALLOC, LONG_MAX, 0);
    CStrPtr s(CStrCreate(256));
    ASSERT_NE(s, nullptr);
    std::string expected;
    expected.reserve(kTarget + 16);
    for (int i = 0; CStrLength(s.get()) < kTarget; ++i) {
        if (i % 3 == 0) {
            ASSERT_EQ(CStrAppend(s.get(), "dieci "), 0);
            expected += "dieci ";
        } else {
            char c = static_cast<char>('a' + i % 26);
            ASSERT_EQ(CStrAppendC(s.get(), c), 0);
            expected += c;
        }
    }
    EXPECT_LT(utils_fault_calls(UTILS_FAULT_ALLOC), 40);
    EXPECT_EQ(CStrLength(s.get()), static_cast<int>(expected.size()));
    EXPECT_EQ(CStrStr(s.get()), expected);
}

TEST_F(CStrTest, AppendingItsOwnTextAcrossGrowthIsSafe) {
    CStrPtr s(CStrCreate(4));
    CStrAppend(s.get(), "ab");
    std::string expected = "ab";
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(CStrAppend(s.get(), CStrStr(s.get())), 0);
        expected += expected;
    }
    EXPECT_EQ(text(s.get()), expected);
}

TEST_F(CStrTest, CreateFailsAtEitherFaultPoint) {
    for (UtilsFault fault : {UTILS_FAULT_CSTR_CREATE, UTILS_FAULT_ALLOC}) {
        utils_fault_arm(fault, 0, 0);
        EXPECT_EQ(CStrCreate(256), nullptr) << fault;
        EXPECT_TRUE(utils_fault_fired(fault));
        CStrPtr next(CStrCreate(256));  // one-shot: the next call succeeds
        EXPECT_NE(next, nullptr);
    }
}

TEST_F(CStrTest, InjectedAppendFailureAppendsNothing) {
    CStrPtr s = makeCStr("uno");
    utils_fault_arm(UTILS_FAULT_CSTR_APPEND, 1, 1);
    EXPECT_EQ(CStrAppend(s.get(), " due"), 0);
    EXPECT_EQ(CStrAppend(s.get(), " tre"), UTILS_INJECTED_FAILURE);
    EXPECT_EQ(CStrAppendC(s.get(), '!'), UTILS_INJECTED_FAILURE);
    EXPECT_EQ(text(s.get()), "uno due");
    utils_fault_disarm_all();
    EXPECT_EQ(CStrAppendC(s.get(), '!'), 0);
    EXPECT_EQ(text(s.get()), "uno due!");
}

TEST_F(CStrTest, FailedGrowthKeepsTheTextIntact) {
    CStrPtr s(CStrCreate(16));
    const std::string full(16, 'x');
    ASSERT_EQ(CStrAppend(s.get(), full.c_str()), 0);
    utils_fault_arm(UTILS_FAULT_ALLOC, 0, 1);
    EXPECT_EQ(CStrAppend(s.get(), "more"), UTILS_NO_MEMORY);
    EXPECT_EQ(CStrAppendC(s.get(), 'y'), UTILS_NO_MEMORY);
    EXPECT_EQ(text(s.get()), full);
    utils_fault_disarm_all();
    EXPECT_EQ(CStrAppendC(s.get(), 'y'), 0);
    EXPECT_EQ(text(s.get()), full + "y");
}

}  // namespace
