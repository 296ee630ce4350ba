// The answers a pronouncer keeps by word, and the host by the word as the module spells it.
#include "pronounce/lookup_memo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using pronounce::LookupMemo;
using pronounce::WordMemo;

bool find(const LookupMemo& memo, const std::string& key, LookupMemo::Answer& answer) {
    return memo.find(key, LookupMemo::hash(key), answer);
}

void keep(LookupMemo& memo, const std::string& key, bool found, const std::string& text) {
    memo.keep(key, LookupMemo::hash(key), found, text);
}

TEST(LookupMemo, GivesBackEveryAnswerKeptAcrossItsGrowth) {
    // Thousands of keys (the table doubles several times), prefixes of one another, answers found and not,
    // texts empty and not.
    LookupMemo memo;
    LookupMemo::Answer answer;
    EXPECT_FALSE(find(memo, "casa", answer));
    for (int i = 0; i < 5000; ++i) {
        const std::string key = "w" + std::to_string(i);
        keep(memo, key, i % 3 != 0, i % 5 == 0 ? "" : "t" + std::to_string(i));
    }
    keep(memo, "", false, "none");
    EXPECT_EQ(memo.size(), 5001u);
    for (int i = 0; i < 5000; ++i) {
        const std::string key = "w" + std::to_string(i);
        ASSERT_TRUE(find(memo, key, answer)) << key;
        EXPECT_EQ(answer.found, i % 3 != 0) << key;
        EXPECT_EQ(answer.text, i % 5 == 0 ? "" : "t" + std::to_string(i)) << key;
    }
    ASSERT_TRUE(find(memo, "", answer));
    EXPECT_EQ(answer.text, "none");
    for (const std::string absent : {"w", "w5000", "w12a", "casa"})
        EXPECT_FALSE(find(memo, absent, answer)) << absent;
}

TEST(LookupMemo, StartsAfreshPastItsBoundAndWhenCleared) {
    LookupMemo memo;
    LookupMemo::Answer answer;
    for (std::size_t i = 0; i < LookupMemo::kMaxWords; ++i) keep(memo, "w" + std::to_string(i), true, "x");
    EXPECT_EQ(memo.size(), LookupMemo::kMaxWords);
    keep(memo, "last", true, "y");
    EXPECT_EQ(memo.size(), 1u);
    EXPECT_FALSE(find(memo, "w0", answer));
    ASSERT_TRUE(find(memo, "last", answer));
    EXPECT_EQ(answer.text, "y");
    memo.clear();
    EXPECT_FALSE(find(memo, "last", answer));
    keep(memo, "again", false, "");
    EXPECT_TRUE(find(memo, "again", answer));
}

// The host's memo: UTF-16 keys (0 units and odd ones among them), the bit kept beside each answer, and a
// key ended by a 0 unit matched against an entry without reading past its end.
TEST(LookupMemo, KeepsWordsOfUnitsAndMatchesTerminatedOnes) {
    WordMemo memo;
    const struct {
        std::u16string key;
        bool found, note;
        std::string text;
    } kept[] = {
        {u"casa", true, false, "k-a1|z-a"}, {u"cas", false, false, ""},
        {u"casale", true, true, "x"},       {std::u16string(u"ca\0sa", 5), true, false, "zero"},
        {u"ca", true, false, "k-a1"},       {u"\xD800\xFFFF", true, true, "odd"},
        {u"", true, false, "empty"},
    };
    std::vector<WordMemo::Entry> entries;
    for (const auto& k : kept) {
        entries.push_back(memo.keep(k.key, WordMemo::hash(k.key), k.found, k.text, k.note));
        ASSERT_NE(entries.back(), 0u);
    }
    for (std::size_t i = 0; i < std::size(kept); ++i) {
        const auto& k = kept[i];
        SCOPED_TRACE(i);
        std::size_t length = 0;
        EXPECT_EQ(WordMemo::hashTerminated(std::u16string(k.key).c_str(), length),
                  WordMemo::hash(std::u16string_view(k.key.c_str())));
        EXPECT_EQ(memo.findEntry(k.key, WordMemo::hash(k.key)), entries[i]);
        const WordMemo::Answer a = memo.answerAt(entries[i]);
        EXPECT_EQ(a.found, k.found);
        EXPECT_EQ(a.note, k.note);
        EXPECT_EQ(a.text, k.text);
    }
    // Against "casa": itself, a prefix, a longer word, another of the same length.
    const struct {
        const char16_t* asked;
        bool holds;
    } terminated[] = {{u"casa", true}, {u"cas", false}, {u"casal", false}, {u"cosa", false}, {u"", false}};
    for (const auto& t : terminated) {
        std::size_t length = 99;
        EXPECT_EQ(memo.holdsTerminated(entries[0], t.asked, length), t.holds);
        if (t.holds) {
            EXPECT_EQ(length, 4u);
        }
    }
    // The key with a 0 unit is never a terminated word's, not even its first part's.
    std::size_t length = 0;
    EXPECT_FALSE(memo.holdsTerminated(entries[3], u"ca", length));
    EXPECT_TRUE(memo.holdsTerminated(entries[4], u"ca", length));
    // Past 65,535 units a key is not kept.
    const std::u16string longest(65535, u'a'), tooLong(65536, u'a');
    EXPECT_NE(memo.keep(longest, WordMemo::hash(longest), true, "a1"), 0u);
    EXPECT_EQ(memo.keep(tooLong, WordMemo::hash(tooLong), true, "a1"), 0u);
    EXPECT_EQ(memo.findEntry(tooLong, WordMemo::hash(tooLong)), 0u);
}

TEST(LookupMemo, StartsAfreshPastItsBytes) {
    LookupMemo memo;
    const std::string text(60000, 't');
    std::size_t most = 0;
    for (int i = 0; i < 400; ++i) {
        keep(memo, "w" + std::to_string(i), true, text);
        most = std::max(most, memo.size());
    }
    EXPECT_LT(most, 400u);
    EXPECT_GT(most, LookupMemo::kMaxBytes / 2 / text.size());
    LookupMemo::Answer answer;
    ASSERT_TRUE(find(memo, "w399", answer));
    EXPECT_EQ(answer.text, text);
}

}  // namespace
