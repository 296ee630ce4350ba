// One text on its whole road through the public ABI: scanning, converters, the three stages.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "module_host.h"

namespace {

class Road : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before create, so that the Lang itself is part of what must be freed by TearDown.
        startBlocks = utils_live_blocks();
        // The keys are the words as spoken, with "tre", "uno" and "zero" for the digits. In a
        // value, a bar parts syllables, a hyphen parts phones, and the 1 marks the stressed vowel,
        // as the checks on "marzo" show.
        host.lexicon = {{u"Il", "i1-l"},      {u"tre", "t-r-e1"}, {u"marzo", "m-a1-r|ts-o"},
                        {u"ore", "o1|r-e"},   {u"uno", "u1|n-o"}, {u"zero", "dz-E1|r-o"}};
        lang = module().create(&host.record, nullptr, nullptr);
        ASSERT_NE(lang, nullptr);
        ASSERT_EQ(lang->processorCount, 1);
        processor = lang->processors[0];
    }
    void TearDown() override {
        EXPECT_EQ(lang->destroy(lang), 0);
        EXPECT_EQ(utils_live_blocks(), startBlocks);
    }

    TestHost host;
    Lang* lang = nullptr;
    LangProcessor* processor = nullptr;
    size_t startBlocks = 0;
};

TEST_F(Road, TheTextFromScanToPauses) {
    const std::u16string text = u"Il 3 marzo, ore 10.";
    // All 19 characters of the text are accepted, so nothing is cut off before scanning.
    ASSERT_EQ(processor->getLegalLen(processor, text.c_str()), 19);

    // Cut it into tokens and build the tree the way a host does.
    Item* root = utt_create();
    item_set_wstring(root, "xml:lang", u"it-IT");
    std::vector<std::pair<TokenType, std::u16string>> tokens;
    for (size_t at = 0; at < text.size();) {
        TokenType type;
        int32_t n = processor->getToken(processor, text.c_str() + at, &type);
        // Stops the test on a length of zero, which would otherwise repeat this loop forever.
        ASSERT_GT(n, 0);
        std::u16string piece = text.substr(at, n);
        tokens.emplace_back(type, piece);
        // Spaces are recorded in the token list but get no item in the tree, which matters for
        // finding "marzo" by position below.
        if (type == TOKEN_WORD) addToken(root, u"text", piece);
        if (type == TOKEN_DIGITS) addToken(root, u"digit", piece);
        if (type == TOKEN_PUNCT) addToken(root, u"punc", piece);
        at += n;
    }
    ASSERT_EQ(tokens.size(), 11u);
    const std::vector<TokenType> types = {TOKEN_WORD,  TOKEN_SPACE, TOKEN_DIGITS, TOKEN_SPACE,
                                          TOKEN_WORD,  TOKEN_PUNCT, TOKEN_SPACE,  TOKEN_WORD,
                                          TOKEN_SPACE, TOKEN_DIGITS, TOKEN_PUNCT};
    for (size_t i = 0; i < types.size(); ++i) EXPECT_EQ(tokens[i].first, types[i]) << i;

    // The registry speaks the number as the host's rules would ask.
    CStr* spoken = CStrCreate(256);
    // Read as a number, "10" is "dieci". The tree gives it the type "digit" instead, so the word
    // stage below speaks it digit by digit as "uno" and "zero".
    EXPECT_EQ(HConverter_run(lang->converter, "xn", "10", spoken), 0);
    EXPECT_STREQ(CStrStr(spoken), "dieci");
    CStrDestroy(spoken);

    // Has to come first: the later stages work on the word items that this one adds below the
    // tokens.
    EXPECT_EQ(processor->token2Word(processor, root), 0);
    std::vector<std::u16string> names;
    for (Item* w = utt_walk_next_tag(root, root, 1, WordTagName()); w != nullptr;
         w = utt_walk_next_tag(w, root, 1, WordTagName()))
        names.push_back(feature(w, "name"));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Il", u"tre", u"marzo", u"ore", u"uno", u"zero"}));

    EXPECT_EQ(processor->word2Phone(processor, root), 0);
    // The third daughter of the root: "Il", "3" and "marzo", with no items for the spaces between
    // them.
    Item* marzoToken = item_next(item_next(item_daughter(root)));
    std::vector<Item*> marzo = daughtersTagged(marzoToken, WordTagName());
    ASSERT_EQ(marzo.size(), 1u);
    std::vector<Item*> syllables = daughtersTagged(marzo[0], SyllableTagName());
    ASSERT_EQ(syllables.size(), 2u);
    // The stress mark of "a1" becomes tone 1 on its whole syllable; the syllable without a mark
    // gets 0.
    EXPECT_EQ(feature(syllables[0], "tone"), u"1");
    EXPECT_EQ(feature(syllables[1], "tone"), u"0");
    std::vector<std::u16string> first, second;
    for (Item* p : daughtersTagged(syllables[0], PhoneTagName())) first.push_back(feature(p, "name"));
    for (Item* p : daughtersTagged(syllables[1], PhoneTagName())) second.push_back(feature(p, "name"));
    // From "m-a1-r|ts-o" the r that closes the first syllable gains the combining sign U+031A, and
    // "ts" becomes the single character U+02A6.
    EXPECT_EQ(first, (std::vector<std::u16string>{u"m", u"a", u"r\u031A"}));
    EXPECT_EQ(second, (std::vector<std::u16string>{u"\u02A6", u"o"}));
    EXPECT_EQ(host.lookups, 12);  // length first, then the text, for each of six words

    EXPECT_EQ(processor->word2Phrase(processor, root), 0);
    std::vector<std::u16string> delays, breaks;
    for (Item* w = utt_walk_next_tag(root, root, 1, WordTagName()); w != nullptr;
         w = utt_walk_next_tag(w, root, 1, WordTagName())) {
        delays.push_back(feature(w, "delay"));
        breaks.push_back(feature(w, "break"));
    }
    // The long delays fall on "marzo", before the comma, and on "zero", before the full stop. The
    // other words carry no delay feature at all.
    EXPECT_EQ(delays, (std::vector<std::u16string>{u"<absent>", u"<absent>", u"long", u"<absent>", u"<absent>",
                                                   u"long"}));
    EXPECT_EQ(breaks, std::vector<std::u16string>(6, u"1"));
    // The tree belongs to the test and has to go before TearDown compares the live blocks.
    utt_free(root);
}

}  // namespace
