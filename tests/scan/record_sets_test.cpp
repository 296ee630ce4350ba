// The scanners rule most units out by a class table built from the built-in sets, and ask the host only
// about the rest. A record pointing elsewhere is scanned by asking the host about every unit. The two ways
// must give the same results on the same sets, and the second must follow whatever sets a record holds.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "scan_fixture.h"

namespace {

// The built-in sets copied to other addresses: same members, so only the table is out of play.
struct CopiedSets {
    std::u16string punctuation, openMarks, pauseMarks, digits, spaces, currency;

    explicit CopiedSets(const LangProcessor& from)
        : punctuation(from.punctuation),
          openMarks(from.openMarks),
          pauseMarks(from.pauseMarks),
          digits(from.digits),
          spaces(from.spaces),
          currency(from.currency) {}

    LangProcessor record(LangProcessor base) const {
        base.punctuation = punctuation.c_str();
        base.openMarks = openMarks.c_str();
        base.pauseMarks = pauseMarks.c_str();
        base.digits = digits.c_str();
        base.spaces = spaces.c_str();
        base.currency = currency.c_str();
        return base;
    }
};

struct Verdict {
    int32_t legal;
    int32_t length;
    TokenType type;
    bool operator==(const Verdict&) const = default;
};

Verdict scan(LangProcessor& p, const char16_t* text) {
    Verdict v{};
    v.legal = p.getLegalLen(&p, text);
    v.length = p.getToken(&p, text, &v.type);
    return v;
}

::testing::AssertionResult sameVerdict(LangProcessor& builtIn, LangProcessor& copied,
                                       const std::u16string& text) {
    const Verdict a = scan(builtIn, text.c_str());
    const Verdict b = scan(copied, text.c_str());
    if (a == b) return ::testing::AssertionSuccess();
    std::ostringstream units;
    for (char16_t u : text) units << " U+" << std::hex << int(u);
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "text" << units.str() << ": built-in " << a.legal << "/" << a.length << "/" << a.type
            << ", copied " << b.legal << "/" << b.length << "/" << b.type;
    return failure;
}

TEST(RecordSets, CopiesScanLikeTheBuiltInSetsForEveryUnit) {
    LangProcessor builtIn = makeProcessor();
    CopiedSets sets(builtIn);
    LangProcessor copied = sets.record(builtIn);
    for (int u = 1; u <= 0xFFFF; ++u) {
        // Alone, before a letter (an opening mark then starts text) and before a digit.
        for (char16_t next : {char16_t{0}, u'a', u'7'}) {
            std::u16string text{static_cast<char16_t>(u)};
            if (next != 0) text += next;
            ASSERT_TRUE(sameVerdict(builtIn, copied, text));
        }
    }
}

TEST(RecordSets, CopiesScanLikeTheBuiltInSetsForEveryShortText) {
    // One or more units of every class and each border case between them.
    const std::u16string alphabet =
        u"aZ\u00E8\u00C0'0 \t\n.,\"(-<[`{$\u20AC\u00A3\u00A5\u00F1\u2019\u00A0\u00FF\u0100";
    LangProcessor builtIn = makeProcessor();
    CopiedSets sets(builtIn);
    LangProcessor copied = sets.record(builtIn);
    for (char16_t a : alphabet)
        for (char16_t b : alphabet)
            for (char16_t c : alphabet) ASSERT_TRUE(sameVerdict(builtIn, copied, std::u16string{a, b, c}));
}

// Long texts cross the scanners' blocks of units at every offset; words, spaces and marks of every length
// meet there, and units above U+00FF (the euro sign among them) sit anywhere in a run.
TEST(RecordSets, CopiesScanLikeTheBuiltInSetsOnLongMixedTexts) {
    const std::u16string alphabet = u"aaaaaaaaZ\u00E8''0 \n.,(-$\u20AC\u00A3\u00F1\u2019\u00FF\u0100";
    LangProcessor builtIn = makeProcessor();
    CopiedSets sets(builtIn);
    LangProcessor copied = sets.record(builtIn);
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        const size_t length = 1 + next() % 120;
        while (text.size() < length) text += alphabet[next() % alphabet.size()];
        // Every suffix, as the host walks the text: legal length and the token at each position.
        for (size_t at = 0; at < text.size(); ++at)
            ASSERT_TRUE(sameVerdict(builtIn, copied, text.substr(at)));
    }
}

TEST(RecordSets, OtherSetsAreFollowed) {
    LangProcessor p = makeProcessor();
    const std::u16string digits = u"0123456789x";
    const std::u16string spaces = u" \t\r\n\u00A0";
    const std::u16string punctuation = u"!?";  // no full stop, no apostrophe
    p.digits = digits.c_str();
    p.spaces = spaces.c_str();
    p.punctuation = punctuation.c_str();
    TokenType type;
    EXPECT_EQ(p.getToken(&p, u"x2", &type), 2);
    EXPECT_EQ(type, TOKEN_DIGITS);
    EXPECT_EQ(p.getToken(&p, u"\u00A0\u00A0b", &type), 2);
    EXPECT_EQ(type, TOKEN_SPACE);
    EXPECT_EQ(p.getToken(&p, u".,a", &type), 2);
    EXPECT_EQ(type, TOKEN_OTHER);
    EXPECT_EQ(p.getToken(&p, u"'a", &type), 2) << "an apostrophe outside punctuation starts a word";
    EXPECT_EQ(type, TOKEN_WORD);
    EXPECT_EQ(p.getLegalLen(&p, u"a\u00A0b!."), 4);
    EXPECT_EQ(p.getLegalLen(&p, u"\u00A0\u00A0b"), -2);
    EXPECT_EQ(p.getLegalLen(&p, u"x."), 1);
}

}  // namespace
