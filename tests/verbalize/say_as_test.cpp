// The say-as handler: the four kinds, the sign and fraction of "cardinal", and its failure codes.
#include <climits>

#include "verbalize_fixture.h"

namespace {

using nlp_it::sayAs;

class SayAsTest : public VerbalizeTest {
  protected:
    // Sets the output before the call, so results do not build up from one row to the next. Left
    // at null, the separators fall back to a decimal comma and a grouping dot.
    int say(const std::string& before, const char* text, const char* kind, const char* decimalSep = nullptr,
            const char* groupSep = nullptr) {
        setOutput(before);
        return sayAs(text, out_, kind, decimalSep, groupSep);
    }
};

// One call: `expected` is the whole output afterwards, including whatever is left of `before`, not
// just the words added.
struct SayAsCase {
    const char* before;
    const char* kind;
    const char* text;
    const char* expected;
    int rc;
};

TEST_F(SayAsTest, CardinalSpeaksSignIntegerAndFraction) {
    // Only the leading zeros of a fraction are read singly and the rest is a cardinal: "0025"
    // gives "zero zero venticinque", "50" gives "cinquanta". With no fraction, as in "-1.000",
    // "virgola" is not spoken.
    const SayAsCase cases[] = {
        {"", "cardinal", "3,14", "tre virgola quattordici", 0},
        {"", "cardinal", "-2,5", "meno due virgola cinque", 0},
        {"", "cardinal", "-1.000", "meno mille", 0},
        {"", "cardinal", "+0", "piu zero", 0},
        // Leading zeros of the fraction are spoken, or the value heard would change.
        {"", "cardinal", "3,05", "tre virgola zero cinque", 0},
        {"", "cardinal", "4,07", "quattro virgola zero sette", 0},
        {"", "cardinal", "1,0025", "uno virgola zero zero venticinque", 0},
        {"", "cardinal", "2,50", "due virgola cinquanta", 0},
        {"", "cardinal", "1.000.000", "un milione", 0},
        {"", "cardinal", "21", "ventuno", 0},
        {"", "cardinal", "0,000", "zero virgola zero zero zero", 0},
        // Earlier text: the sign word is appended as it is, the number is set apart.
        {"x", "cardinal", "7", "x sette", 0},
        {"x", "cardinal", "-7", "xmeno sette", 0},
        {"x ", "cardinal", "-7", "x meno sette", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("[") + c.before + "] " + c.text);
        EXPECT_EQ(say(c.before, c.text, c.kind), c.rc);
        EXPECT_EQ(output(), c.expected);
    }
}

TEST_F(SayAsTest, CardinalUsesTheSeparatorsGiven) {
    // The same number is written three ways, so all three calls must give the same words; the
    // middle one relies on the default separators.
    EXPECT_EQ(say("", "1,234.5", "cardinal", ".", ","), 0);
    EXPECT_EQ(output(), "mille due cento trentaquattro virgola cinque");
    EXPECT_EQ(say("", "1.234,5", "cardinal", nullptr, nullptr), 0);
    EXPECT_EQ(output(), "mille due cento trentaquattro virgola cinque");
    EXPECT_EQ(say("", "1'234,5", "cardinal", ",", "'"), 0);
    EXPECT_EQ(output(), "mille due cento trentaquattro virgola cinque");
}

TEST_F(SayAsTest, OtherKinds) {
    // "ordinal" and "digits" append to the earlier text, but "characters" clears it first, even
    // when the input is only whitespace. It speaks digits as words, drops whitespace and leaves
    // other characters as they are. An unknown kind returns 0 and does not touch the output.
    const SayAsCase cases[] = {
        {"", "ordinal", "21", "ventunesimo", 0},
        {"il", "ordinal", "1000", "il millesimo", 0},
        {"", "digits", "2024", "due zero due quattro", 0},
        {"", "characters", "a1 b", "a uno b", 0},
        {"", "characters", "x-9", "x - nove", 0},
        {"abc", "characters", "ok", "o k", 0},
        {"abc", "characters", " \t\r\n", "", 0},
        {"", "characters", "  ", "", 0},
        {"", "characters", "12\n", "uno due", 0},
        {"abc", "date", "12", "abc", 0},
        {"abc", "Cardinal", "12", "abc", 0},  // kinds are case-sensitive
        {"abc", "cardinals", "12", "abc", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " [" + c.before + "] " + c.text);
        EXPECT_EQ(say(c.before, c.text, c.kind), c.rc);
        EXPECT_EQ(output(), c.expected);
    }
}

TEST_F(SayAsTest, MissingArgumentsGiveMinusTenWithOutputUnchanged) {
    for (const char* kind : {"cardinal", "ordinal", "digits", "characters"}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(say("abc", "", kind), -10);
        EXPECT_EQ(say("abc", nullptr, kind), -10);
        EXPECT_EQ(output(), "abc");
        EXPECT_EQ(sayAs("12", nullptr, kind, nullptr, nullptr), -10);
    }
    // An empty or null kind is a missing argument, while an unknown name such as "date" is
    // accepted and returns 0.
    EXPECT_EQ(say("abc", "12", ""), -10);
    EXPECT_EQ(say("abc", "12", nullptr), -10);
    EXPECT_EQ(output(), "abc");
}

TEST_F(SayAsTest, CardinalWithoutItsStringsGivesMinusNine) {
    // The sign, integer and fraction strings are made in turn; each one failing ends the branch.
    for (long k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        setOutput("abc");
        utils_fault_arm(UTILS_FAULT_CSTR_CREATE, k, 0);
        EXPECT_EQ(sayAs("-2,5", out_, "cardinal", nullptr, nullptr), -9);
        EXPECT_EQ(utils_fault_calls(UTILS_FAULT_CSTR_CREATE), k + 1);
        utils_fault_disarm_all();
        EXPECT_EQ(output(), "abc");
    }
    // With its strings made, a plain integer part is read where it lies and needs no fourth string...
    setOutput("abc");
    utils_fault_arm(UTILS_FAULT_CSTR_CREATE, 3, 0);
    EXPECT_EQ(sayAs("-2,5", out_, "cardinal", nullptr, nullptr), 0);
    EXPECT_FALSE(utils_fault_fired(UTILS_FAULT_CSTR_CREATE));
    utils_fault_disarm_all();
    EXPECT_EQ(output(), "abcmeno due virgola cinque");
    // ...but one too long to be read by groups needs a work string of the branch's own converter.
    setOutput("abc");
    utils_fault_arm(UTILS_FAULT_CSTR_CREATE, 3, 0);
    EXPECT_EQ(sayAs("-1234567890123,5", out_, "cardinal", nullptr, nullptr), -9);
    EXPECT_TRUE(utils_fault_fired(UTILS_FAULT_CSTR_CREATE));
    utils_fault_disarm_all();
    EXPECT_EQ(output(), "abcmeno");

    setOutput("abc");
    utils_fault_arm(UTILS_FAULT_CSTR_CREATE, 0, 1);
    EXPECT_EQ(sayAs("1234567890123", out_, "ordinal", nullptr, nullptr), -9);
    utils_fault_disarm_all();
    EXPECT_EQ(output(), "abc");
}

TEST_F(SayAsTest, SplitterFailureIsPassedOn) {
    setOutput("abc");
    utils_fault_set_code(5);
    utils_fault_arm(UTILS_FAULT_SAYAS_CARDINAL, 0, 0);
    EXPECT_EQ(sayAs("-2,5", out_, "cardinal", nullptr, nullptr), 5);
    EXPECT_TRUE(utils_fault_fired(UTILS_FAULT_SAYAS_CARDINAL));
    utils_fault_disarm_all();
    EXPECT_EQ(output(), "abc");
}

// Each append to the output fails in turn, with a negative and a positive code (the splitter's own
// appends go to its strings and succeed): the branch ends with that code and keeps what came before.
TEST_F(SayAsTest, CardinalAppendFailureEndsTheBranchKeepingWhatCameBefore) {
    // "meno"; the reading of "2"; " ", "virgola", " "; the reading of "5".
    const char* expected[] = {"", "meno", "meno due", "meno due ", "meno due virgola", "meno due virgola "};
    for (int code : {UTILS_INJECTED_FAILURE, 2}) {
        for (long k = 0; k < 6; ++k) {
            SCOPED_TRACE("append " + std::to_string(k) + " code " + std::to_string(code));
            setOutput("");
            utils_fault_only_on(out_);
            utils_fault_set_code(code);
            utils_fault_arm(UTILS_FAULT_CSTR_APPEND, k, 0);
            EXPECT_EQ(sayAs("-2,5", out_, "cardinal", nullptr, nullptr), code);
            utils_fault_disarm_all();
            EXPECT_EQ(output(), expected[k]);
        }
    }
}

TEST_F(SayAsTest, CharactersAppendFailureEndsTheCall) {
    // "a1" appends "a" and " " with CStrAppendC, "uno" with CStrAppend, then " ".
    const char* expected[] = {"", "a", "a ", "a uno"};
    for (int code : {UTILS_INJECTED_FAILURE, 4}) {
        for (long k = 0; k < 4; ++k) {
            SCOPED_TRACE("append " + std::to_string(k) + " code " + std::to_string(code));
            setOutput("abc");
            utils_fault_set_code(code);
            utils_fault_arm(UTILS_FAULT_CSTR_APPEND, k, 0);
            EXPECT_EQ(sayAs("a1", out_, "characters", nullptr, nullptr), code);
            utils_fault_disarm_all();
            EXPECT_EQ(output(), expected[k]);
        }
    }
}

}  // namespace
