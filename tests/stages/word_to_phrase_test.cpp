// Word to phrase: the pause rules, the break mark, and a second run.
#include <random>
#include <sstream>

#include "module/char_classes.h"
#include "stages/split_long_runs.h"

#include "stage_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Builds a row of items from a compact text, items separated by one space:
//   w:NAME  a token of type "text" with its leaf and word      w:NAME=DELAY  the word with a delay already
//   x:NAME  the same in another language                        t:TEXT  a token without "type"
//   p:TEXT  a punctuation token ("p:" an empty text)            p       a punctuation token without leaf
//   b       a break item                                        b:TIME  a break item with "time"
std::vector<Item*> buildRow(Item* root, const std::string& row) {
    std::vector<Item*> words;
    std::istringstream in(row);
    std::string item;
    while (std::getline(in, item, ' ')) {
        if (item.empty()) continue;
        const char kind = item[0];
        const bool hasValue = item.size() > 1 && item[1] == ':';
        std::string value = hasValue ? item.substr(2) : "";
        std::u16string wide(value.begin(), value.end());
        if (kind == 'w' || kind == 'x') {
            std::u16string delay;
            if (size_t eq = wide.find(u'='); eq != std::u16string::npos) {
                delay = wide.substr(eq + 1);
                wide.resize(eq);
            }
            Item* token = addToken(root, u"text", wide.c_str());
            if (kind == 'x') item_set_wstring(token, "xml:lang", u"en-US");
            Item* word = addWord(token, wide);
            if (!delay.empty()) item_set_wstring(word, "delay", delay.c_str());
            words.push_back(word);
        } else if (kind == 't') {
            addToken(root, nullptr, wide.c_str());
        } else if (kind == 'p') {
            addToken(root, u"punc", hasValue ? wide.c_str() : nullptr);
        } else if (kind == 'b') {
            Item* pause = addTagged(root, BreakTagName());
            if (hasValue) item_set_wstring(pause, "time", wide.c_str());
        } else {
            ADD_FAILURE() << "unknown row item " << item;
        }
    }
    return words;
}

// Each word's delay, "-" when it has none.
Names delays(const std::vector<Item*>& words) {
    Names out;
    for (Item* word : words) out.push_back(has(word, "delay") ? utf8(feat(word, "delay")) : "-");
    return out;
}

std::string letters(size_t n, char c = 'a') {
    return std::string(n, c);
}

std::string repeat(const std::string& item, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += item + " ";
    return out;
}

class Pauses : public StageTest {};

TEST_F(Pauses, DelaysFollowBreaksPunctuationAndLength) {
    const struct {
        const char* label;
        std::string row;
        Names delays;
    } cases[] = {
        {"single short word", "w:casa", {"long"}},
        {"single word of 39", "w:" + letters(39), {"long"}},
        {"single word of 40", "w:" + letters(40), {"short"}},
        {"comma", "w:casa p:, w:mare", {"long", "long"}},
        {"full stop", "w:casa p:. w:mare", {"long", "long"}},
        {"every pause mark",
         "w:a p:! w:b p:; w:c p:? w:d p:\n w:e",
         {"long", "long", "long", "long", "long"}},
        {"colon", "w:casa p:: w:mare", {"short", "long"}},
        {"hyphen", "w:casa p:- w:mare", {"short", "long"}},
        {"only the first character counts", "w:casa p::, w:mare", {"short", "long"}},
        {"first of two marks wins", "w:casa p:, p:: w:mare", {"long", "long"}},
        {"first of two marks wins again", "w:casa p:: p:, w:mare", {"short", "long"}},
        {"mark without text leaf", "w:casa p w:mare", {"short", "long"}},
        {"mark with empty text", "w:casa p: w:mare", {"short", "long"}},
        {"token without type is no mark", "w:casa t:, w:mare", {"-", "long"}},
        {"mark before the first word", "p:, w:casa", {"long"}},
        {"break", "w:casa b w:mare", {"break", "long"}},
        {"break over an earlier delay", "w:casa=short b w:mare=long b", {"break", "break"}},
        {"break wins over punctuation", "w:casa p:, b", {"break"}},
        {"punctuation keeps an earlier delay", "w:casa=break p:, w:mare", {"break", "long"}},
        {"break before the first word", "b w:casa", {"long"}},
        {"eight words of five", repeat("w:aaaaa", 8), {"-", "-", "-", "-", "short", "-", "-", "long"}},
        {"thirteen words of five",
         repeat("w:aaaaa", 13),
         {"-", "-", "-", "-", "short", "-", "-", "-", "-", "short", "-", "-", "long"}},
        {"two words of twenty", "w:" + letters(20) + " w:" + letters(20), {"-", "short"}},
        {"long word inside a row", "w:ab w:" + letters(45) + " w:cd", {"-", "short", "long"}},
        {"last word keeps break", "w:casa w:mare=break", {"-", "break"}},
        {"last word keeps short", "w:casa w:mare=short", {"-", "short"}},
        {"delay ends the run", "w:" + letters(30) + " w:x=short w:" + letters(30), {"-", "short", "long"}},
        {"another language takes part",
         "x:house p:, w:" + letters(20) + " x:" + letters(20),
         {"long", "-", "short"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Tree tree;
        std::vector<Item*> words = buildRow(tree.root(), c.row);

        EXPECT_EQ(IT_Word2Phrase(&processor_, tree.root()), 0);

        EXPECT_EQ(delays(words), c.delays);
    }
}

TEST_F(Pauses, NoWordsNothingWritten) {
    buildRow(root(), "p:, b:200 t:x p:. b");
    const std::string before = dump(root());

    IT_Word2Phrase(&processor_, root());

    EXPECT_EQ(dump(root()), before);
}

TEST_F(Pauses, BreakTimeIsCopiedWhenPresent) {
    std::vector<Item*> words = buildRow(root(), "w:uno b:300ms w:due b w:tre b:1s b:2s");
    item_set_wstring(words[1], "time", u"100ms");

    IT_Word2Phrase(&processor_, root());

    EXPECT_EQ(names(words, "time"), (Names{"300ms", "100ms", "2s"}));
    EXPECT_EQ(delays(words), (Names{"break", "break", "break"}));
}

TEST_F(Pauses, BreakMarkOnlyInThisLanguage) {
    item_set_wstring(root(), "xml:lang", u"it-IT");
    std::vector<Item*> words = buildRow(root(), "w:casa x:house w:mare x:sea");

    IT_Word2Phrase(&processor_, root());

    const bool italian[] = {true, false, true, false};
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(has(words[i], "break"), italian[i]) << i;
        if (italian[i]) {
            EXPECT_EQ(feat(words[i], "break"), u"1");
        }
    }
}

TEST_F(Pauses, SecondRunChangesNothing) {
    buildRow(root(), "w:Il w:3 w:marzo p:, w:ore b:200ms w:dieci p:. " + repeat("w:" + letters(7), 12) +
                         "x:done t:x w:" + letters(50));
    IT_Word2Phrase(&processor_, root());
    const std::string first = dump(root());

    IT_Word2Phrase(&processor_, root());

    EXPECT_EQ(dump(root()), first);
}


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
        if (word == nullptr || u16(item_feat_wstring(token, "type")) != u"punc" || has(word, "delay")) continue;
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

TEST_F(Pauses, OneWalkAgreesWithOneRuleAtATimeOnRandomTrees) {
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
