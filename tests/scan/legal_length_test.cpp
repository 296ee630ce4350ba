/*
 * Checks the length scan that a processor offers through getLegalLen, on a table of short texts,
 * on null and on very long runs. The scan looks only at the start of the text and answers with one
 * signed number: positive for the length of an accepted run, negative for that of a rejected one,
 * zero when there is nothing to read. Each test makes its own processor with the fixture, so no
 * state passes between them.
 */
#include <gtest/gtest.h>

#include <string>

#include "scan_fixture.h"

namespace {

// The expected value counts UTF-16 units, not characters.
struct LegalCase {
    std::u16string text;
    int32_t expected;
};

class LegalLength : public ::testing::TestWithParam<LegalCase> {};

TEST_P(LegalLength, MatchesTheAcceptedOrRejectedRun) {
    LangProcessor processor = makeProcessor();
    const LegalCase& c = GetParam();
    EXPECT_EQ(processor.getLegalLen(&processor, c.text.c_str()), c.expected);
}

// In "((a" the first bracket stands before another bracket and is rejected, while the second
// stands before a letter and can start text, so the rejected run is 1 unit long.
INSTANTIATE_TEST_SUITE_P(
    Cases, LegalLength,
    ::testing::Values(LegalCase{u"", 0}, LegalCase{u"Ciao, mondo!", 12}, LegalCase{u"(3 euro)", 8},
                      LegalCase{u"((a", -1}, LegalCase{u"...", -3}, LegalCase{u"-", -1}, LegalCase{u"'70", 3},
                      LegalCase{u"\u20AC5", 2}, LegalCase{u"  ciao", -2}, LegalCase{u"\u00ABciao", -1},
                      LegalCase{u"ciao\u00BB", 4}, LegalCase{u"dell\u2019anno", 4}, LegalCase{u"\u2019anno", -1},
                      LegalCase{u"\u00F1a", -1}, LegalCase{u"\u00E8", 1},
                      // The road text is accepted whole.
                      LegalCase{u"Il 3 marzo, ore 10.", 19},
                      // Once started the run crosses sentence ends and stops at the first foreign unit.
                      LegalCase{u"Va bene. Poi\u00A0no", 12},
                      // Opening marks start text only before a letter or a digit.
                      LegalCase{u"\"Ciao\"", 6}, LegalCase{u"-5", 2}, LegalCase{u"+ 5", -2},
                      LegalCase{u"[\u00E0]", 3}, LegalCase{u"`x", 2}, LegalCase{u"{\u00F1", -2},
                      LegalCase{u"$", 1}, LegalCase{u"\u00A3\u00A5", 2}, LegalCase{u"7\u00B0", 1},
                      LegalCase{u"\u00A7 3", -2}, LegalCase{u"\t\r\n", -3},
                      // A surrogate pair is two foreign units.
                      LegalCase{std::u16string{char16_t(0xD83D), char16_t(0xDE00), u'a'}, -2}));

TEST(LegalLengthNull, NullTextGivesZero) {
    LangProcessor processor = makeProcessor();
    EXPECT_EQ(processor.getLegalLen(&processor, nullptr), 0);
}

TEST(LegalLengthLong, LongRunsAreCountedWhole) {
    LangProcessor processor = makeProcessor();
    // 1 << 20 is 1048576 units, so a count kept in 16 bits or capped lower would fail, with either
    // sign.
    std::u16string accepted(1 << 20, u'a');
    EXPECT_EQ(processor.getLegalLen(&processor, accepted.c_str()), 1 << 20);
    std::u16string rejected(1 << 20, u'.');
    EXPECT_EQ(processor.getLegalLen(&processor, rejected.c_str()), -(1 << 20));
}

}  // namespace
