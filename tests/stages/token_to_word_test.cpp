// Token to word: which items get words, what the words are named, and where they go.
#include "stage_fixture.h"

namespace {

using Names = std::vector<std::string>;

// One row of the type table. The token is built from the type, text and tagged flag, and the word
// list gives the names expected after the daughters it already had. An empty list means no word at
// all, while a list holding one empty string means one word whose name is empty, as for a text
// token without a leaf.
struct TokenCase {
    const char* label;
    const char16_t* type;  // nullptr: no "type"
    const char16_t* text;  // nullptr: no first daughter
    bool taggedDaughter;   // the first daughter carries a "tag" (and the text)
    Names words;
};

class TokenPass : public StageTest {};

TEST_F(TokenPass, MakesWordsByType) {
    const TokenCase cases[] = {
        {"digit run", u"digit", u"2024", false, {"due", "zero", "due", "quattro"}},
        {"every digit",
         u"digit",
         u"0123456789",
         false,
         {"zero", "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove"}},
        {"digit with other characters", u"digit", u"1x/9", false, {"uno", "nove"}},
        {"digit with empty text", u"digit", u"", false, {}},
        {"digit without text leaf", u"digit", nullptr, false, {}},
        {"text", u"text", u"casa", false, {"casa"}},
        {"text under a tagged daughter", u"text", u"casa", true, {"casa"}},
        {"text without text leaf", u"text", nullptr, false, {""}},
        {"punc", u"punc", u",", false, {}},
        {"another type", u"symbol", u"&", false, {}},
        // Only the whole type counts: a part or an extension of a known one is another type.
        {"part of text", u"tex", u"casa", false, {}},
        {"text and more", u"texts", u"casa", false, {}},
        {"digit and more", u"digits", u"42", false, {}},
        {"empty type", u"", u"casa", false, {}},
        {"no type, text leaf", nullptr, u"ciao", false, {"ciao"}},
        {"no type, tagged daughter", nullptr, u"ciao", true, {}},
        {"no type, no daughter", nullptr, nullptr, false, {}},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.label);
        Tree tree;
        // Built without its text so that the leaf made below stays at hand and can be given a
        // "tag" where the case asks for one.
        Item* token = addToken(tree.root(), c.type, nullptr);
        if (c.text != nullptr) {
            Item* first = addLeaf(token, c.text);
            if (c.taggedDaughter) item_set_wstring(first, "tag", u"other");
        }
        // Words must follow the daughters that were there already. For "2024" this is 1, the leaf,
        // so five daughters are expected afterwards and the last four are the words.
        const size_t before = daughters(token).size();

        EXPECT_EQ(IT_Token2Word(&processor_, tree.root()), 0);

        std::vector<Item*> all = daughters(token);
        // An assertion rather than an expectation, because the range taken next starts at the old
        // count and would be invalid if the token had fewer daughters than before.
        ASSERT_EQ(all.size(), before + c.words.size());
        std::vector<Item*> made(all.begin() + static_cast<long>(before), all.end());
        EXPECT_EQ(names(made), c.words);
        for (Item* word : made) {
            // Exactly "tag" then "name".
            ASSERT_EQ(item_feat_count(word), 2);
            EXPECT_STREQ(item_feat_name_at(word, 0), "tag");
            EXPECT_EQ(feat(word, "tag"), u16(WordTagName()));
            EXPECT_STREQ(item_feat_name_at(word, 1), "name");
        }
    }
}

// The sentence's tokens come before the later token directly below the root. Digits expand in
// place, so "3" lands between "Il" and "marzo", "10" gives two words at the end, and the comma
// gives none.
TEST_F(TokenPass, WordsOfTheWholeTreeInWalkOrder) {
    Item* sentence = addTagged(root(), u"sentence");
    addToken(sentence, u"text", u"Il");
    addToken(sentence, u"digit", u"3");
    addToken(sentence, u"text", u"marzo");
    addToken(sentence, u"punc", u",");
    addToken(root(), u"digit", u"10");

    IT_Token2Word(&processor_, root());

    EXPECT_EQ(names(below(root(), WordTagName())), (Names{"Il", "tre", "marzo", "uno", "zero"}));
}

