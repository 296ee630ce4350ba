// SayAsCardinal: which number texts split, into what, and that refusals and failures touch nothing.
#include <string>

#include "test_support.h"

namespace {

// Checks how SayAsCardinal cuts a number text into sign, integer and fraction strings, and that a
// refused or failed call leaves those strings as they were. The accepting and refusing tables are
// rows of this struct, handed one by one to check, which makes the call and compares the return
// code and all three strings. Null arguments and injected failures need their own setup, so those
// tests call SayAsCardinal directly. LeakCheckedTest wraps each test, so faults are disarmed and
// the block count is compared at the end.
struct Case {
    const char* text;
    const char* decimalSep;
    const char* groupSep;
    int rc;
    // The three defaults let a refusing row stop after rc. With a nonzero rc, check compares
    // against its own placeholders and doesn't read these fields.
    const char* sign = "";
    const char* integer = "";
    const char* fraction = "";
};

// Building a std::string from a null pointer is undefined, so null gets its own text. The quotes
// keep an empty separator distinguishable from a null one in the trace.
std::string show(const char* s) {
    return s == nullptr ? "(null)" : "\"" + std::string(s) + "\"";
}

class SayAsCardinalTest : public LeakCheckedTest {
  protected:
    // Accepted rows start from empty strings, so the expected parts must be the entire content.
    // The table therefore doesn't show what happens to earlier content on success.
    void check(const Case& c) {
        // Rejections must leave the strings as they were, so they start with content here.
        const bool accepted = c.rc == 0;
        CStrPtr sign = makeCStr(accepted ? "" : "S"), integer = makeCStr(accepted ? "" : "I"),
                fraction = makeCStr(accepted ? "" : "F");
        // The rows share the EXPECT lines below, so without this trace a failure wouldn't tell
        // which row caused it.
        SCOPED_TRACE("text " + show(c.text) + " decimal " + show(c.decimalSep) + " group " +
                     show(c.groupSep));
        EXPECT_EQ(SayAsCardinal(c.text, c.decimalSep, c.groupSep, sign.get(), integer.get(), fraction.get()),
                  c.rc);
        EXPECT_EQ(text(sign.get()), accepted ? c.sign : "S");
        EXPECT_EQ(text(integer.get()), accepted ? c.integer : "I");
        EXPECT_EQ(text(fraction.get()), accepted ? c.fraction : "F");
    }
};

TEST_F(SayAsCardinalTest, SplitsNumbers) {
    // Separators are strings, not single characters: this one takes two bytes. In the row that
    // uses it the literal is split after \xa0, because a hex escape would otherwise swallow the
    // digits 234 as well.
    const char* nbsp = "\xc2\xa0";
    // With "," and ".", "12.345,678" gives integer "12345" and fraction "678": group separators
    // vanish, and leading zeros stay in both parts. One side of the decimal separator may be
    // empty, as in ",5" and "5,", but not both.
    const Case cases[] = {
        {"3,14", ",", ".", 0, "", "3", "14"},
        {"-2,5", ",", ".", 0, "-", "2", "5"},
        {"+0", ",", ".", 0, "+", "0", ""},
        {"1.234.567", ",", ".", 0, "", "1234567", ""},
        {"12.345,678", ",", ".", 0, "", "12345", "678"},
        {"999.999", ",", ".", 0, "", "999999", ""},
        {"  -1.000 \t", ",", ".", 0, "-", "1000", ""},
        {"\n42\r\n", ",", ".", 0, "", "42", ""},
        {",5", ",", ".", 0, "", "", "5"},
        {"-,05", ",", ".", 0, "-", "", "05"},
        {"5,", ",", ".", 0, "", "5", ""},
        {"007", ",", ".", 0, "", "007", ""},
        {"12345678901234567890", ",", ".", 0, "", "12345678901234567890", ""},
        {"1.234,5", nullptr, nullptr, 0, "", "1234", "5"},  // defaults "," and "."
        {"1 234 567,89", ",", " ", 0, "", "1234567", "89"},
        {"1,234.5", ".", ",", 0, "", "1234", "5"},
        {"1.5", ".", ",", 0, "", "1", "5"},
        {"1\xc2\xa0"
         "234",
         ",", nbsp, 0, "", "1234", ""},
        {"1234", ",", "", 0, "", "1234", ""},  // empty group separator: no grouping
        {"3", "", ".", 0, "", "3", ""},        // empty decimal separator: no fraction
        {"1''234 dec 5", " dec ", "''", 0, "", "1234", "5"},
    };
    for (const Case& c : cases) check(c);
}

TEST_F(SayAsCardinalTest, RefusesWhatIsNoNumber) {
    // Grouping is strict: one to three digits come first, then exactly three after each separator.
    // So "12.34", "1.2345" and "1234.567" fail, while "1234" without a separator passes in the
    // other table. Groups aren't accepted in the fraction ("3,1.4"), and blanks may surround the
    // number but not follow its sign.
    const Case cases[] = {
        {"", ",", ".", UTILS_NOT_A_NUMBER},
        {"   ", ",", ".", UTILS_NOT_A_NUMBER},
        {"+", ",", ".", UTILS_NOT_A_NUMBER},
        {"-", ",", ".", UTILS_NOT_A_NUMBER},
        {",", ",", ".", UTILS_NOT_A_NUMBER},
        {"-,", ",", ".", UTILS_NOT_A_NUMBER},
        {"abc", ",", ".", UTILS_NOT_A_NUMBER},
        {"12a", ",", ".", UTILS_NOT_A_NUMBER},
        {"0x10", ",", ".", UTILS_NOT_A_NUMBER},
        {"1,2,3", ",", ".", UTILS_NOT_A_NUMBER},
        {"1..234", ",", ".", UTILS_NOT_A_NUMBER},
        {"12.34", ",", ".", UTILS_NOT_A_NUMBER},
        {"1.2345", ",", ".", UTILS_NOT_A_NUMBER},
        {"1234.567", ",", ".", UTILS_NOT_A_NUMBER},
        {".123", ",", ".", UTILS_NOT_A_NUMBER},
        {"123.", ",", ".", UTILS_NOT_A_NUMBER},
        {"1.234.", ",", ".", UTILS_NOT_A_NUMBER},
        {"3,1.4", ",", ".", UTILS_NOT_A_NUMBER},
        {"3,141.592", ",", ".", UTILS_NOT_A_NUMBER},
        {"1.234,", ",", "", UTILS_NOT_A_NUMBER},
        {"- 5", ",", ".", UTILS_NOT_A_NUMBER},
        {"5-", ",", ".", UTILS_NOT_A_NUMBER},
        {"+-5", ",", ".", UTILS_NOT_A_NUMBER},
        {"1 234", ",", ".", UTILS_NOT_A_NUMBER},
        {"3,14", "", ".", UTILS_NOT_A_NUMBER},
        {"1.234", ",", "", UTILS_NOT_A_NUMBER},
        {"\xd9\xa1\xd9\xa2", ",", ".", UTILS_NOT_A_NUMBER},  // Arabic-Indic digits are not ASCII digits
    };
    for (const Case& c : cases) check(c);
}

TEST_F(SayAsCardinalTest, RefusesBadArguments) {
    // These calls can't go through check, which always passes three real strings.
    CStrPtr a = makeCStr(), b = makeCStr(), c = makeCStr();
    EXPECT_EQ(SayAsCardinal(nullptr, ",", ".", a.get(), b.get(), c.get()), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(SayAsCardinal("1", ",", ".", nullptr, b.get(), c.get()), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(SayAsCardinal("1", ",", ".", a.get(), nullptr, c.get()), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(SayAsCardinal("1", ",", ".", a.get(), b.get(), nullptr), UTILS_BAD_ARGUMENT);
    // A separator may not equal the other one, nor be a digit or a sign. These rows report a bad
    // argument rather than a text that is no number.
    const Case cases[] = {
        {"1.5", ".", ".", UTILS_BAD_ARGUMENT},  // which one is meant is undecidable
        {"105", "0", ".", UTILS_BAD_ARGUMENT},  // a separator made of digits would eat the number
        {"1-5", "-", ".", UTILS_BAD_ARGUMENT},
    };
    for (const Case& c : cases) check(c);
}

TEST_F(SayAsCardinalTest, InjectedFailureTouchesNothing) {
    CStrPtr sign = makeCStr(), integer = makeCStr(), fraction = makeCStr();
    // The second call below succeeds without a disarm in between, so arming with these arguments
    // must fail one call only.
    utils_fault_arm(UTILS_FAULT_SAYAS_CARDINAL, 0, 0);
    EXPECT_EQ(SayAsCardinal("-1,5", ",", ".", sign.get(), integer.get(), fraction.get()),
              UTILS_INJECTED_FAILURE);
    EXPECT_EQ(CStrLength(sign.get()) + CStrLength(integer.get()) + CStrLength(fraction.get()), 0);
    EXPECT_EQ(SayAsCardinal("-1,5", ",", ".", sign.get(), integer.get(), fraction.get()), 0);
    // The joined parts "-", "1" and "5" give "-15", so the separator has landed in none of them.
    EXPECT_EQ(text(sign.get()) + text(integer.get()) + text(fraction.get()), "-15");
}

TEST_F(SayAsCardinalTest, FailedAppendRollsBackEveryPart) {
    // The sign's append succeeds and a later one fails: the sign must not stay behind.
    for (long skip : {1L, 2L, 3L}) {
        // The strings are made before arming, because makeCStr itself calls CStrAppend and could
        // use up the skip count.
        CStrPtr sign = makeCStr(), integer = makeCStr(), fraction = makeCStr();
        utils_fault_arm(UTILS_FAULT_CSTR_APPEND, skip, 0);
        // Skip 3 needs a fourth append to hit, so this input has a sign, two digit groups and a
        // fraction. A shorter one might succeed and return 0.
        EXPECT_EQ(SayAsCardinal("-1.234,5", ",", ".", sign.get(), integer.get(), fraction.get()),
                  UTILS_INJECTED_FAILURE)
            << skip;
        utils_fault_disarm_all();
        EXPECT_EQ(text(sign.get()) + text(integer.get()) + text(fraction.get()), "") << skip;
    }
    // Out of memory while the integer string grows.
    CStrPtr sign = makeCStr(), integer(CStrCreate(1)), fraction = makeCStr();
    // Armed only after the strings exist, so their own creation can't fail. The integer string
    // starts with a capacity of 1 and must grow for 25 digits, while the sign string has ample
    // room. The sign must be taken back when that growth fails.
    utils_fault_arm(UTILS_FAULT_ALLOC, 0, 1);
    EXPECT_EQ(
        SayAsCardinal("-1234567890123456789012345", ",", ".", sign.get(), integer.get(), fraction.get()),
        UTILS_NO_MEMORY);
    EXPECT_EQ(text(sign.get()) + text(integer.get()), "");
}

}  // namespace
