// The converters under host failures: a work string that cannot be made, appends that fail.
#include <climits>

#include "verbalize_fixture.h"

namespace {

using nlp_it::convertCardinal;
using nlp_it::convertDigits;
using nlp_it::convertMonth;
using nlp_it::convertOrdinal;

using ConverterFailureTest = VerbalizeTest;

struct NamedConverter {
    const char* name;
    ConverterFn fn;
};

// Digits among other bytes, and numbers too long to be read by groups, are gathered into a work string.
TEST_F(ConverterFailureTest, NoWorkStringGivesMinusNineAndOutputUnchanged) {
    for (NamedConverter c : {NamedConverter{"xn", convertCardinal}, NamedConverter{"xord", convertOrdinal}}) {
        for (const char* text : {"2.100", "1234567890123"}) {
            SCOPED_TRACE(std::string(c.name) + " " + text);
            setOutput("il");
            utils_fault_arm(UTILS_FAULT_CSTR_CREATE, 0, 1);
            EXPECT_EQ(c.fn(text, out_), -9);
            EXPECT_TRUE(utils_fault_fired(UTILS_FAULT_CSTR_CREATE));
            utils_fault_disarm_all();
            EXPECT_EQ(output(), "il");
        }
    }
}

// Plain numbers that are read by groups are read where they lie.
TEST_F(ConverterFailureTest, PlainNumbersDigitsAndMonthsNeedNoStringOfTheirOwn) {
    utils_fault_arm(UTILS_FAULT_CSTR_CREATE, 0, 1);
    EXPECT_EQ(run(convertDigits, "", "42"), 0);
    EXPECT_EQ(output(), "quattro due");
    EXPECT_EQ(run(convertMonth, "", "4"), 0);
    EXPECT_EQ(output(), "aprile");
    EXPECT_EQ(run(convertCardinal, "", "0021"), 0);
    EXPECT_EQ(output(), "ventuno");
    EXPECT_EQ(run(convertOrdinal, "", "123456789012"), 0);
    EXPECT_EQ(
        output(),
        "cento ventitre miliardi quattro cento cinquantasei milioni sette cento ottantanove mila dodicesimo");
    EXPECT_FALSE(utils_fault_fired(UTILS_FAULT_CSTR_CREATE));
}

// A host may hand a converter the text of the string it appends to: the reading is made before the output
// grows, whether the digits are read in place or from a copy.
TEST_F(ConverterFailureTest, TextInsideTheOutputString) {
    struct Row {
        NamedConverter converter;
        const char* text;
        const char* expected;
    };
    const Row rows[] = {
        {{"xn", convertCardinal}, "21", "21 ventuno"},
        {{"xord", convertOrdinal}, "2000", "2000 due millesimo"},
        {{"xn", convertCardinal},
         "1234567890123",
         "1234567890123 uno due tre quattro cinque sei sette otto nove zero uno due tre"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.converter.name) + " " + r.text);
        setOutput(r.text);
        EXPECT_EQ(r.converter.fn(CStrStr(out_), out_), 0);
        EXPECT_EQ(output(), r.expected);
    }
}

// Every append to the output fails (the digits still reach the work string). The converter reports the
// failed append's code, and its clean-up must not cut into what the output held before. A host's code
// need not be negative: a positive one must not pass for a length or for success.
TEST_F(ConverterFailureTest, FailingAppendsNeverCutEarlierOutput) {
    struct Row {
        NamedConverter converter;
        const char* before;
        const char* text;
    };
    const Row rows[] = {
        {{"xn", convertCardinal}, "meno ", "21"},       {{"xn", convertCardinal}, "abc ", "1000"},
        {{"xord", convertOrdinal}, "due mila", "1000"}, {{"xord", convertOrdinal}, "abc", "20"},
        {{"xord", convertOrdinal}, "il ", "2000"},      {{"xord", convertOrdinal}, "milioni", "3000000"},
    };
    for (const auto& r : rows) {
        for (int code : {UTILS_INJECTED_FAILURE, 3}) {
            SCOPED_TRACE(std::string(r.converter.name) + " [" + r.before + "] " + r.text + " code " +
                         std::to_string(code));
            setOutput(r.before);
            utils_fault_only_on(out_);
            utils_fault_set_code(code);
            utils_fault_arm(UTILS_FAULT_CSTR_APPEND, 0, 1);
            EXPECT_EQ(r.converter.fn(r.text, out_), code);
            EXPECT_TRUE(utils_fault_fired(UTILS_FAULT_CSTR_APPEND));
            utils_fault_disarm_all();
            EXPECT_EQ(output(), r.before);
        }
    }
}

// One append fails, at each point of the call in turn (collecting the digits too, CStrAppendC as well as
// CStrAppend), with a negative and a positive code: the converter reports it, never a cut reading with
// success, and earlier content survives whole every time.
TEST_F(ConverterFailureTest, ASingleFailingAppendAnywhereKeepsEarlierOutput) {
    struct Row {
        NamedConverter converter;
        const char* before;
        const char* text;
    };
    const Row rows[] = {
        {{"xn", convertCardinal}, "il", "2001021"},
        {{"xord", convertOrdinal}, "il", "1000"},
        {{"xord", convertOrdinal}, "due mila", "2000000"},
        {{"xord", convertOrdinal}, "tre ", "123"},
        {{"xn", convertCardinal},
         "il",
         "1a2b3c4d5e6f7g8h9i0j1k2l3m4n5o6p7q8r9s0t1u2v3w4x5y6z7a8b9c0d1e2f3g4h5i6j7k8"},
        {{"xnd", convertDigits}, "tel.", "06 1234"},
        {{"xnd", convertDigits},
         "",
         "1234567890123456789012345678901234567890123456789012345678901234567890"},
        {{"xmonth", convertMonth}, "il 3", "03"},
        {{"xn", convertCardinal}, "", "2021"},
        {{"xn", convertCardinal}, "", "1001000"},
        {{"xord", convertOrdinal}, "", "21000"},
        {{"xord", convertOrdinal}, "", "100"},
        {{"xord", convertOrdinal}, "", "23"},
    };
    for (const auto& r : rows) {
        for (int code : {UTILS_INJECTED_FAILURE, 1}) {
            long k = 0;
            for (;; ++k) {
                SCOPED_TRACE(std::string(r.converter.name) + " [" + r.before + "] " + r.text +
                             " failing append " + std::to_string(k) + " code " + std::to_string(code));
                setOutput(r.before);
                utils_fault_set_code(code);
                utils_fault_arm(UTILS_FAULT_CSTR_APPEND, k, 0);
                const int rc = r.converter.fn(r.text, out_);
                bool fired = utils_fault_fired(UTILS_FAULT_CSTR_APPEND);
                EXPECT_EQ(rc, fired ? code : 0);
                utils_fault_disarm_all();
                EXPECT_EQ(output().compare(0, std::string(r.before).size(), r.before), 0) << output();
                if (!fired) break;
            }
            EXPECT_GT(k, 0) << "no append was made";
        }
    }
}

}  // namespace
