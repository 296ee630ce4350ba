// HReplacer: the rule format, its errors, and applying rules (matching order, digit runs, converter calls).
#include <cstring>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

const char* const kDigitWords[] = {"zero",   "uno", "due",   "tre",  "quattro",
                                   "cinque", "sei", "sette", "otto", "nove"};

// Reads digits one by one, separated like the module's converters: a space first unless the output is empty
// or already ends in one.
int spell(const char* text, CStr* out) {
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') continue;
        if (CStrLength(out) != 0 && CStrLastC(out) != ' ') CStrAppendC(out, ' ');
        CStrAppend(out, kDigitWords[*p - '0']);
    }
    return 0;
}

int count(const char* text, CStr* out) {
    return CStrAppend(out, std::to_string(std::strlen(text)).c_str());
}

int failing(const char*, CStr* out) {
    CStrAppend(out, "partial");
    return -5;
}

struct RegistryDeleter {
    void operator()(HConverter* r) const { HConverter_delete(r); }
};
struct ReplacerDeleter {
    void operator()(HReplacer* r) const { HReplacer_delete(r); }
};
using RegistryPtr = std::unique_ptr<HConverter, RegistryDeleter>;
using ReplacerPtr = std::unique_ptr<HReplacer, ReplacerDeleter>;

class ReplacerTest : public LeakCheckedTest {
  protected:
    void SetUp() override {
        LeakCheckedTest::SetUp();
        registry_.reset(HConverter_create("it-IT"));
        HConverter_add(registry_.get(), "spell", spell);
        HConverter_add(registry_.get(), "count", count);
        HConverter_add(registry_.get(), "fail", failing);
        replacer_.reset(HReplacer_create(registry_.get()));
        ASSERT_NE(replacer_, nullptr);
    }
    void TearDown() override {
        replacer_.reset();
        registry_.reset();
        LeakCheckedTest::TearDown();
    }
    int add(const std::string& rules) {
        return HReplacer_addRuleSet(replacer_.get(), rules.data(), rules.size());
    }
    std::string apply(const char* input, const char* before = "") {
        CStrPtr out = makeCStr(before);
        EXPECT_EQ(HReplacer_apply(replacer_.get(), input, out.get()), 0) << input;
        return text(out.get());
    }
    RegistryPtr registry_;
    ReplacerPtr replacer_;
};

TEST_F(ReplacerTest, CountsRulesAndSkipsBlanksAndComments) {
    EXPECT_EQ(add("# units\n"
                  "\n"
                  "   \t\n"
                  "kg => chili\r\n"
                  "  # indented comment\n"
                  "\\# => numero\n"     // an escaped '#' starts a rule, not a comment
                  "km => chilometri"),  // no line end after the last rule
              0);
    EXPECT_EQ(HReplacer_ruleCount(replacer_.get()), 3);
    EXPECT_EQ(add("\xEF\xBB\xBF"
                  "cm => centimetri\n"),
              0);
    EXPECT_EQ(add(""), 0);
    EXPECT_EQ(add("# nothing but a comment"), 0);
    EXPECT_EQ(HReplacer_ruleCount(replacer_.get()), 4);
    EXPECT_EQ(apply("3kg 4km 5cm #1"), "3chili 4chilometri 5centimetri numero1");
    EXPECT_EQ(HReplacer_ruleCount(nullptr), 0);
}

TEST_F(ReplacerTest, ReadsExactlyTheGivenLength) {
    // No terminator after the rules, and a length that stops short of the second rule.
    const std::string rules = "a => b\nc => d";
    std::vector<char> exact(rules.begin(), rules.end());
    EXPECT_EQ(HReplacer_addRuleSet(replacer_.get(), exact.data(), 6), 0);
    EXPECT_EQ(HReplacer_ruleCount(replacer_.get()), 1);
    EXPECT_EQ(apply("ac"), "bc");
    EXPECT_EQ(HReplacer_addRuleSet(replacer_.get(), exact.data(), exact.size()), 0);
    EXPECT_EQ(apply("ac"), "bd");
}

