/*
 * Checks getToken, called through the slot of a filled record, by the type and length it reports
 * for the start of a text. A table of cases judges single calls, while a host-like loop cuts whole
 * texts by feeding each returned length back as the step to the next call. The scanner gets no
 * length and must stop at the terminator or at a change of class. Each test fills its own record,
 * so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scan_fixture.h"

namespace {

using Token = std::pair<TokenType, std::u16string>;

// Cuts the whole text as a host does: call, advance, call again.
std::vector<Token> tokenize(const std::u16string& text) {
    LangProcessor processor = makeProcessor();
    std::vector<Token> tokens;
    size_t at = 0;
    while (at < text.size()) {
        TokenType type = TOKEN_WORD;
        int32_t n = processor.getToken(&processor, text.c_str() + at, &type);
        EXPECT_GT(n, 0) << "stuck at " << at;
        // The EXPECT above only records a failure, so the loop has to leave by itself: a length of
        // 0 would ask about the same position forever, and a negative one would move the position
        // backwards.
        if (n <= 0) break;
        tokens.emplace_back(type, text.substr(at, n));
        at += n;
    }
    return tokens;
}

struct FirstTokenCase {
    std::u16string text;
    TokenType type;
    int32_t length;
};

class FirstToken : public ::testing::TestWithParam<FirstTokenCase> {};

TEST_P(FirstToken, HasTheExpectedTypeAndLength) {
    LangProcessor processor = makeProcessor();
    const FirstTokenCase& c = GetParam();
    // No case expects 99, so a call that leaves the type unwritten fails even where the length is
    // right, as it could be for the empty text.
    TokenType type = static_cast<TokenType>(99);
    EXPECT_EQ(processor.getToken(&processor, c.text.c_str(), &type), c.length);
    EXPECT_EQ(type, c.type);
}

// An apostrophe belongs to a word once a letter has begun it, so "l'acqua" is 7 units and "po'" is
// 3, while the one opening "'70" is a mark of length 1. Marks are taken singly; digits, spaces,
// letters and other characters run on until the class changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstToken,
    ::testing::Values(
        FirstTokenCase{u"123abc", TOKEN_DIGITS, 3}, FirstTokenCase{u"abc", TOKEN_WORD, 3},
        FirstTokenCase{u"...!", TOKEN_PUNCT, 1}, FirstTokenCase{u"\u20AC100", TOKEN_PUNCT, 1},
        FirstTokenCase{u"$5", TOKEN_PUNCT, 1}, FirstTokenCase{u"\u00A3", TOKEN_PUNCT, 1},
        FirstTokenCase{u"   ciao", TOKEN_SPACE, 3}, FirstTokenCase{u"\t\r\n x", TOKEN_SPACE, 4},
        FirstTokenCase{u"l'acqua \u00E8", TOKEN_WORD, 7}, FirstTokenCase{u"perch\u00E9?", TOKEN_WORD, 6},
        FirstTokenCase{u"po'", TOKEN_WORD, 3}, FirstTokenCase{u"x2", TOKEN_WORD, 1},
        FirstTokenCase{u"'70", TOKEN_PUNCT, 1}, FirstTokenCase{u"\u00F1and\u00F9", TOKEN_OTHER, 1},
        FirstTokenCase{u"and\u00F9", TOKEN_WORD, 4}, FirstTokenCase{u"\u2019s", TOKEN_OTHER, 1},
        FirstTokenCase{u"\u2014\u2014\u2014 ", TOKEN_OTHER, 3}, FirstTokenCase{u"", TOKEN_OTHER, 0},
        // An "other" run stops at the apostrophe, a punctuation mark.
        FirstTokenCase{u"\u00F1\u00E7'a", TOKEN_OTHER, 2}, FirstTokenCase{u"\u00A0\u00A01", TOKEN_OTHER, 2},
        FirstTokenCase{u"\u00B0C", TOKEN_OTHER, 1}));

TEST(Tokenizer, CutsTheRoadTextIntoElevenTokens) {
    std::vector<Token> expected = {
        {TOKEN_WORD, u"Il"},  {TOKEN_SPACE, u" "}, {TOKEN_DIGITS, u"3"}, {TOKEN_SPACE, u" "},
        {TOKEN_WORD, u"marzo"}, {TOKEN_PUNCT, u","}, {TOKEN_SPACE, u" "}, {TOKEN_WORD, u"ore"},
        {TOKEN_SPACE, u" "},  {TOKEN_DIGITS, u"10"}, {TOKEN_PUNCT, u"."}};
    EXPECT_EQ(tokenize(u"Il 3 marzo, ore 10."), expected);
}

TEST(Tokenizer, TakesMarksOneAtATimeAndRunsWhole) {
    // Mostly nothing but the change of class separates these tokens: the euro sign ends
    // "dell'anno" and is itself cut off from the digits after it.
    std::vector<Token> expected = {{TOKEN_PUNCT, u"."}, {TOKEN_PUNCT, u"."}, {TOKEN_PUNCT, u"."},
                                   {TOKEN_WORD, u"dell'anno"}, {TOKEN_PUNCT, u"\u20AC"}, {TOKEN_DIGITS, u"2024"},
                                   {TOKEN_OTHER, u"\u00C7\u00DF"}, {TOKEN_SPACE, u"  "}, {TOKEN_WORD, u"c'\u00E8"}};
    EXPECT_EQ(tokenize(u"...dell'anno\u20AC2024\u00C7\u00DF  c'\u00E8"), expected);
}

TEST(Tokenizer, LongRunsAreOneToken) {
    LangProcessor processor = makeProcessor();
    TokenType type;
    // The run is 1,048,576 units, too many for a 16-bit count, and must still come back as one
    // length.
    std::u16string digits(1 << 20, u'7');
    EXPECT_EQ(processor.getToken(&processor, digits.c_str(), &type), 1 << 20);
    EXPECT_EQ(type, TOKEN_DIGITS);
    std::u16string word(1 << 20, u'\u00E0');
    EXPECT_EQ(processor.getToken(&processor, word.c_str(), &type), 1 << 20);
    EXPECT_EQ(type, TOKEN_WORD);
}

}  // namespace
