// The cursor that finds the word before each token or break agrees with the host's backward walk.
#include "stages/preceding_word.h"

#include <random>

#include "stage_fixture.h"

namespace {

// Random nesting of tokens, breaks, words, subs and leaves, with long rows of marks and no words between.
void growRandomTree(Item* root, std::mt19937& random, int items) {
    // The root is an owner from the start, so every draw finds one. Later draws may add to an
    // owner made long before, so the order of creation is not the walk order.
    std::vector<Item*> owners = {root};
    for (int i = 0; i < items; ++i) {
        Item* owner = owners[random() % owners.size()];
        Item* item = nullptr;
        switch (random() % 6) {
            case 0:
                item = addToken(owner, u"punc", u",");
                break;
            case 1:
                item = addTagged(owner, BreakTagName());
                break;
            case 2:
                item = addWord(owner, u"parola");
                break;
            case 3:
                item = addTagged(owner, SubTagName());
                break;
            case 4:
                item = addLeaf(owner, u"x");
                break;
            default:
                // The twenty tokens are neighbours with no word between them, so each must get the
                // same answer. As item stays null, none of them becomes an owner and the row is
                // not broken up later.
                for (int row = 0; row < 20; ++row) addToken(owner, u"punc", u".");
                break;
        }
        // About a third of the single items can take daughters themselves, up to 64 owners with
        // the root, which gives deep nesting as well as wide rows.
        if (item != nullptr && owners.size() < 64 && random() % 3 == 0) owners.push_back(item);
    }
}

TEST(PrecedingWord, AgreesWithTheBackwardWalkOnRandomTrees) {
    std::mt19937 random(20261222);
    for (int round = 0; round < 300; ++round) {
        Tree tree;
        growRandomTree(tree.root(), random, 1 + static_cast<int>(random() % 200));
        for (const char16_t* kind : {TokenTagName(), BreakTagName()}) {
            // Each kind gets a new cursor, which is then asked about every item of that kind once,
            // in walk order. The backward walk, started afresh from each item, is the reference,
            // including where it finds no word and gives null.
            nlp_it::PrecedingWord cursor(tree.root(), kind, WordTagName());
            int visited = 0;
            for (Item* item = utt_walk_next_tag(tree.root(), tree.root(), 1, kind); item != nullptr;
                 item = utt_walk_next_tag(item, tree.root(), 1, kind), ++visited) {
                ASSERT_EQ(cursor.before(item), utt_walk_prev_tag(item, tree.root(), 1, WordTagName()))
                    << "round " << round << ", item " << visited;
            }
        }
    }
}

TEST(PrecedingWord, ALongRowOfMarksShareTheWordBeforeIt) {
    Tree tree;
    Item* first = addWord(addToken(tree.root(), u"text", u"ciao"), u"ciao");
    // Walking back from each comma would pass all the commas before it, about five billion steps
    // in total, so a row this long makes any repeated walk felt.
    for (int i = 0; i < 100000; ++i) addToken(tree.root(), u"punc", u",");
    Item* last = addWord(addToken(tree.root(), u"text", u"mondo"), u"mondo");
    Item* closing = addToken(tree.root(), u"punc", u".");
    nlp_it::PrecedingWord cursor(tree.root(), TokenTagName(), WordTagName());
    Item* token = utt_walk_next_tag(tree.root(), tree.root(), 1, TokenTagName());
    // The word "ciao" lies below the first token and so comes after it in the walk, which leaves
    // that token with no word before it.
    EXPECT_EQ(cursor.before(token), nullptr);
    int commas = 0;
    for (token = utt_walk_next_tag(token, tree.root(), 1, TokenTagName()); token != closing;
         token = utt_walk_next_tag(token, tree.root(), 1, TokenTagName())) {
        Item* word = cursor.before(token);
        // The last token the loop visits is that of "mondo", with commas at 100000. The cursor is
        // asked about it too, so that it meets every token in order before the closing one.
        if (commas < 100000) {
            EXPECT_EQ(word, first);
        }
        ++commas;
    }
    EXPECT_EQ(commas, 100001);  // the commas and the token of "mondo"
    EXPECT_EQ(cursor.before(closing), last);
}

}  // namespace
