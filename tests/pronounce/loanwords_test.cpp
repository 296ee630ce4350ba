// Foreign words in no lexicon: what counts as foreign, and each respelling of loanwords.txt on its example.
#include "loanwords.h"

#include <gtest/gtest.h>

#include "transcription_check.h"

namespace {

TEST(Loanwords, WhatLooksForeign) {
    for (const char* w : {"weekend", "shakespeare", "washington", "york", "jazz", "taxi", "thatcher",
                          "hooligans", "martin", "computer", "sport"})
        EXPECT_TRUE(pronounce::looksForeign(w)) << w;
    for (const char* w : {"casa", "chiesa", "ghiro", "gnocchi", "tavola", "a", "zio"})
        EXPECT_FALSE(pronounce::looksForeign(w)) << w;
}

TEST(Loanwords, StressOnTheNextToLastSyllableOpen) {
    const std::pair<std::u16string_view, const char*> cases[] = {
        {u"weekend", "w-i1|k-e-n-d"},     {u"martin", "m-a1-r|t-i-n"},  {u"newman", "n-E1-w|m-a-n"},
        {u"hooligans", "u|l-i1|g-a-n-s"}, {u"speaker", "s-p-i1|k-e-r"},
    };
    const pronounce::Loanwords& table = pronounce::builtinLoanwords();
    for (auto [word, expected] : cases) {
        std::string out;
        ASSERT_TRUE(pronounce::transcribeLoanword(word, table, out));
        EXPECT_EQ(out, expected);
        EXPECT_TRUE(isWellFormed(out));
    }
    std::string out;
    EXPECT_FALSE(pronounce::transcribeLoanword(u"casa", table, out));
}

TEST(Loanwords, EachRespellingChangesItsExample) {
    const pronounce::Loanwords& all = pronounce::builtinLoanwords();
    EXPECT_TRUE(all.rejectedLines.empty()) << "first rejected line " << all.rejectedLines.front();
    ASSERT_GE(all.respellings.size(), 4u);
    for (std::size_t k = 0; k < all.respellings.size(); ++k) {
        const auto& r = all.respellings[k];
        SCOPED_TRACE(r.from + " " + r.example);
        const std::u16string word(r.example.begin(), r.example.end());
        pronounce::Loanwords less = all;
        less.respellings.erase(less.respellings.begin() + static_cast<std::ptrdiff_t>(k));
        std::string with, without;
        ASSERT_TRUE(pronounce::transcribeLoanword(word, all, with));
        pronounce::transcribeLoanword(word, less, without);
        EXPECT_NE(with, without);
    }
    const pronounce::Loanwords bad = pronounce::parseLoanwords("sh\tsci\n# x\nSH\ts\tx\nth\tt\tthatcher\n");
    EXPECT_EQ(bad.respellings.size(), 1u);
    EXPECT_EQ(bad.rejectedLines, (std::vector<uint32_t>{1, 3}));
}

}  // namespace