// Covers a text token, a digit token, a token that already has a word, a sub item and a phoneme
// item. Words found from the first run must stop the second from making more, which equal dumps of
// the tree show.
TEST_F(TokenPass, SecondRunAddsNothing) {
    addToken(root(), u"text", u"casa");
    addToken(root(), u"digit", u"42");
    Item* done = addToken(root(), u"text", u"fatto");
    addWord(done, u"già");
    addItem(root(), {{"tag", SubTagName()}, {"alias", u"via Roma"}});
    Item* phoneme = addTagged(root(), PhonemeTagName());
    addLeaf(phoneme, u"ciao");

    IT_Token2Word(&processor_, root());
    const std::string first = dump(root());
    // The empty string here is the text leaf, which has "text" but no "name". It does not stand
    // for a word with an empty name.
    EXPECT_EQ(names(daughters(done)), (Names{"", "già"})) << "a token with a word keeps only it";
    IT_Token2Word(&processor_, root());

    EXPECT_EQ(dump(root()), first);
    // One word for "casa", two for the digits of 42, the one added by hand, two from the alias and
    // one from the phoneme item: seven in all.
    EXPECT_EQ(below(root(), WordTagName()).size(), 1u + 2u + 1u + 2u + 1u);
}

// The English item holds one candidate for each way words are made: text, digits, an alias and a
// phoneme leaf. None may produce a word, except the token that carries its own Italian mark.
TEST_F(TokenPass, ItemsOfAnotherLanguageGetNoWords) {
    item_set_wstring(root(), "xml:lang", u"it-IT");
    Item* english = addItem(root(), {{"tag", u"voice"}, {"xml:lang", u"en-US"}});
    addToken(english, u"text", u"house");
    addToken(english, u"digit", u"7");
    addItem(english, {{"tag", SubTagName()}, {"alias", u"street"}});
    addLeaf(addTagged(english, PhonemeTagName()), u"hello");
    Item* italian = addToken(root(), u"text", u"casa");
    Item* own = addToken(english, u"text", u"ora");
    item_set_wstring(own, "xml:lang", u"it-IT");

    IT_Token2Word(&processor_, root());

    // "ora" comes first although its token was added last, since the English item stands before
    // the "casa" token in the tree.
    EXPECT_EQ(names(below(root(), WordTagName())), (Names{"ora", "casa"}));
    EXPECT_EQ(below(italian, WordTagName()).size(), 1u);
}

