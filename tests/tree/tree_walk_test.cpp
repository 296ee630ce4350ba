// Pre-order walks by tag on a small tree of mixed kinds: order, bounds, the testing use, items added
// between calls, NULL arguments, freed subtrees.
#include <gtest/gtest.h>

#include "tree_test_util.h"

using tree_test::add;
using tree_test::walkBackward;
using tree_test::walkForward;
using Items = std::vector<Item*>;

namespace {

// root
//  ├ A token ── leaf (no tag), w1 word
//  ├ b1 break
//  ├ B token ── leaf, w2 word, w3 word
//  ├ S sub ──── C token ── w4 word
//  └ D token
class WalkFixture : public ::testing::Test {
  protected:
    tree_test::Tree t;
    Item* root = t.root;
    Item *A, *leafA, *w1, *b1, *B, *leafB, *w2, *w3, *S, *C, *w4, *D;

    void SetUp() override {
        A = add(root, TokenTagName());
        leafA = add(A);
        item_set_wstring(leafA, "text", u"il");
        w1 = add(A, WordTagName());
        b1 = add(root, BreakTagName());
        B = add(root, TokenTagName());
        leafB = add(B);
        w2 = add(B, WordTagName());
        w3 = add(B, WordTagName());
        S = add(root, SubTagName());
        C = add(S, TokenTagName());
        w4 = add(C, WordTagName());
        D = add(root, TokenTagName());
    }
};

TEST_F(WalkFixture, ForwardVisitsInPreOrderByTag) {
    EXPECT_EQ(walkForward(root, WordTagName()), (Items{w1, w2, w3, w4}));
    EXPECT_EQ(walkForward(root, TokenTagName()), (Items{A, B, C, D}));
    EXPECT_EQ(walkForward(root, BreakTagName()), (Items{b1}));
    EXPECT_EQ(walkForward(root, PhoneTagName()), Items{});
    EXPECT_EQ(walkForward(root, nullptr), (Items{A, leafA, w1, b1, B, leafB, w2, w3, S, C, w4, D}));
}

TEST_F(WalkFixture, BackwardFindsTheNearestEarlierItem) {
    EXPECT_EQ(walkBackward(D, root, WordTagName()), (Items{w4, w3, w2, w1}));
    EXPECT_EQ(walkBackward(D, root, TokenTagName()), (Items{C, B, A}));
    EXPECT_EQ(utt_walk_prev_tag(b1, root, 1, WordTagName()), w1);
    EXPECT_EQ(utt_walk_prev_tag(B, root, 1, WordTagName()), w1);   // not w2, which comes after B
    EXPECT_EQ(utt_walk_prev_tag(w2, root, 1, TokenTagName()), B);  // an ancestor comes before
    EXPECT_EQ(utt_walk_prev_tag(A, root, 1, WordTagName()), nullptr);
    EXPECT_EQ(walkBackward(D, root, nullptr), (Items{w4, C, S, w3, w2, leafB, B, b1, w1, leafA, A}));
}

TEST_F(WalkFixture, BoundedWalksStayInsideTheRoot) {
    EXPECT_EQ(walkForward(S, WordTagName()), (Items{w4}));
    EXPECT_EQ(walkForward(B, nullptr), (Items{leafB, w2, w3}));
    EXPECT_EQ(utt_walk_next_tag(w3, B, 1, TokenTagName()), nullptr);  // D and C lie after B, outside it
    EXPECT_EQ(utt_walk_prev_tag(C, S, 1, WordTagName()), nullptr);    // w3 lies before S, outside it
    EXPECT_EQ(utt_walk_prev_tag(w4, S, 1, TokenTagName()), C);
    EXPECT_EQ(utt_walk_prev_tag(S, root, 1, nullptr), w3);
}

TEST_F(WalkFixture, TestingWhetherAKindLiesBelowAnItem) {
    EXPECT_EQ(utt_walk_next_tag(A, A, 1, WordTagName()), w1);
    EXPECT_EQ(utt_walk_next_tag(S, S, 1, WordTagName()), w4);
    EXPECT_EQ(utt_walk_next_tag(D, D, 1, WordTagName()), nullptr);
    EXPECT_EQ(utt_walk_next_tag(b1, b1, 1, WordTagName()), nullptr);
    EXPECT_EQ(utt_walk_next_tag(w1, w1, 1, WordTagName()), nullptr);  // not the item itself
}

TEST_F(WalkFixture, StartOutsideTheRootOrNull) {
    tree_test::Tree other;
    Item* foreign = add(other.root, WordTagName());
    EXPECT_EQ(utt_walk_next_tag(w1, S, 1, WordTagName()), nullptr);
    EXPECT_EQ(utt_walk_next_tag(A, B, 1, nullptr), nullptr);  // a sister, same depth
    EXPECT_EQ(utt_walk_next_tag(root, S, 1, WordTagName()), nullptr);
    EXPECT_EQ(utt_walk_prev_tag(D, S, 1, WordTagName()), nullptr);
    EXPECT_EQ(utt_walk_prev_tag(root, root, 1, nullptr), nullptr);
    EXPECT_EQ(utt_walk_prev_tag(S, S, 1, nullptr), nullptr);
    EXPECT_EQ(utt_walk_next_tag(foreign, root, 1, WordTagName()), nullptr);
    EXPECT_EQ(utt_walk_prev_tag(foreign, root, 1, nullptr), nullptr);
    EXPECT_EQ(utt_walk_prev_tag(foreign, root, 1, WordTagName()), nullptr);
    EXPECT_EQ(utt_walk_next_tag(w1, other.root, 1, WordTagName()), nullptr);  // a root of the same depth
    EXPECT_EQ(utt_walk_prev_tag(w4, other.root, 1, WordTagName()), nullptr);
    EXPECT_EQ(utt_walk_next_tag(nullptr, root, 1, WordTagName()), nullptr);
    EXPECT_EQ(utt_walk_prev_tag(nullptr, root, 1, WordTagName()), nullptr);
    EXPECT_EQ(utt_walk_next_tag(nullptr, nullptr, 1, nullptr), nullptr);
}

TEST_F(WalkFixture, NullRootWalksTheWholeTree) {
    EXPECT_EQ(utt_walk_next_tag(w1, nullptr, 1, WordTagName()), w2);
    EXPECT_EQ(utt_walk_next_tag(w4, nullptr, 1, TokenTagName()), D);
    EXPECT_EQ(utt_walk_prev_tag(C, nullptr, 1, WordTagName()), w3);
    EXPECT_EQ(utt_walk_prev_tag(A, nullptr, 1, nullptr), nullptr);
    EXPECT_EQ(utt_walk_next_tag(root, nullptr, 1, BreakTagName()), b1);
}

TEST_F(WalkFixture, TagsComparedByTextWhateverTheirStorage) {
    const char16_t word[] = u"word";
    EXPECT_EQ(walkForward(root, word), (Items{w1, w2, w3, w4}));
    // A host's own kind, stored and asked for through different buffers.
    Item* phrase = add(root);
    item_set_string(phrase, "tag", "phrase");
    Item* inside = add(phrase, u"phrase");
    const char16_t query[] = u"phrase";
    EXPECT_EQ(walkForward(root, query), (Items{phrase, inside}));
    EXPECT_EQ(walkForward(root, u"phras"), Items{});
    item_set_wstring(w2, "tag", u"other");
    EXPECT_EQ(walkForward(root, WordTagName()), (Items{w1, w3, w4}));
}

TEST_F(WalkFixture, ItemsAddedBetweenCallsAreSeen) {
    // As the token-to-word stage does: visit tokens, give each without words a word, walk on.
    Items madeWords;
    for (Item* tok = utt_walk_next_tag(root, root, 1, TokenTagName()); tok != nullptr;
         tok = utt_walk_next_tag(tok, root, 1, TokenTagName())) {
        if (utt_walk_next_tag(tok, tok, 1, WordTagName()) != nullptr) continue;
        madeWords.push_back(add(tok, WordTagName()));
        if (tok == D) add(root, TokenTagName());  // a token after the last one is visited too
    }
    ASSERT_EQ(madeWords.size(), 2u);  // D and the token added while at D
    EXPECT_EQ(item_parent(madeWords[0]), D);
    EXPECT_EQ(item_parent(madeWords[1]), item_next(D));
    EXPECT_EQ(walkForward(root, WordTagName()), (Items{w1, w2, w3, w4, madeWords[0], madeWords[1]}));
    EXPECT_EQ(utt_walk_prev_tag(item_next(D), root, 1, WordTagName()), madeWords[0]);
}

TEST_F(WalkFixture, FreeingASubtreeRelinksItsSisters) {
    utt_free(B);
    EXPECT_EQ(item_next(b1), S);
    EXPECT_EQ(item_prev(S), b1);
    EXPECT_EQ(walkForward(root, WordTagName()), (Items{w1, w4}));
    EXPECT_EQ(utt_walk_prev_tag(S, root, 1, WordTagName()), w1);
    utt_free(D);  // the last daughter
    EXPECT_EQ(item_last_daughter(root), S);
    EXPECT_EQ(item_next(S), nullptr);
    utt_free(A);  // the first daughter
    EXPECT_EQ(item_daughter(root), b1);
    EXPECT_EQ(item_prev(b1), nullptr);
    EXPECT_EQ(walkForward(root, nullptr), (Items{b1, S, C, w4}));
}

TEST(TreeLinks, DaughtersKeepTheirOrder) {
    tree_test::Tree t;
    EXPECT_EQ(item_parent(t.root), nullptr);
    EXPECT_EQ(item_daughter(t.root), nullptr);
    Items made;
    for (int i = 0; i < 5; ++i) made.push_back(add(t.root));
    EXPECT_EQ(item_daughter(t.root), made.front());
    EXPECT_EQ(item_last_daughter(t.root), made.back());
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(item_parent(made[i]), t.root);
        EXPECT_EQ(item_next(made[i]), i + 1 < made.size() ? made[i + 1] : nullptr);
        EXPECT_EQ(item_prev(made[i]), i > 0 ? made[i - 1] : nullptr);
        EXPECT_EQ(item_feat_count(made[i]), 0);
    }
}

}  // namespace
