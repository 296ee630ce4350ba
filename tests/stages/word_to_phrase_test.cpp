// Word to phrase: the pause rules, the break mark, and a second run.
#include <sstream>

#include "stage_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Builds a row of items from a compact text, items separated by one space:
//   w:NAME  a token of type "text" with its leaf and word      w:NAME=DELAY  the word with a delay already
//   x:NAME  the same in another language                        t:TEXT  a token without "type"
//   p:TEXT  a punctuation token ("p:" an empty text)            p       a punctuation token without leaf
//   b       a break item                                        b:TIME  a break item with "time"
//   u:TEXT  a token of type "punct", which is not "punc"
std::vector<Item*> buildRow(Item* root, const std::string& row) {
    // Words come back in row order, whichever letter made them, so a test can line them up with
    // its expected values by index. Marks, breaks and plain tokens get no entry.
    std::vector<Item*> words;
    std::istringstream in(row);
    std::string item;
    // Splitting at spaces alone keeps a newline inside an item, which the row "w:d p:\n w:e" needs
    // for its mark.
    while (std::getline(in, item, ' ')) {
        if (item.empty()) continue;
        const char kind = item[0];
        // Tells "p" from "p:": further down the first passes a null leaf text and the second an
        // empty one, and the stage is tested with both.
        const bool hasValue = item.size() > 1 && item[1] == ':';
        std::string value = hasValue ? item.substr(2) : "";
        // Widens one char to one UTF-16 unit, so rows have to stay plain ASCII.
        std::u16string wide(value.begin(), value.end());
        if (kind == 'w' || kind == 'x') {
            std::u16string delay;
            // The delay is copied before the name is cut: "w:casa=short" leaves "casa" in wide and
            // "short" in delay. The cut comes before the token is made, so neither leaf nor word
            // shows the "=" part.
            if (size_t eq = wide.find(u'='); eq != std::u16string::npos) {
                delay = wide.substr(eq + 1);
                wide.resize(eq);
            }
            Item* token = addToken(root, u"text", wide.c_str());
            // The language goes on the token, not on the word, so the word has it only by
            // inheritance.
            if (kind == 'x') item_set_wstring(token, "xml:lang", u"en-US");
            Item* word = addWord(token, wide);
            if (!delay.empty()) item_set_wstring(word, "delay", delay.c_str());
            words.push_back(word);
        } else if (kind == 't') {
            addToken(root, nullptr, wide.c_str());
        } else if (kind == 'p') {
            addToken(root, u"punc", hasValue ? wide.c_str() : nullptr);
        } else if (kind == 'u') {
            addToken(root, u"punct", wide.c_str());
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
    // Presence is asked first, so that an absent delay does not look like an empty one.
    for (Item* word : words) out.push_back(has(word, "delay") ? utf8(feat(word, "delay")) : "-");
    return out;
}

std::string letters(size_t n, char c = 'a') {
    return std::string(n, c);
}

// Each copy ends in a space, so another item can be appended directly, as SecondRunChangesNothing
// does.
std::string repeat(const std::string& item, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += item + " ";
    return out;
}

class Pauses : public StageTest {};

// The rows pin the length rule from both sides: a lone word of 39 letters ends long, one of 40
// short. With words of five letters, short falls on the fifth and tenth. A delay already set
// restarts the count: 30 letters, "x" with short, then 30 more would pass 40 together, yet the
// last word still ends long.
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
        {"type that begins as punc is no mark", "w:casa u:, w:mare", {"-", "long"}},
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
        // A new tree for each row, so no word or delay of an earlier case takes part.
        Tree tree;
        std::vector<Item*> words = buildRow(tree.root(), c.row);

        EXPECT_EQ(IT_Word2Phrase(&processor_, tree.root()), 0);

        EXPECT_EQ(delays(words), c.delays);
    }
}

TEST_F(Pauses, NoWordsNothingWritten) {
    // Marks and breaks, with and without time, but no word that could receive a delay, a time or a
    // break mark.
    buildRow(root(), "p:, b:200 t:x p:. b");
    const std::string before = dump(root());

    IT_Word2Phrase(&processor_, root());

    EXPECT_EQ(dump(root()), before);
}

TEST_F(Pauses, BreakTimeIsCopiedWhenPresent) {
    // The second word keeps the time it gets below, as its break has none to copy. The third ends
    // with "2s" because the later of its two breaks overwrites "1s".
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

    // Follows the row: words from w: inherit it-IT from the root, those from x: meet en-US on
    // their token first.
    const bool italian[] = {true, false, true, false};
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(has(words[i], "break"), italian[i]) << i;
        if (italian[i]) {
            EXPECT_EQ(feat(words[i], "break"), u"1");
        }
    }
}

// With no word marked, the root's language decides for all of them; nothing marked is this module's.
TEST_F(Pauses, BreakMarkByTheTreesOwnLanguage) {
    struct Case {
        const char16_t* language;  // of the root; null for none
        bool marked;
    };
    // A root without language counts as a match: the inherited check answers yes when no item on
    // the path has the attribute.
    const Case cases[] = {{u"it-IT", true}, {u"en-US", false}, {nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language != nullptr ? utf8(c.language) : "none");
        Tree tree;
        if (c.language != nullptr) item_set_wstring(tree.root(), "xml:lang", c.language);
        std::vector<Item*> words = buildRow(tree.root(), "w:casa w:mare p:.");

        IT_Word2Phrase(&processor_, tree.root());

        for (Item* word : words) EXPECT_EQ(has(word, "break"), c.marked);
    }
}

TEST_F(Pauses, SecondRunChangesNothing) {
    // Gives the first run work for each rule: marks, a timed break, a twelve-word run of 84
    // letters and a foreign word. The second run then meets delays already set and must neither
    // replace them nor split further.
    buildRow(root(), "w:Il w:3 w:marzo p:, w:ore b:200ms w:dieci p:. " + repeat("w:" + letters(7), 12) +
                         "x:done t:x w:" + letters(50));
    IT_Word2Phrase(&processor_, root());
    const std::string first = dump(root());

    IT_Word2Phrase(&processor_, root());

    EXPECT_EQ(dump(root()), first);
}

}  // namespace
