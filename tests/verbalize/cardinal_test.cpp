// Cardinal numbers ("xn"), digit reading ("xnd") and the pieces they are built from.
#include "verbalize_fixture.h"

namespace {

using nlp_it::convertCardinal;
using nlp_it::convertDigits;

using CardinalTest = VerbalizeTest;

// Tens and units fuse into one word and the tens lose their last vowel before uno and otto: 21 is
// "ventuno" and 28 "ventotto", but 23 stays "ventitre". Hundreds and scale words stand apart. A
// count of one is special: 100 is "cento", 1000 is "mille" with no number word, and 1000000 takes
// "un" with the singular "milione".
TEST_F(CardinalTest, SpeaksNumbersUpToTwelveDigits) {
    const ConverterCase cases[] = {
        {"", "0", "zero"},
        {"", "000", "zero"},
        {"", "7", "sette"},
        {"", "16", "sedici"},
        {"", "19", "diciannove"},
        {"", "20", "venti"},
        {"", "21", "ventuno"},
        {"", "23", "ventitre"},
        {"", "28", "ventotto"},
        {"", "30", "trenta"},
        {"", "81", "ottantuno"},
        {"", "99", "novantanove"},
        {"", "100", "cento"},
        {"", "101", "cento uno"},
        {"", "118", "cento diciotto"},
        {"", "180", "cento ottanta"},
        {"", "200", "due cento"},
        {"", "999", "nove cento novantanove"},
        {"", "1000", "mille"},
        {"", "1001", "mille uno"},
        {"", "1100", "mille cento"},
        {"", "2000", "due mila"},
        {"", "2021", "due mila ventuno"},
        {"", "21000", "ventuno mila"},
        {"", "101000", "cento uno mila"},
        {"", "1000000", "un milione"},
        {"", "1000001", "un milione uno"},
        {"", "1001000", "un milione mille"},
        {"", "2000000", "due milioni"},
        {"", "1000000000", "un miliardo"},
        {"", "1001001001", "un miliardo un milione mille uno"},
        {"", "200000000000", "due cento miliardi"},
        {"", "999999999999",
         "nove cento novantanove miliardi nove cento novantanove milioni nove cento novantanove mila nove "
         "cento novantanove"},
        // Leading zeros are not significant while twelve digits or fewer remain.
        {"", "000000000000021", "ventuno"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // All rows share one output string, so the exact match below holds only if each run starts
        // again from c.before. Otherwise "000" would be read after the "zero" left by "0".
        EXPECT_EQ(run(convertCardinal, c.before, c.text), 0);
        EXPECT_EQ(output(), c.expected);
    }
}

// Separators and signs carry no meaning here: "3,14" is read as 314 and "-5" as 5. Text with no
// digit at all still succeeds with 0 and adds nothing, not even a separating space, so "x" stays
// "x".
TEST_F(CardinalTest, DropsEveryByteThatIsNoAsciiDigit) {
    const ConverterCase cases[] = {
        {"", "1.234.567", "un milione due cento trentaquattro mila cinque cento sessantasette"},
        {"", "3,14", "tre cento quattordici"},
        {"", "-5", "cinque"},
        {"", "\xd9\xa3 4\xc2\xb2", "quattro"},  // Arabic-Indic three and a superscript two are no digits
        {"", "abc", ""},
        {"x", "---", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(run(convertCardinal, c.before, c.text), 0);
        EXPECT_EQ(output(), c.expected);
    }
}

// The limit of twelve counts significant digits, after other bytes are dropped. 1000000000000 has
// thirteen, so it is read as "uno" and twelve zeros.
TEST_F(CardinalTest, ReadsMoreThanTwelveSignificantDigitsOneByOne) {
    EXPECT_EQ(run(convertCardinal, "", "1000000000000"), 0);
    EXPECT_EQ(output(), "uno " + repeatWord("zero", 12));

    // Once read digit by digit, the leading zeros are spoken too.
    EXPECT_EQ(run(convertCardinal, "", "0001000000000000"), 0);
    // Sixteen digits went in, thirteen of them significant, and all sixteen are spoken.
    EXPECT_EQ(output(), repeatWord("zero", 3) + " uno " + repeatWord("zero", 12));

    EXPECT_EQ(run(convertCardinal, "il", "12.345.678.901.234"), 0);
    EXPECT_EQ(output(), "il uno due tre quattro cinque sei sette otto nove zero uno due tre quattro");
}

// One space is added only when the earlier output is not empty and does not already end in a
// space.
TEST_F(CardinalTest, KeepsAndSeparatesEarlierOutput) {
    const ConverterCase cases[] = {
        {"meno", "1000", "meno mille"},
        {"meno", "2000", "meno due mila"},
        {"meno", "0", "meno zero"},
        {"meno ", "1000", "meno mille"},
        {"meno ", "21", "meno ventuno"},
        {"a  ", "5", "a  cinque"},   // earlier spaces are not the converter's to remove
        {"a\t", "5", "a\t cinque"},  // only the space counts as a separator
        {" ", "3", " tre"},
    };
    for (const auto& c : cases) {
        // The brackets make trailing spaces in the earlier output visible in a failure message.
        SCOPED_TRACE(std::string("[") + c.before + "] " + c.text);
        EXPECT_EQ(run(convertCardinal, c.before, c.text), 0);
        EXPECT_EQ(output(), c.expected);
    }
}

// No grouping takes place and leading zeros count, so "007" gives three words. Other bytes are
// skipped, and earlier output is set apart as in the cardinal reading.
TEST_F(CardinalTest, DigitReadingSpeaksEachDigit) {
    const ConverterCase cases[] = {
        {"", "007", "zero zero sette"},         {"", "12a3", "uno due tre"},
        {"", "2024", "due zero due quattro"},   {"", "abc", ""},
        {"tel.", "0 6-1", "tel. zero sei uno"}, {"tel. ", "9", "tel. nove"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(run(convertDigits, c.before, c.text), 0);
        EXPECT_EQ(output(), c.expected);
    }
}

TEST_F(CardinalTest, SpellsBelowThousandSeparatedFromEarlierText) {
    struct Row {
        int v;
        const char* before;
        const char* expected;
    };
    const Row rows[] = {
        {1, "", "uno"},
        {8, "x", "x otto"},
        {38, "", "trentotto"},
        {71, "x ", "x settantuno"},
        {100, "x", "x cento"},
        {300, "", "tre cento"},
        {808, "", "otto cento otto"},
        {990, "", "nove cento novanta"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.v);
        // The temporary string lives until the end of the full expression, so its pointer stays
        // valid throughout the call.
        EXPECT_EQ(run(convertCardinal, r.before, std::to_string(r.v).c_str()), 0);
        EXPECT_EQ(output(), r.expected);
    }
}

// An internal step, which a host does not reach.
#ifndef NLP_IT_TESTS_THROUGH_MODULE
TEST_F(CardinalTest, CollectDigitsAppendsOnlyAsciiDigits) {
    // The digits go straight after the "9" already held, with no space between. Bytes such as \xb3
    // are negative where char is signed, and must still be skipped.
    setOutput("9");
    EXPECT_EQ(nlp_it::collectDigits("+1 2\xb3x3\x80", out_), 0);
    EXPECT_EQ(output(), "9123");
}
#endif

// Empty text is an error, unlike text that merely holds no digits, which returns 0.
TEST_F(CardinalTest, MissingArgumentsGiveMinusTenAndLeaveOutputAlone) {
    for (ConverterFn fn : {convertCardinal, convertDigits}) {
        EXPECT_EQ(run(fn, "keep", nullptr), -10);
        EXPECT_EQ(run(fn, "keep", ""), -10);
        EXPECT_EQ(output(), "keep");
        // Called directly because run has no parameter for the output string.
        EXPECT_EQ(fn("12", nullptr), -10);
    }
}

}  // namespace
