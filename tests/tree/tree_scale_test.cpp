// Depth, width, memory and failures: a chain of a million nested items, a million sisters, the live
// block count, reuse of freed subtrees, injected allocation failures, trees on several threads.
//
// The big shapes carry no timing checks: a walk or free that were quadratic, or recursed on depth,
// would not finish (or would overflow the stack) at this size.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tree_test_util.h"

using tree_test::add;
using tree_test::value;

namespace {

// Divisible by four, so the counts derived from it below (halves, quarters, three quarters) are
// exact.
constexpr int kMillion = 1000000;

// Holds each test to the number of live blocks it started with. The count is taken per test
// instead of being assumed zero, so blocks that were already live do not matter. TearDown runs
// after the test body has returned and its locals are destroyed.
class TreeScale : public ::testing::Test {
  protected:
    size_t baseline = 0;
    void SetUp() override { baseline = utils_live_blocks(); }
    void TearDown() override {
        // An ASSERT can leave a test body while a fault is still armed; disarming here keeps it
        // from failing allocations in the next test.
        utils_fault_disarm_all();
        EXPECT_EQ(utils_live_blocks(), baseline);
    }
};

TEST_F(TreeScale, MillionDeepChainWalksAndFrees) {
    Item* root = utt_create();
    ASSERT_NE(root, nullptr);
    item_set_wstring(root, "xml:lang", u"it-IT");
    Item* middle = nullptr;
    Item* bottom = root;
    // Odd depths are tokens and even depths are words, so the bottom (depth 1000000) and the
    // middle (depth 500000) are both words.
    for (int depth = 1; depth <= kMillion; ++depth) {
        bottom = add(bottom, depth % 2 == 0 ? WordTagName() : TokenTagName());
        ASSERT_NE(bottom, nullptr);
        if (depth == kMillion / 2) middle = bottom;
    }
    // Only the root carries xml:lang, so the answer has to come from a million levels up.
    EXPECT_NE(IsHasInheritAtt(bottom, "xml:lang", u"it-IT"), 0);

    int words = 0;
    Item* last = nullptr;
    // Each step resumes from the previous hit with the same bound. The last hit must be the bottom
    // item, the deepest word.
    for (Item* at = utt_walk_next_tag(root, root, 1, WordTagName()); at != nullptr;
         at = utt_walk_next_tag(at, root, 1, WordTagName()), ++words)
        last = at;
    EXPECT_EQ(words, kMillion / 2);
    EXPECT_EQ(last, bottom);

    int tokens = 0;
    for (Item* at = utt_walk_prev_tag(bottom, root, 1, TokenTagName()); at != nullptr;
         at = utt_walk_prev_tag(at, root, 1, TokenTagName()))
        ++tokens;
    EXPECT_EQ(tokens, kMillion / 2);

    // Bounds deep down: the middle item's subtree, and a start just above the bound.
    EXPECT_EQ(utt_walk_next_tag(middle, middle, 1, TokenTagName()), item_daughter(middle));
    // The start item is not a candidate itself: from depth 1000000 the nearest earlier word is its
    // grandparent at depth 999998.
    EXPECT_EQ(utt_walk_prev_tag(bottom, middle, 1, WordTagName()), item_parent(item_parent(bottom)));
    // A start outside the bound finds nothing, even though the bound and its subtree follow it.
    EXPECT_EQ(utt_walk_next_tag(item_parent(middle), middle, 1, nullptr), nullptr);
    // The bound is not returned either. It is the only item between this start and the edge of the
    // walk, so the result is null.
    EXPECT_EQ(utt_walk_prev_tag(item_daughter(middle), middle, 1, nullptr), nullptr);

    // This frees depths 500000 to 1000000, after which middle and bottom must not be used. Depths
    // 1 to 499999 remain, with words at 2, 4, ... 499998: 249999 of them, which is kMillion / 4 -
    // 1.
    utt_free(middle);  // half a million nested items below a root that lives on
    EXPECT_EQ(tree_test::walkForward(root, WordTagName()).size(), static_cast<size_t>(kMillion / 4 - 1));
    utt_free(root);
}

TEST_F(TreeScale, MillionSistersWalkBothWays) {
    tree_test::Tree t;
    Item* first = nullptr;
    for (int i = 0; i < kMillion; ++i) {
        Item* item = add(t.root, i % 4 == 0 ? WordTagName() : PhoneTagName());
        ASSERT_NE(item, nullptr);
        if (i == 0) first = item;
    }
    EXPECT_EQ(tree_test::walkForward(t.root, WordTagName()).size(), static_cast<size_t>(kMillion / 4));
    // The last sister has index 999999, and 999999 % 4 is 3, so it is a phone. As the start of the
    // walk it is left out, hence the - 1 in the count: 749999 of the 750000 phones.
    const auto back = tree_test::walkBackward(item_last_daughter(t.root), t.root, PhoneTagName());
    EXPECT_EQ(back.size(), static_cast<size_t>(kMillion / 4 * 3 - 1));
    // The nearest word before the last sister is three steps away, the first one a million.
    EXPECT_EQ(utt_walk_prev_tag(item_last_daughter(t.root), t.root, 1, WordTagName()),
              item_prev(item_prev(item_prev(item_last_daughter(t.root)))));
    EXPECT_EQ(utt_walk_prev_tag(item_next(first), t.root, 1, WordTagName()), first);
}

TEST_F(TreeScale, FreeingARootReturnsEveryBlock) {
    // A bare root instead of a Tree, because the free at the end is what is being tested; TearDown
    // then compares the block count.
    Item* root = utt_create();
    const std::u16string huge(20000, u'x');  // beyond the pool's largest piece
    for (int i = 0; i < 2000; ++i) {
        Item* item = add(root, WordTagName());
        item_set_wstring(item, "name", u"parola");
        // Nine different long names shared by 2000 items, so the same name text comes back on many
        // items.
        item_set_wstring(item, ("feature-with-a-long-name-" + std::to_string(i % 9)).c_str(), u"v");
        if (i % 100 == 0) item_set_wstring(item, "text", huge.c_str());
        // Together with the tag and the two features above, this gives each item at least nine
        // features.
        for (int f = 0; f < 6; ++f) item_set_wstring(item, ("f" + std::to_string(f)).c_str(), u"0123456789");
    }
    EXPECT_GT(utils_live_blocks(), baseline);
    EXPECT_EQ(value(item_last_daughter(root), "f5"), u"0123456789");
    utt_free(root);
}

TEST_F(TreeScale, FreedSubtreesAreReused) {
    tree_test::Tree t;
    auto round = [&] {
        Item* top = add(t.root, SubTagName());
        for (int i = 0; i < 500; ++i) {
            Item* tok = add(top, TokenTagName());
            item_set_wstring(tok, "type", u"text");
            item_set_wstring(tok, "an-unusual-feature-name", u"a value of some thirty units..");
            Item* word = add(tok, WordTagName());
            for (int f = 0; f < 5; ++f) item_set_wstring(word, ("f" + std::to_string(f)).c_str(), u"valore");
            item_set_wstring(word, "big", std::u16string(3000, u'b').c_str());
        }
        utt_free(top);
    };
    round();
    // The first round may take new blocks. The 40 identical ones after it must be served from what
    // utt_free gave back, so the count has to stay exactly the same.
    const size_t afterFirst = utils_live_blocks();
    for (int i = 0; i < 40; ++i) round();
    EXPECT_EQ(utils_live_blocks(), afterFirst);
    EXPECT_EQ(item_daughter(t.root), nullptr);
}

TEST_F(TreeScale, InjectedFailuresLeaveItemsValid) {
    // With 1 as the last argument every allocation fails until disarmed; with 0, as in
    // EachFailedSet below, just one does.
    utils_fault_arm(UTILS_FAULT_ALLOC, 0, 1);
    EXPECT_EQ(utt_create(), nullptr);
    utils_fault_disarm_all();

    tree_test::Tree t;
    Item* item = add(t.root, WordTagName());
    item_set_wstring(item, "name", u"casa");
    // Deliberately long: the shorter value set under failure further down can then reuse this
    // block.
    item_set_wstring(item, "delay", u"a rather long delay value");

    utils_fault_arm(UTILS_FAULT_ALLOC, 0, 1);
    EXPECT_EQ(item_add_daughter(item, nullptr), nullptr);
    EXPECT_EQ(item_daughter(item), nullptr);
    item_set_wstring(item, "new", u"x");
    item_set_string(item, "new", "x");
    item_set_wstring(item, "name", u"a name that no longer fits its block");
    item_set_wstring(item, "huge", std::u16string(10000, u'h').c_str());
    // Still tag, name and delay: the failed sets added no half-made feature, and name keeps its
    // old value.
    EXPECT_EQ(item_feat_count(item), 3);
    EXPECT_FALSE(item_feat_present(item, "new"));
    EXPECT_EQ(value(item, "name"), u"casa");
    // Needing no memory, these still work: a value that fits its block, a tag name.
    item_set_wstring(item, "delay", u"long");
    item_set_wstring(item, "tag", PhoneTagName());
    EXPECT_EQ(value(item, "delay"), u"long");
    // The walk must find the item under its new tag although allocation is still failing.
    EXPECT_EQ(utt_walk_next_tag(t.root, t.root, 1, PhoneTagName()), item);
    EXPECT_NE(utils_fault_fired(UTILS_FAULT_ALLOC), 0);
    utils_fault_disarm_all();

    // The calls that failed above now succeed on the same item, so the failures left it usable.
    EXPECT_NE(item_add_daughter(item, nullptr), nullptr);
    item_set_wstring(item, "name", u"a name that no longer fits its block");
    EXPECT_EQ(value(item, "name"), u"a name that no longer fits its block");
}

TEST_F(TreeScale, EachFailedSetIsAllOrNothing) {
    // Names and values long enough to need blocks; the features spill past the inline ones.
    auto nameOf = [](int i) { return "a-feature-name-of-some-length-" + std::to_string(i); };
    // Length and letter both depend on i (0 gives 12 times "a", 7 gives 19 times "h"), so a value
    // stored under the wrong name or cut short would show.
    auto valueOf = [](int i) { return std::u16string(12 + i, u'a' + i); };
    constexpr int kFeatures = 8;
    // Pass number skip lets that many allocations through and fails the next one, on a new tree
    // each time. The loop ends at the first pass that has no allocation left to fail.
    for (long skip = 0;; ++skip) {
        SCOPED_TRACE(skip);
        tree_test::Tree t;
        // Added before arming, so that the failure falls on a set and not on making the item.
        Item* item = add(t.root);
        utils_fault_arm(UTILS_FAULT_ALLOC, skip, 0);
        for (int i = 0; i < kFeatures; ++i) item_set_wstring(item, nameOf(i).c_str(), valueOf(i).c_str());
        const bool fired = utils_fault_fired(UTILS_FAULT_ALLOC) != 0;
        utils_fault_disarm_all();
        int present = 0;
        for (int i = 0; i < kFeatures; ++i) {
            if (!item_feat_present(item, nameOf(i).c_str())) continue;
            ++present;
            EXPECT_EQ(value(item, nameOf(i).c_str()), valueOf(i));
        }
        EXPECT_EQ(item_feat_count(item), present);
        // One failed allocation costs exactly one feature; the sets after it must work again.
        EXPECT_EQ(present, fired ? kFeatures - 1 : kFeatures);
        if (!fired) break;
        ASSERT_LT(skip, 100);
    }
}

TEST_F(TreeScale, SeparateTreesOnSeparateThreads) {
    constexpr int kThreads = 8;
    int words[kThreads] = {};
    int phones[kThreads] = {};
    std::thread threads[kThreads];
    for (int n = 0; n < kThreads; ++n) {
        // n is captured by value because the loop goes on changing it. The arrays are shared by
        // reference without a lock: each thread writes only its own slot, and they are read after
        // the joins.
        threads[n] = std::thread([n, &words, &phones] {
            for (int rep = 0; rep < 5; ++rep) {
                Item* root = utt_create();
                // Each thread builds a different number of words, so results mixed up between
                // trees would not match.
                for (int i = 0; i < 2000 + n; ++i) {
                    Item* tok = add(root, TokenTagName());
                    item_set_string(tok, "type", "text");
                    Item* word = add(tok, WordTagName());
                    item_set_wstring(word, "name", u"marzo");
                    CreatePhonemeWord(word, u"m-a1-r|ts-o");
                }
                words[n] = static_cast<int>(tree_test::walkForward(root, WordTagName()).size());
                phones[n] = static_cast<int>(tree_test::walkForward(root, PhoneTagName()).size());
                utt_free(root);
            }
        });
    }
    for (std::thread& th : threads) th.join();
    for (int n = 0; n < kThreads; ++n) {
        EXPECT_EQ(words[n], 2000 + n);
        // "m-a1-r|ts-o" makes five phones (three and two) per word; thread 7 expects 5 * 2007 =
        // 10035.
        EXPECT_EQ(phones[n], 5 * (2000 + n));
    }
}

#if defined(__SANITIZE_ADDRESS__)
// The pool poisons what it takes back, so the sanitizer sees a freed item as freed.
TEST(TreeSanitizer, UseOfAFreedItemIsReported) {
    tree_test::Tree t;
    Item* sub = add(t.root, SubTagName());
    Item* word = add(sub, WordTagName());
    item_set_wstring(word, "name", u"parola");
    const char16_t* name = item_feat_wstring(word, "name");
    // Only the subtree is freed and its tree lives on, so the memory stays with the pool and the
    // report is use-after-poison.
    utt_free(sub);
    EXPECT_DEATH((void)item_daughter(word), "use-after-poison");
    // The volatile access keeps the otherwise unused read from being optimised away.
    EXPECT_DEATH((void)*static_cast<const volatile char16_t*>(name), "use-after-poison");
}
#endif

}  // namespace