TEST_F(ReplacerTest, MalformedRuleSetsAreRefusedWhole) {
    struct Case {
        const char* rules;
        int rc;
    };
    const Case cases[] = {
        {"a => b\nno arrow here", UTILS_RULE_NO_ARROW},
        {"a = > b", UTILS_RULE_NO_ARROW},
        {"a \\=> b", UTILS_RULE_NO_ARROW},  // the escaped '=' starts no arrow
        {" => b", UTILS_RULE_BAD_PATTERN},
        {"\\d\\d => x", UTILS_RULE_BAD_PATTERN},
        {"\\d5 => x", UTILS_RULE_BAD_PATTERN},
        {"\\d.\\d.\\d.\\d.\\d.\\d.\\d.\\d.\\d.\\d => x", UTILS_RULE_BAD_PATTERN},
        {"a\\q => b", UTILS_RULE_BAD_ESCAPE},
        {"a\\ => b", UTILS_RULE_BAD_ESCAPE},
        {"a => b\\", UTILS_RULE_BAD_ESCAPE},
        {"a\\d => \\d", UTILS_RULE_BAD_ESCAPE},
        {"a\\d => {spell", UTILS_RULE_BAD_REFERENCE},
        {"a\\d => {}", UTILS_RULE_BAD_REFERENCE},
        {"a\\d => {:1}", UTILS_RULE_BAD_REFERENCE},
        {"a => {spell}", UTILS_RULE_BAD_REFERENCE},  // no digit run to convert
        {"a\\d => {spell:2}", UTILS_RULE_BAD_REFERENCE},
        {"a\\d => {spell:0}", UTILS_RULE_BAD_REFERENCE},
        {"a\\d => {spell:12}", UTILS_RULE_BAD_REFERENCE},
        {"a\\d => $2", UTILS_RULE_BAD_REFERENCE},
        {"a\\d => $", UTILS_RULE_BAD_REFERENCE},
        {"a\\d => $x", UTILS_RULE_BAD_REFERENCE},
        {"a\\d => {xn}", UTILS_RULE_UNKNOWN_CONVERTER},
        {"a\\d => { spell}", UTILS_RULE_UNKNOWN_CONVERTER},
    };
    ASSERT_EQ(add("q => Q"), 0);
    for (const Case& c : cases) {
        EXPECT_EQ(add(c.rules), c.rc) << c.rules;
        EXPECT_EQ(HReplacer_ruleCount(replacer_.get()), 1) << c.rules;
    }
    // The good first line of the first case was not kept; the earlier set still applies.
    EXPECT_EQ(apply("a1 q"), "a1 Q");

    const char withNul[] = "a => b\0c => d";
    EXPECT_EQ(HReplacer_addRuleSet(replacer_.get(), withNul, sizeof withNul - 1), UTILS_RULE_NUL_BYTE);
    EXPECT_EQ(HReplacer_addRuleSet(replacer_.get(), nullptr, 4), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(HReplacer_addRuleSet(nullptr, "a => b", 6), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(HReplacer_ruleCount(replacer_.get()), 1);
}

TEST_F(ReplacerTest, AppliesRules) {
    struct Case {
        const char* rules;
        const char* input;
        const char* output;
    };
    const Case cases[] = {
        {"kg => chili", "5kg e 3kg", "5chili e 3chili"},
        {"kg => chili", "KG k g", "KG k g"},            // case-sensitive, literal
        {"ab => X\nabc => Y\nbcd => Z", "abcd", "Yd"},  // leftmost, then longest
        {"a => 1\na => 2", "a", "1"},                   // equal length: first rule
        {"aa => a", "aaaaa", "aaa"},                    // no overlap, no second pass
        {"a => b\nb => c", "ab", "bc"},                 // replaced text is not read again
        {"x => ", "xaxbx", "ab"},                       // empty replacement deletes
        {"\\d km => $1 chilometri", "ho 12 km e 3 km, km", "ho 12 chilometri e 3 chilometri, km"},
        {"x\\dy => <$1>", "x123y x12z xy", "<123> x12z xy"},
        {"\\d/\\d => $2 su $1", "3/4 e 10/100", "4 su 3 e 100 su 10"},
        {"1 => uno\n\\d => N", "1 12 7", "uno N N"},  // a longer run beats the literal
        {"\\d => N\n1 => uno", "1", "N"},
        {"\\s\\s => \\s", "a  b    c", "a b  c"},
        {"a\\=>b => freccia", "a=>b", "freccia"},
        {"\\\\ => /", "c:\\dir\\f", "c:/dir/f"},
        {"\\{x\\} => \\$\\#", "{x}", "$#"},
        {"tab => \\t|\\n", "tab", "\t|\n"},
        {"  spaced   =>   out  ", "spaced", "out"},
        {"caff\xc3\xa8 => coffee", "un caff\xc3\xa8!", "un coffee!"},
        {"# => numero", "#1", "#1"},  // a comment line, not a rule
        {"x => y#z", "x", "y#z"},
        {"a => =>", "a", "=>"},
        {"zz => Z", "", ""},
    };
    for (const Case& c : cases) {
        ReplacerPtr r(HReplacer_create(registry_.get()));
        ASSERT_EQ(HReplacer_addRuleSet(r.get(), c.rules, std::strlen(c.rules)), 0) << c.rules;
        CStrPtr out = makeCStr();
        EXPECT_EQ(HReplacer_apply(r.get(), c.input, out.get()), 0);
        EXPECT_EQ(text(out.get()), c.output) << c.rules << " on " << c.input;
    }
}

TEST_F(ReplacerTest, EarlierRuleSetWinsEqualMatches) {
    ASSERT_EQ(add("ora => first"), 0);
    ASSERT_EQ(add("ora => second\norario => timetable"), 0);
    EXPECT_EQ(HReplacer_ruleCount(replacer_.get()), 3);
    EXPECT_EQ(apply("ora orario"), "first timetable");
}

TEST_F(ReplacerTest, CallsConvertersOnDigitRuns) {
    ASSERT_EQ(add("\\d km => {spell} chilometri\n"
                  "\\d:\\d => {spell:1} e {spell:2}\n"
                  "\\#\\d => {count}"),
              0);
    EXPECT_EQ(apply("fa 12 km"), "fa uno due chilometri");
    EXPECT_EQ(apply("8:30"), "otto e tre zero");
    EXPECT_EQ(apply("x", "prima "), "prima x");  // appended after what the output held
    EXPECT_EQ(apply("12 km", "prima"), "prima uno due chilometri");
    // A run longer than any small buffer reaches the converter whole.
    const std::string longRun(5000, '7');
    EXPECT_EQ(apply(("#" + longRun).c_str()), "5000");
}

TEST_F(ReplacerTest, UsesTheConverterTheRegistryHoldsNow) {
    ASSERT_EQ(add("n\\d => {spell}"), 0);
    EXPECT_EQ(apply("n4"), "quattro");
    HConverter_add(registry_.get(), "spell", count);
    EXPECT_EQ(apply("n4444"), "4");
}

TEST_F(ReplacerTest, WithoutRegistryOnlyPlainRulesWork) {
    ReplacerPtr r(HReplacer_create(nullptr));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(HReplacer_addRuleSet(r.get(), "\\d => {spell}", 13), UTILS_RULE_UNKNOWN_CONVERTER);
    EXPECT_EQ(HReplacer_addRuleSet(r.get(), "\\d => <$1>", 10), 0);
    CStrPtr out = makeCStr();
    EXPECT_EQ(HReplacer_apply(r.get(), "a1b22", out.get()), 0);
    EXPECT_EQ(text(out.get()), "a<1>b<22>");
}

TEST_F(ReplacerTest, LongDigitRunsCostTheirLengthOnce) {
    // Rules that read a digit run and then fail are tried at every position inside the run. Re-reading the
    // run each time makes this take seconds instead of milliseconds; the bound is far from both.
    ASSERT_EQ(add("\\d km => {spell}\n"      // starts with a run
                  "0\\dy => zero\n"          // a digit right before a run
                  "\\d/\\d/\\dx => three"),  // several runs, failing after the last
              0);
    // Runs of a million digits: re-reading a run at every position in it would outlast the test's time-out.
    std::string input(1000000, '7');
    input += "/" + std::string(1000000, '1') + "/" + std::string(1000000, '0') + "/";
    CStrPtr out = makeCStr();
    EXPECT_EQ(HReplacer_apply(replacer_.get(), input.c_str(), out.get()), 0);
    EXPECT_EQ(text(out.get()), input);
}

TEST_F(ReplacerTest, WithoutRulesCopiesTheText) {
    EXPECT_EQ(apply("3 km, 4 kg", "> "), "> 3 km, 4 kg");
}

TEST_F(ReplacerTest, FailedApplyLeavesTheOutputAsItWas) {
    ASSERT_EQ(add("f\\d => {fail}\nkg => chili"), 0);
    CStrPtr out = makeCStr("keep");
    EXPECT_EQ(HReplacer_apply(replacer_.get(), "3kg f1", out.get()), -5);
    EXPECT_EQ(text(out.get()), "keep");

    for (long skip : {0L, 1L, 2L}) {
        utils_fault_arm(UTILS_FAULT_CSTR_APPEND, skip, 0);
        EXPECT_EQ(HReplacer_apply(replacer_.get(), "3kg 4kg", out.get()), UTILS_INJECTED_FAILURE) << skip;
        utils_fault_disarm_all();
        EXPECT_EQ(text(out.get()), "keep") << skip;
    }

    EXPECT_EQ(HReplacer_apply(nullptr, "x", out.get()), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(HReplacer_apply(replacer_.get(), nullptr, out.get()), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(HReplacer_apply(replacer_.get(), "x", nullptr), UTILS_BAD_ARGUMENT);
}

TEST_F(ReplacerTest, CreateFailsAtEitherFaultPoint) {
    for (UtilsFault fault : {UTILS_FAULT_REPLACER_CREATE, UTILS_FAULT_ALLOC}) {
        utils_fault_arm(fault, 0, 0);
        EXPECT_EQ(HReplacer_create(registry_.get()), nullptr) << fault;
        EXPECT_TRUE(utils_fault_fired(fault));
    }
    HReplacer_delete(nullptr);
}

TEST_F(ReplacerTest, OutOfMemoryWhileAddingKeepsEarlierSets) {
    ASSERT_EQ(add("a => A"), 0);
    // Adding a set takes its block and then a new index: fail each in turn.
    for (long skip : {0L, 1L}) {
        utils_fault_arm(UTILS_FAULT_ALLOC, skip, 0);
        EXPECT_EQ(add("b => B\nc => C"), UTILS_NO_MEMORY) << skip;
        utils_fault_disarm_all();
        EXPECT_EQ(HReplacer_ruleCount(replacer_.get()), 1);
        EXPECT_EQ(apply("abc"), "Abc");
    }
    EXPECT_EQ(add("b => B\nc => C"), 0);
    EXPECT_EQ(apply("abc"), "ABC");
}

}  // namespace