// With no token marked, the root's language decides for all of them.
TEST_F(TokenPass, TheTreesOwnLanguageDecidesForAllItsTokens) {
    struct Case {
        const char16_t* language;  // of the root; null for none
        Names words;
    };
    const Case cases[] = {{u"it-IT", {"casa", "sette"}}, {u"en-US", {}}, {nullptr, {"casa", "sette"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language != nullptr ? utf8(c.language) : "none");
        Tree tree;
        if (c.language != nullptr) item_set_wstring(tree.root(), "xml:lang", c.language);
        // This token inherits through an item that has no language of its own, the next one
        // directly from the root. Both must come to the same answer.
        addToken(addItem(tree.root(), {{"tag", u"voice"}}), u"text", u"casa");
        addToken(tree.root(), u"digit", u"7");

        IT_Token2Word(&processor_, tree.root());

        EXPECT_EQ(names(below(tree.root(), WordTagName())), c.words);
    }
}

// Siblings share their parent's language unless they carry their own, before or after the others.
TEST_F(TokenPass, SiblingsTakeTheirOwnLanguageOrTheirParents) {
    item_set_wstring(root(), "xml:lang", u"it-IT");
    // A null parent stands for the English item, and a null language for a token that inherits.
    // Marked and unmarked siblings alternate, so a language carried over from the previous sibling
    // would show up as a missing or an extra word.
    const struct {
        Item* parent;
        const char16_t* text;
        const char16_t* lang;
    } tokens[] = {{root(), u"one", u"en-US"},    {root(), u"due", nullptr},   {root(), u"three", u"en-US"},
                  {root(), u"quattro", nullptr}, {nullptr, u"five", nullptr}, {nullptr, u"sei", u"it-IT"},
                  {nullptr, u"seven", nullptr},  {root(), u"otto", nullptr}};
    Item* english = nullptr;
    for (const auto& t : tokens) {
        Item* parent = t.parent;
        if (parent == nullptr) {
            // Made when the first null parent is met and shared by the later ones. It therefore
            // sits after "quattro" and before "otto" among the root's daughters, which is the
            // order the expected names follow.
            if (english == nullptr) english = addItem(root(), {{"tag", u"voice"}, {"xml:lang", u"en-US"}});
            parent = english;
        }
        Item* token = addToken(parent, u"text", t.text);
        if (t.lang != nullptr) item_set_wstring(token, "xml:lang", t.lang);
    }

    EXPECT_EQ(IT_Token2Word(&processor_, root()), 0);

    EXPECT_EQ(names(below(root(), WordTagName())), (Names{"due", "quattro", "sei", "otto"}));
}

class AliasPass : public StageTest {
  protected:
    // With a null alias the feature is absent, which is a different case from an alias that is
    // present but empty.
    Item* addSub(Item* owner, const char16_t* alias) {
        Item* sub = addTagged(owner, SubTagName());
        if (alias != nullptr) item_set_wstring(sub, "alias", alias);
        return sub;
    }
};

TEST_F(AliasPass, LetterRunsBecomeWordsOfTheSubItem) {
    const struct {
        const char16_t* alias;
        Names words;
    } cases[] = {
        {u"via 20 settembre", {"via", "settembre"}},
        {u"dell'anno", {"dell'anno"}},
        {u"  ciao,mondo!\n", {"ciao", "mondo"}},
        {u"\u20AC5 al kg", {"al", "kg"}},
        {u"\u00F1and\u00F9", {"and\u00F9"}},
        {u"42", {}},
        {u"", {}},
        {nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias == nullptr ? "no alias" : utf8(c.alias));
        Tree tree;
        Item* sub = addSub(tree.root(), c.alias);

        IT_Token2Word(&processor_, tree.root());

        std::vector<Item*> words = daughters(sub);
        EXPECT_EQ(names(words), c.words);
        for (Item* word : words) EXPECT_EQ(feat(word, "tag"), u16(WordTagName()));
    }
}

// The alias is used only when nothing below the sub item yields a word. The digit token gives
// "due" and "zero", so "venti" is dropped; the punctuation token gives nothing, so "punto" is
// spoken and hangs from the sub item, not from the token.
TEST_F(AliasPass, ContentWithWordsWinsOverTheAlias) {
    Item* spoken = addSub(root(), u"venti");
    addToken(spoken, u"digit", u"20");
    Item* silent = addSub(root(), u"punto");
    Item* mark = addToken(silent, u"punc", u".");

    IT_Token2Word(&processor_, root());

    EXPECT_EQ(names(below(spoken, WordTagName())), (Names{"due", "zero"}));
    EXPECT_EQ(names(below(mark, WordTagName())), Names{});
    EXPECT_EQ(names(below(silent, WordTagName())), Names{"punto"}) << "a punctuation token makes no word";
}

TEST_F(AliasPass, LongRunsAreWholeWords) {
    for (size_t length : {size_t{1023}, size_t{1024}, size_t{1025}, size_t{5000}, size_t{100000}}) {
        SCOPED_TRACE(length);
        Tree tree;
        std::u16string run(length, u'a');
        // A different last letter makes a run that lost its end, or was filled up wrongly, compare
        // unequal.
        run[length - 1] = u'z';
        // Short words alternate with long runs, so a long run is also read after an earlier one.
        // The second is cut to 1500 letters, or is the whole run where that is shorter, as at
        // 1023.
        std::u16string alias = u"tra " + run + u" fine " + run.substr(0, 1500);
        Item* sub = addSub(tree.root(), alias.c_str());

        IT_Token2Word(&processor_, tree.root());

        std::vector<Item*> words = daughters(sub);
        ASSERT_EQ(words.size(), 4u);
        EXPECT_EQ(feat(words[0], "name"), u"tra");
        EXPECT_EQ(feat(words[1], "name"), run);
        EXPECT_EQ(feat(words[2], "name"), u"fine");
        EXPECT_EQ(feat(words[3], "name"), run.substr(0, 1500));
    }
}

TEST_F(AliasPass, RunWithoutMemoryIsPassedOverAndTheRestSpoken) {
    std::u16string alias = std::u16string(3000, u'b') + u" poi";
    // Armed only after the tree is built, since making the items could use up the failure. It hits
    // a single allocation, so the word for "poi" can still be made.
    Item* sub = addSub(root(), alias.c_str());
    // The first allocation of the stage is the buffer for the long run.
    utils_fault_arm(UTILS_FAULT_ALLOC, 0, 0);

    EXPECT_EQ(IT_Token2Word(&processor_, root()), UTILS_NO_MEMORY);

    EXPECT_TRUE(utils_fault_fired(UTILS_FAULT_ALLOC));
    EXPECT_EQ(names(daughters(sub)), Names{"poi"});
}

// A tokenizer that reports more than is left, or nothing, must not move the scan past the terminator.
int32_t overReporting(LangProcessor*, const char16_t*, TokenType* type) {
    *type = TOKEN_WORD;
    // 1048576 characters, far more than the seven of the alias used below. The word is expected to
    // end at the alias's terminator, giving "abc def" whole.
    return 1 << 20;
}
int32_t reportingNothing(LangProcessor*, const char16_t*, TokenType* type) {
    *type = TOKEN_WORD;
    // A scan that advanced by this length would never move on, so the test also shows that the
    // stage ends.
    return 0;
}
int32_t reportingNegative(LangProcessor*, const char16_t*, TokenType* type) {
    *type = TOKEN_WORD;
    // Taken as a step, this would move the scan back before the start of the alias.
    return -5;
}

TEST_F(AliasPass, ScanStaysInsideTheAliasWhateverTheTokenizerSays) {
    const struct {
        const char* label;
        GetTokenFn getToken;
        Names words;
    } cases[] = {
        {"over-reporting", overReporting, {"abc def"}},
        {"zero", reportingNothing, {}},
        {"negative", reportingNegative, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Tree tree;
        Item* sub = addSub(tree.root(), u"abc def");
        // A copy, so the replaced tokenizer does not reach the next case or the fixture's own
        // record.
        LangProcessor processor = processor_;
        processor.getToken = c.getToken;

        IT_Token2Word(&processor, tree.root());

        EXPECT_EQ(names(daughters(sub)), c.words);
    }
}

class PhonemePass : public StageTest {};

// Four phoneme items: one with a plain text leaf, one that already has a word, one without
// daughters, and one whose daughter has a "tag". Only the first gets a word.
TEST_F(PhonemePass, TextLeafBecomesTheLastDaughter) {
    Item* phoneme = addItem(root(), {{"tag", PhonemeTagName()}, {"ph", u"tS a1 o"}});
    addLeaf(phoneme, u"ciao");
    Item* spoken = addTagged(root(), PhonemeTagName());
    addLeaf(spoken, u"ecco");
    addWord(spoken, u"eccolo");
    Item* noLeaf = addTagged(root(), PhonemeTagName());
    Item* tagged = addTagged(root(), PhonemeTagName());
    addItem(tagged, {{"tag", u"other"}, {"text", u"no"}});

    IT_Token2Word(&processor_, root());

    std::vector<Item*> words = daughters(phoneme);
    // The leaf stays as the first daughter and the word is appended behind it.
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(feat(words[1], "tag"), u16(WordTagName()));
    EXPECT_EQ(feat(words[1], "name"), u"ciao");
    EXPECT_EQ(names(below(spoken, WordTagName())), Names{"eccolo"});
    EXPECT_TRUE(daughters(noLeaf).empty());
    // The "text" of a tagged daughter is not used here, unlike in a token of type "text", where it
    // does name the word.
    EXPECT_EQ(daughters(tagged).size(), 1u);
}

TEST_F(PhonemePass, RunsAfterTheAliasPass) {
    // The sub item has no word below it while its alias is read, so both get words.
    Item* sub = addItem(root(), {{"tag", SubTagName()}, {"alias", u"saluto"}});
    // Placed inside the sub item on purpose. If its word were made first, it would count as spoken
    // content of the sub item and "saluto" would be left out.
    Item* phoneme = addTagged(sub, PhonemeTagName());
    addLeaf(phoneme, u"ciao");

    IT_Token2Word(&processor_, root());

    // Tree order, not the order of making: the phoneme item was already a daughter of the sub
    // item, so its "ciao" precedes the alias word appended after it.
    EXPECT_EQ(names(below(sub, WordTagName())), (Names{"ciao", "saluto"}));
}

}  // namespace
