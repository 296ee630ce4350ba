// The answers a pronouncer keeps by word.
#include "pronounce/lookup_memo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pronounce::LookupMemo;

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

}  // namespace
