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
        startBlocks = utils_live_blocks();
        host.lexicon = {{u"Il", "i1-l"},    {u"tre", "t-r-e1"}, {u"marzo", "m-a1-r|ts-o"},
                        {u"ore", "o1|r-e"}, {u"uno", "u1|n-o"}, {u"zero", "dz-E1|r-o"}};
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
    ASSERT_EQ(processor->getLegalLen(processor, text.c_str()), 19);

    // Cut it into tokens and build the tree the way a host does.
    Item* root = utt_create();
    item_set_wstring(root, "xml:lang", u"it-IT");
    std::vector<std::pair<TokenType, std::u16string>> tokens;
    for (size_t at = 0; at < text.size();) {
        TokenType type;
        int32_t n = processor->getToken(processor, text.c_str() + at, &type);
        ASSERT_GT(n, 0);
        std::u16string piece = text.substr(at, n);
        tokens.emplace_back(type, piece);
        if (type == TOKEN_WORD) addToken(root, u"text", piece);
        if (type == TOKEN_DIGITS) addToken(root, u"digit", piece);
        if (type == TOKEN_PUNCT) addToken(root, u"punc", piece);
        at += n;
    }
    ASSERT_EQ(tokens.size(), 11u);
    const std::vector<TokenType> types = {TOKEN_WORD,  TOKEN_SPACE,  TOKEN_DIGITS, TOKEN_SPACE,
                                          TOKEN_WORD,  TOKEN_PUNCT,  TOKEN_SPACE,  TOKEN_WORD,
                                          TOKEN_SPACE, TOKEN_DIGITS, TOKEN_PUNCT};
    for (size_t i = 0; i < types.size(); ++i) EXPECT_EQ(tokens[i].first, types[i]) << i;

    // The registry speaks the number as the host's rules would ask.
    CStr* spoken = CStrCreate(256);
    EXPECT_EQ(HConverter_run(lang->converter, "xn", "10", spoken), 0);
    EXPECT_STREQ(CStrStr(spoken), "dieci");
    CStrDestroy(spoken);

    EXPECT_EQ(processor->token2Word(processor, root), 0);
    std::vector<std::u16string> names;
    for (Item* w = utt_walk_next_tag(root, root, 1, WordTagName()); w != nullptr;
         w = utt_walk_next_tag(w, root, 1, WordTagName()))
        names.push_back(feature(w, "name"));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Il", u"tre", u"marzo", u"ore", u"uno", u"zero"}));

    EXPECT_EQ(processor->word2Phone(processor, root), 0);
    Item* marzoToken = item_next(item_next(item_daughter(root)));
    std::vector<Item*> marzo = daughtersTagged(marzoToken, WordTagName());
    ASSERT_EQ(marzo.size(), 1u);
    std::vector<Item*> syllables = daughtersTagged(marzo[0], SyllableTagName());
    ASSERT_EQ(syllables.size(), 2u);
    EXPECT_EQ(feature(syllables[0], "tone"), u"1");
    EXPECT_EQ(feature(syllables[1], "tone"), u"0");
    std::vector<std::u16string> first, second;
    for (Item* p : daughtersTagged(syllables[0], PhoneTagName())) first.push_back(feature(p, "name"));
    for (Item* p : daughtersTagged(syllables[1], PhoneTagName())) second.push_back(feature(p, "name"));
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
    EXPECT_EQ(delays, (std::vector<std::u16string>{u"<absent>", u"<absent>", u"long", u"<absent>",
                                                   u"<absent>", u"long"}));
    EXPECT_EQ(breaks, std::vector<std::u16string>(6, u"1"));
    utt_free(root);
}

// A record is plain data: a host may copy it (here onto the stack, with nothing after it) and call the
// slots with the copy. The module then reads the copy only, and cuts a sub item's alias through the copy's
// own getToken slot, which this host has wrapped.
struct CopiedRecord {
    LangProcessor record;
    std::vector<std::pair<const LangProcessor*, std::u16string>> cuts;
    GetTokenFn original = nullptr;
};
CopiedRecord* g_copied = nullptr;

int32_t countingGetToken(LangProcessor* processor, const char16_t* text, TokenType* type) {
    g_copied->cuts.emplace_back(processor, text);
    return g_copied->original(processor, text, type);
}

TEST_F(Road, StagesWorkOnACopyOfTheRecordAndCutThroughItsSlot) {
    CopiedRecord copied;
    copied.record = *processor;
    copied.original = processor->getToken;
    copied.record.getToken = countingGetToken;
    g_copied = &copied;
    LangProcessor* copy = &copied.record;

    Item* root = utt_create();
    item_set_wstring(root, "xml:lang", u"it-IT");
    addToken(root, u"text", u"Il");
    Item* sub = addItem(root, SubTagName(), {{"alias", u"via 20 settembre"}});
    addToken(root, u"punc", u".");
    EXPECT_EQ(copy->token2Word(copy, root), 0);
    std::vector<std::u16string> words;
    for (Item* w : daughtersTagged(sub, WordTagName())) words.push_back(feature(w, "name"));
    EXPECT_EQ(words, (std::vector<std::u16string>{u"via", u"settembre"}));
    ASSERT_FALSE(copied.cuts.empty());
    for (const auto& cut : copied.cuts) EXPECT_EQ(cut.first, copy);
    EXPECT_EQ(copied.cuts.front().second, u"via 20 settembre");
    EXPECT_EQ(copied.cuts.back().second, u"settembre");

    EXPECT_EQ(copy->word2Phone(copy, root), 0);
    EXPECT_EQ(host.lookups, 4);  // the length of Il, via and settembre, then the text of Il, the one it knows
    EXPECT_EQ(copy->word2Phrase(copy, root), 0);
    EXPECT_EQ(feature(item_daughter(sub), "break"), u"1");
    EXPECT_EQ(feature(daughtersTagged(sub, WordTagName()).back(), "delay"), u"long");
    g_copied = nullptr;
    utt_free(root);
}

}  // namespace
