#include "normalize/numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::RawKind;
using engine::RawToken;
using engine::RawTokens;
using engine::normalize::NumberPlan;

// Cuts a text the way the module's tokenizer does for the characters used here, with the ordinal
// indicators as the host marks them.
struct Cut {
    std::u16string text;
    RawTokens tokens;
    explicit Cut(std::u16string t) : text(std::move(t)) {
        std::size_t i = 0;
        auto cls = [](char16_t u) {
            if (u >= u'0' && u <= u'9') return RawKind::Digits;
            if (u == u' ') return RawKind::Space;
            if (engine::isOrdinalIndicator(u)) return RawKind::Ordinal;
            if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')) return RawKind::Word;
            return RawKind::Punct;
        };
        while (i < text.size()) {
            RawKind k = cls(text[i]);
            std::size_t j = i + 1;
            if (k != RawKind::Punct && k != RawKind::Ordinal)
                while (j < text.size() && cls(text[j]) == k) ++j;
            tokens.push_back({k, std::u16string_view(text).substr(i, j - i), i});
            i = j;
        }
    }
    // The index of the first token at or after code unit `at`.
    std::size_t at(std::size_t unit) const {
        for (std::size_t k = 0; k < tokens.size(); ++k)
            if (tokens[k].offset >= unit) return k;
        return tokens.size();
    }
};

std::string describe(const NumberPlan& plan) {
    if (plan.spellDigits) return "digits";
    std::string s;
    for (const auto& c : plan.calls) {
        if (!s.empty()) s += " + ";
        s += (c.sayAs ? "say-as " : "") + c.name + "(" + c.input + ")";
    }
    if (plan.feminine) s += " feminine";
    return s;
}

TEST(NumberPolicy, PlansEachKindOfNumber) {
    struct Case {
        const char16_t* text;
        std::size_t count;  // tokens covered from the first
        const char* plan;
    };
    const Case cases[] = {
        {u"10", 1, "xn(10)"},
        {u"0", 1, "xn(0)"},
        {u"999999999999", 1, "xn(999999999999)"},  // 12 significant digits: a cardinal
        {u"1000000000000", 1, "digits"},           // 13: digit by digit
        {u"000000000001", 1, "digits"},            // a leading zero: digit by digit
        {u"007", 1, "digits"},
        {u"3,14", 3, "say-as cardinal(3,14)"},
        {u"0,5", 3, "say-as cardinal(0,5)"},
        {u"1.234.567", 5, "say-as cardinal(1.234.567)"},
        {u"1.234,50", 5, "say-as cardinal(1.234,50)"},
        {u"10.30", 1, "xn(10)"},  // not groups of three
        {u"0.123", 1, "xn(0)"},   // a group never starts with 0
        {u"-5", 2, "say-as cardinal(-5)"},
        {u"+3,5", 4, "say-as cardinal(+3,5)"},
        {u"1\u00B0", 2, "xord(1)"},
        {u"3\u00BA", 2, "xord(3)"},
        {u"2\u00AA", 2, "xord(2) feminine"},
        {u"3/3/2024", 5, "xn(3) + xmonth(3) + xn(2024)"},
        {u"1/5/2024", 5, "xord(1) + xmonth(5) + xn(2024)"},  // il primo maggio
        {u"31.12.1999", 5, "xn(31) + xmonth(12) + xn(1999)"},
        {u"01-01-2000", 5, "xord(1) + xmonth(01) + xn(2000)"},
        {u"32/1/2024", 1, "xn(32)"},  // no such day: numbers one by one
        {u"3/13/2024", 1, "xn(3)"},   // no such month
        {u"3/3-2024", 1, "xn(3)"},    // mixed separators
        {u"3/3/24", 1, "xn(3)"},      // the year has four digits
    };
    for (const Case& c : cases) {
        Cut cut(c.text);
        auto plan = engine::normalize::planNumber(cut.tokens, 0);
        ASSERT_TRUE(plan.has_value()) << c.plan;
        EXPECT_EQ(describe(*plan), c.plan) << c.plan;
        EXPECT_EQ(plan->count, c.count) << c.plan;
    }
}

TEST(NumberPolicy, SignOnlyWhereItCanBeOne) {
    // After a space or an opening bracket a minus is a sign; after digits it is a range dash.
    Cut spaced(u"da -5 a (-3) e 10-15");
    auto minusFive = engine::normalize::planNumber(spaced.tokens, spaced.at(3));
    ASSERT_TRUE(minusFive);
    EXPECT_EQ(describe(*minusFive), "say-as cardinal(-5)");
    auto minusThree = engine::normalize::planNumber(spaced.tokens, spaced.at(9));
    ASSERT_TRUE(minusThree);
    EXPECT_EQ(describe(*minusThree), "say-as cardinal(-3)");
    const std::size_t dash = spaced.at(17);
    ASSERT_TRUE(engine::isPunct(spaced.tokens[dash], u'-'));
    EXPECT_FALSE(engine::normalize::planNumber(spaced.tokens, dash));
    // A sign before digits read one by one, or before an ordinal, stays punctuation.
    for (const char16_t* text : {u"-007", u"-1\u00B0"}) {
        Cut cut(text);
        EXPECT_FALSE(engine::normalize::planNumber(cut.tokens, 0));
        EXPECT_TRUE(engine::normalize::planNumber(cut.tokens, 1));
    }
    // Neither a word, a lone sign nor a sign before a word is a number.
    Cut words(u"casa - x");
    for (std::size_t i = 0; i < words.tokens.size(); ++i)
        EXPECT_FALSE(engine::normalize::planNumber(words.tokens, i));
}

TEST(NumberPolicy, FeminineOrdinal) {
    std::string words = "ventunesimo";
    engine::normalize::makeFeminine(words);
    EXPECT_EQ(words, "ventunesima");
    words = "cento tre";  // nothing to change unless the last word ends in o
    engine::normalize::makeFeminine(words);
    EXPECT_EQ(words, "cento tre");
}

}  // namespace
