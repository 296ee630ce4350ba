// Foreign words in no lexicon: what counts as foreign, and each respelling of loanwords.txt on its example.
#include "pronounce/loanwords.h"

#include <gtest/gtest.h>

#include "pronounce/learned_rules.h"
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
        {u"weekend", "w-i1|k-e-n-d"},
        {u"martin", "m-a1-r|t-i-n"},
        {u"newman", "n-E1-w|m-a-n"},
        {u"hooligans", "u|l-i1|g-a-n-s"},
        {u"speaker", "s-p-i1|k-e-r"},
        // An i or u before another vowel is a glide, the stress on that vowel; u before i only after q, g.
        {u"nielsen", "n-j-E1-l|s-e-n"},
        {u"quentin", "k-w-E1-n|t-i-n"},
        {u"quantum", "k-w-a1-n|t-u-m"},
        {u"guinness", "g-w-i1-n|n-e-s"},
        {u"muy", "m-u1-j"},
        // A j that begins a word is English, one inside a word a glide.
        {u"jolly", "dZ-O1-l|l-i"},
        {u"sarajevo", "s-a|r-a|j-E1|v-o"},
    };
    const pronounce::Loanwords& table = pronounce::builtinLoanwords();
    for (auto [word, expected] : cases) {
        std::string out;
        ASSERT_TRUE(pronounce::transcribeLoanword(word, table, out, pronounce::defaultLearnedTables()));
        EXPECT_EQ(out, expected);
        EXPECT_TRUE(isWellFormed(out));
    }
    std::string out;
    EXPECT_FALSE(pronounce::transcribeLoanword(u"casa", table, out, pronounce::defaultLearnedTables()));
}

TEST(Loanwords, AListedEndingMarksAWordForeignAndCarriesTheStress) {
    const std::pair<std::u16string_view, const char*> cases[] = {
        {u"rousseau", "r-u-s|s-O1"},  // spelled like an Italian word but for its ending
        {u"voltaire", "v-o-l|t-E1-r"},
        {u"gautier", "g-a-w|t-j-E1"},
        {u"bourgeois", "b-u-r|dZ-e|w-a1"},
        {u"renoir", "r-e|n-w-a1-r"},
        {u"station", "s-t-E1-j-S|S-o-n"},
        {u"amplification", "a-m|p-l-i|f-i|k-E1-j-S|S-o-n"},  // c and g stay hard before the new e
    };
    const pronounce::Loanwords& table = pronounce::builtinLoanwords();
    for (auto [word, expected] : cases) {
        std::string out;
        ASSERT_TRUE(pronounce::transcribeLoanword(word, table, out, pronounce::defaultLearnedTables()));
        EXPECT_EQ(out, expected);
    }
    // Only at the end: fierezza stays Italian.
    std::string out;
    EXPECT_FALSE(pronounce::transcribeLoanword(u"fierezza", table, out, pronounce::defaultLearnedTables()));
    const pronounce::Loanwords marks =
        pronounce::parseLoanwords("eau#\to'\tx\naire#\ter'\tx\nab\ta'b\tx\nier#\tie'\tx\n");
    ASSERT_EQ(marks.respellings.size(), 2u);
    // The mark after a consonant, and on no ending.
    EXPECT_EQ(marks.rejectedLines, (std::vector<uint32_t>{2, 3}));
    const auto& ier = marks.respellings[1];
    EXPECT_EQ(ier.from, "ier");
    EXPECT_TRUE(ier.atEnd);
    EXPECT_EQ(ier.to, "ie");
    EXPECT_EQ(ier.stressed, 2u);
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
        less.index();
        std::string with, without;
        ASSERT_TRUE(pronounce::transcribeLoanword(word, all, with, pronounce::defaultLearnedTables()));
        pronounce::transcribeLoanword(word, less, without, pronounce::defaultLearnedTables());
        EXPECT_NE(with, without);
    }
    const pronounce::Loanwords bad = pronounce::parseLoanwords("sh\tsci\n# x\nSH\ts\tx\nth\tt\tthatcher\n");
    EXPECT_EQ(bad.respellings.size(), 1u);
    EXPECT_EQ(bad.rejectedLines, (std::vector<uint32_t>{1, 3}));
}

}  // namespace
