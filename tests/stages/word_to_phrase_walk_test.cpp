// Word to phrase gives each word its punctuation, mark and length rule in one walk; on nested trees it must
// agree with the rules applied one at a time through the host's backward walk.
#include <random>

#include "module/char_classes.h"
#include "stage_fixture.h"
#include "stages/split_long_runs.h"

namespace {

// Random nesting of tokens, breaks, words, subs and leaves: words below tokens and beside them, tokens below
// words, rows of marks with no word between, another language here and there.
void growRandomTree(Item* root, std::mt19937& random, int items) {
    static const char16_t* const kMarks[] = {u",", u".", u":", u"-", u"!", u""};
    std::vector<Item*> owners = {root};
    for (int i = 0; i < items; ++i) {
        Item* owner = owners[random() % owners.size()];
        Item* item = nullptr;
        switch (random() % 7) {
            case 0:
                item = addToken(owner, u"punc", kMarks[random() % 6]);
                break;
            case 1:
                item = addTagged(owner, BreakTagName());
                if (random() % 2 == 0) item_set_wstring(item, "time", u"200ms");
                break;
            case 2:
                item = addWord(addToken(owner, u"text", u"parola"), std::u16string(random() % 30, u'a'));
                if (random() % 4 == 0) item_set_wstring(item, "delay", u"short");
                break;
            case 3:
                item = addWord(owner, u"eco");
                if (random() % 4 == 0) item_set_wstring(item, "xml:lang", u"en-US");
                break;
            case 4:
                item = addTagged(owner, SubTagName());
                break;
            case 5:
                item = addToken(owner, nullptr, u"x");
                break;
            default:
                for (int row = 0; row < 5; ++row) addToken(owner, u"punc", u";");
                break;
        }
        if (item != nullptr && owners.size() < 32 && random() % 3 == 0) owners.push_back(item);
    }
}

// The pauses as separate passes that ask the backward walk for the word before each break and token.
void pausesOneRuleAtATime(const LangProcessor& processor, Item* root) {
    for (Item* pause = utt_walk_next_tag(root, root, 1, BreakTagName()); pause != nullptr;
         pause = utt_walk_next_tag(pause, root, 1, BreakTagName())) {
        Item* word = utt_walk_prev_tag(pause, root, 1, WordTagName());
        if (word == nullptr) continue;
        item_set_wstring(word, "delay", u"break");
        if (const char16_t* time = item_feat_wstring(pause, "time")) item_set_wstring(word, "time", time);
    }
    for (Item* token = utt_walk_next_tag(root, root, 1, TokenTagName()); token != nullptr;
         token = utt_walk_next_tag(token, root, 1, TokenTagName())) {
        Item* word = utt_walk_prev_tag(token, root, 1, WordTagName());
        if (word == nullptr || u16(item_feat_wstring(token, "type")) != u"punc" || has(word, "delay"))
            continue;
        Item* leaf = item_daughter(token);
        const char16_t* text = leaf != nullptr ? item_feat_wstring(leaf, "text") : nullptr;
        const bool pause = text != nullptr && nlp_it::isMember(processor.pauseMarks, text[0]);
        item_set_wstring(word, "delay", pause ? u"long" : u"short");
    }
    for (Item* word = utt_walk_next_tag(root, root, 1, WordTagName()); word != nullptr;
         word = utt_walk_next_tag(word, root, 1, WordTagName()))
        if (IsHasInheritAtt(word, "xml:lang", processor.locale) != 0) item_set_wstring(word, "break", u"1");
    nlp_it::splitLongRuns(root);
}

class PausesInOneWalk : public StageTest {};

TEST_F(PausesInOneWalk, AgreeWithOneRuleAtATimeOnRandomTrees) {
    std::mt19937 random(20270103);
    for (int round = 0; round < 300; ++round) {
        const int items = 1 + static_cast<int>(random() % 120);
        const auto seed = random();
        Tree staged;
        Tree expected;
        for (Tree* tree : {&staged, &expected}) {
            item_set_wstring(tree->root(), "xml:lang", processor_.locale);
            std::mt19937 grow(seed);
            growRandomTree(tree->root(), grow, items);
        }
        ASSERT_EQ(dump(staged.root()), dump(expected.root()));

        EXPECT_EQ(IT_Word2Phrase(&processor_, staged.root()), 0);
        pausesOneRuleAtATime(processor_, expected.root());

        ASSERT_EQ(dump(staged.root()), dump(expected.root())) << "round " << round;
    }
}

}  // namespace
