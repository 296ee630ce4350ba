// The stages under failing allocations: every allocation of a stage made to fail in turn, once or from
// then on. A stage whose allocation failed lost work and returns UTILS_NO_MEMORY; without a failure it
// returns 0 and makes the clean tree. What it did before the failure stays in the tree.
#include <climits>

#include "stage_fixture.h"

namespace {

using StageFn = int (*)(LangProcessor*, Item*);

// Every kind of work the stages do: text, digit and punctuation tokens, a long alias, a phoneme item, a
// break, a word with a long transcription.
void buildSentence(Item* root) {
    item_set_wstring(root, "xml:lang", u"it-IT");
    addToken(root, u"text", u"casa");
    addToken(root, u"digit", u"42");
    addToken(root, u"punc", u",");
    Item* sub = addTagged(root, SubTagName());
    const std::u16string alias = std::u16string(1500, u'b') + u" mare";
    item_set_wstring(sub, "alias", alias.c_str());
    Item* phoneme = addItem(root, {{"tag", PhonemeTagName()}, {"ph", u"\u02C8kaza"}});
    addLeaf(phoneme, u"casa");
    addItem(root, {{"tag", BreakTagName()}, {"time", u"300ms"}});
    addToken(root, u"text", u"lunga");
    addToken(root, u"punc", u".");
}

size_t itemCount(Item* root) {
    size_t n = 0;
    for (Item* i = utt_walk_next_tag(root, root, 1, nullptr); i != nullptr;
         i = utt_walk_next_tag(i, root, 1, nullptr))
        ++n;
    return n;
}

class StageFailure : public StageTest {
  protected:
    void SetUp() override {
        host_.say(u"casa", "k-a1|z-a");
        host_.say(u"quattro", "k-w-a1-t|t-r-o");
        host_.say(u"due", "d-u1-e");
        host_.say(u"mare", "m-a1|r-e");
        std::string longWord;
        for (int i = 0; i < 600; ++i) longWord += i == 0 ? "l-u1-n|" : "g-a|";
        host_.say(u"lunga", longWord + "n-a");
    }

    // The tree after the stages before `stage`, all without failure.
    void prepare(Tree& tree, int stage) {
        buildSentence(tree.root());
        for (int s = 0; s < stage; ++s) ASSERT_EQ(kStages[s](&processor_, tree.root()), 0);
    }

    static constexpr StageFn kStages[] = {IT_Token2Word, IT_Word2Phone, IT_Word2Phrase};
};

TEST_F(StageFailure, EveryFailedAllocationIsReported) {
    for (int stage = 0; stage < 3; ++stage) {
        Tree clean;
        prepare(clean, stage);
        ASSERT_EQ(kStages[stage](&processor_, clean.root()), 0);
        const std::string expected = dump(clean.root());
        for (bool persistent : {false, true}) {
            long failures = 0;
            for (long k = 0;; ++k) {
                SCOPED_TRACE("stage " + std::to_string(stage) + " failing from allocation " +
                             std::to_string(k) + (persistent ? " on" : " only"));
                Tree tree;
                prepare(tree, stage);
                const size_t before = itemCount(tree.root());
                utils_fault_arm(UTILS_FAULT_ALLOC, k, persistent ? 1 : 0);
                const int rc = kStages[stage](&processor_, tree.root());
                const bool fired = utils_fault_fired(UTILS_FAULT_ALLOC) != 0;
                utils_fault_disarm_all();
                EXPECT_EQ(rc, fired ? UTILS_NO_MEMORY : 0);
                EXPECT_GE(itemCount(tree.root()), before);
                if (!fired) {
                    EXPECT_EQ(dump(tree.root()), expected);
                    break;
                }
                ++failures;
            }
            EXPECT_GT(failures, 0) << "the stage allocated nothing";
        }
    }
}

}  // namespace
