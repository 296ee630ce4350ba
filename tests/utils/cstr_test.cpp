// CStr: appending, growth, erase and last-character rules, and its failure points.
#include <algorithm>
#include <atomic>
#include <climits>
#include <string>
#include <thread>
#include <vector>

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

TEST_F(CStrTest, AppendingStaleTextOfTheSameStringOverlapsSafely) {
    // After an erase the old bytes still sit past the end; appending them from one byte further on makes
    // source and destination overlap by all but one byte. Every copy width must read before it writes.
    for (size_t n : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, 127, 128, 129, 200}) {
        SCOPED_TRACE(n);
        std::string original;
        for (size_t i = 0; i < n + 1; ++i) original += static_cast<char>('A' + i % 58);
        CStrPtr s(CStrCreate(256));
        ASSERT_EQ(CStrAppend(s.get(), original.c_str()), 0);
        CStrErase(s.get(), 0);
        ASSERT_EQ(CStrAppend(s.get(), CStrStr(s.get()) + 1), 0);
        EXPECT_EQ(text(s.get()), original.substr(1));
    }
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

// Strings of capacity 256, the size converters make on every call, are kept by their thread after
// CStrDestroy and handed out again. What a caller must see is unchanged.

TEST_F(CStrTest, AReusedStringStartsEmptyWithItsOwnCapacity) {
    // Grown well past its block, then destroyed: the next string starts empty, holds 256 bytes without
    // allocating and allocates once for the 257th, as a fresh string does.
    CStr* first = CStrCreate(256);
    ASSERT_NE(first, nullptr);
    const std::string longText(1000, 'q');
    ASSERT_EQ(CStrAppend(first, longText.c_str()), 0);
    CStrDestroy(first);

    CStrPtr s(CStrCreate(256));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(CStrLength(s.get()), 0);
    EXPECT_STREQ(CStrStr(s.get()), "");
    EXPECT_EQ(CStrLastC(s.get()), '\0');
    utils_fault_arm(UTILS_FAULT_ALLOC, LONG_MAX, 0);  // counts allocations, never fails
    const std::string full(256, 'z');
    ASSERT_EQ(CStrAppend(s.get(), full.c_str()), 0);
    EXPECT_EQ(utils_fault_calls(UTILS_FAULT_ALLOC), 0);
    ASSERT_EQ(CStrAppendC(s.get(), '!'), 0);
    EXPECT_EQ(utils_fault_calls(UTILS_FAULT_ALLOC), 1);
    EXPECT_EQ(text(s.get()), full + "!");
}

TEST_F(CStrTest, KeptStringsAreNotLive) {
    // More strings than a thread keeps, some grown, destroyed in both orders: none stays live.
    for (bool reverse : {false, true}) {
        const size_t before = utils_live_blocks();
        std::vector<CStr*> strings;
        for (int i = 0; i < 20; ++i) {
            strings.push_back(CStrCreate(i % 3 == 0 ? 16 : 256));
            ASSERT_NE(strings.back(), nullptr);
            if (i % 4 == 0) {
                ASSERT_EQ(CStrAppend(strings.back(), std::string(300, 'g').c_str()), 0);
            }
        }
        EXPECT_GT(utils_live_blocks(), before);
        if (reverse) std::reverse(strings.begin(), strings.end());
        for (CStr* s : strings) CStrDestroy(s);
        EXPECT_EQ(utils_live_blocks(), before) << (reverse ? "reverse" : "in order");
    }
}

TEST_F(CStrTest, AKeptStringStillFailsWhereAllocationFails) {
    // Make sure this thread holds a kept string, then fail the allocation and the creation in turn.
    for (UtilsFault fault : {UTILS_FAULT_ALLOC, UTILS_FAULT_CSTR_CREATE}) {
        CStrDestroy(CStrCreate(256));
        utils_fault_arm(fault, 0, 0);
        EXPECT_EQ(CStrCreate(256), nullptr) << fault;
        EXPECT_TRUE(utils_fault_fired(fault));
        utils_fault_disarm_all();
        CStrPtr next(CStrCreate(256));
        EXPECT_NE(next, nullptr);
    }
}

TEST_F(CStrTest, ThreadsKeepTheirOwnStringsAndGiveThemBackWhenTheyEnd) {
    // Each thread makes and destroys strings, grows some, and destroys a string the main thread made. After
    // the threads end, every block is back (what they kept is freed with them: LeakSanitizer sees it when
    // it is not); texts never cross between threads.
    const size_t before = utils_live_blocks();
    constexpr int kThreads = 6;
    std::vector<CStr*> handedOver(kThreads, nullptr);
    for (int t = 0; t < kThreads; ++t) handedOver[t] = CStrCreate(256);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::string mine = "thread " + std::to_string(t) + " ";
            for (int i = 0; i < 2000; ++i) {
                CStr* a = CStrCreate(256);
                CStr* b = CStrCreate(256);
                if (a == nullptr || b == nullptr || CStrLength(a) != 0 || CStrLength(b) != 0) ++wrong;
                CStrAppend(a, mine.c_str());
                for (int k = 0; k < (i % 50 == 0 ? 100 : 1); ++k) CStrAppend(b, mine.c_str());
                if (std::string(CStrStr(a)) != mine) ++wrong;
                CStrDestroy(b);
                CStrDestroy(a);
            }
            CStrDestroy(handedOver[t]);
        });
    }
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(utils_live_blocks(), before);
}

}  // namespace
