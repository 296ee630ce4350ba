// Ordinals ("xord") and month names ("xmonth").
#include "verbalize_fixture.h"

namespace {

using nlp_it::convertMonth;
using nlp_it::convertOrdinal;

using OrdinalTest = VerbalizeTest;

TEST_F(OrdinalTest, SpeaksOrdinals) {
    // The ending goes on the last word only: 21000 is "ventuno mila" as a cardinal and becomes
    // "ventuno millesimo". Small numbers standing alone have their own words, such as "primo", but
    // after a larger part the regular form is used, so 1001 ends in "unesimo". From thirteen
    // digits on, leading zeros aside, the digits are read singly.
    const ConverterCase cases[] = {
        {"", "0", "zeresimo"},
        {"", "00", "zeresimo"},
        {"", "1", "primo"},
        {"", "01", "primo"},
        {"", "3", "terzo"},
        {"", "10", "decimo"},
        {"", "13", "tredicesimo"},
        {"", "19", "diciannovesimo"},
        {"", "20", "ventesimo"},
        {"", "22", "ventiduesimo"},
        {"", "30", "trentesimo"},
        {"", "33", "trentatreesimo"},
        {"", "99", "novantanovesimo"},
        {"", "100", "centesimo"},
        {"", "106", "cento seiesimo"},
        {"", "200", "due centesimo"},
        {"", "1000", "millesimo"},
        {"", "1001", "mille unesimo"},
        {"", "2000", "due millesimo"},
        {"", "21000", "ventuno millesimo"},
        {"", "1000000", "un milionesimo"},
        {"", "1001000", "un milione millesimo"},
        {"", "3000000", "tre milionesimo"},
        {"", "1000000000", "un miliardesimo"},
        {"", "2000000000", "due miliardesimo"},
        {"", "2000001000", "due miliardi millesimo"},
        {"", "0019", "diciannovesimo"},  // two significant digits after the zeros
        {"", "n. 3\xc2\xba", "terzo"},   // non-digits dropped, "\u00ba" too
        {"", "1000000000000", "uno " + repeatWord("zero", 12)},
        {"", "01000000000000", "zero uno " + repeatWord("zero", 12)},  // no ending when read digit by digit
        {"", "abc", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(run(convertOrdinal, c.before, c.text), 0);
        EXPECT_EQ(output(), c.expected);
    }
}

TEST_F(OrdinalTest, EndingOfTheLastGroup) {
    // Most words lose their final vowel before "esimo" (ventuno, ventunesimo), while a final "tre"
    // or "sei" keeps it: 23 gives "ventitreesimo" and 26 "ventiseiesimo". The teens are not
    // affected by that exception, so 113 ends in "tredicesimo" and 116 in "sedicesimo".
    const ConverterCase cases[] = {
        {"", "21", "ventunesimo"},
        {"", "23", "ventitreesimo"},
        {"", "26", "ventiseiesimo"},
        {"", "28", "ventottesimo"},
        {"", "101", "cento unesimo"},
        {"", "103", "cento treesimo"},
        {"", "111", "cento undicesimo"},
        {"", "113", "cento tredicesimo"},
        {"", "116", "cento sedicesimo"},
        {"", "180", "cento ottantesimo"},
        {"", "2013", "due mila tredicesimo"},
        {"", "1000006", "un milione seiesimo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(run(convertOrdinal, c.before, c.text), 0);
        EXPECT_EQ(output(), c.expected);
    }
}

TEST_F(OrdinalTest, ScaleWordOfEarlierOutputIsNeverReplaced) {
    // A space is put in only where the earlier text does not already end in one: "il" with 1 gives
    // "il primo", and "il " with 2000 does not get a second space.
    const ConverterCase cases[] = {
        {"il", "1", "il primo"},
        {"il", "1000", "il millesimo"},
        {"il", "0", "il zeresimo"},
        {"il ", "2000", "il due millesimo"},
        {"mille", "1000000", "mille un milionesimo"},
        // The earlier text ends in a scale word; only the converter's own last word may change.
        {"due mila", "5", "due mila quinto"},
        {"due mila", "25", "due mila venticinquesimo"},
        {"due mila ", "21", "due mila ventunesimo"},
        {"mila", "1000", "mila millesimo"},
        {"milioni", "abc", "milioni"},
    };
    for (const auto& c : cases) {
        // The brackets make a trailing space in the earlier text visible in a failure message.
        SCOPED_TRACE(std::string("[") + c.before + "] " + c.text);
        EXPECT_EQ(run(convertOrdinal, c.before, c.text), 0);
        EXPECT_EQ(output(), c.expected);
    }
}

TEST_F(OrdinalTest, SpeaksMonthNumbers) {
    // A number outside 1 to 12 is not an error: the converter returns 0 and adds nothing. The sign
    // counts here, so "-3" is out of range, whereas the ordinal converter drops non-digits.
    const ConverterCase cases[] = {
        {"", "1", "gennaio"},
        {"", "03", "marzo"},
        {"", "12", "dicembre"},
        {"il", "5", "il maggio"},
        {"il ", "8", "il agosto"},
        {"", "0", ""},
        {"", "13", ""},
        {"", "-3", ""},
        {"", "x3", ""},  // read as a whole number, not digit by digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(run(convertMonth, c.before, c.text), 0);
        EXPECT_EQ(output(), c.expected);
    }
}

TEST_F(OrdinalTest, MissingArgumentsGiveMinusTenAndLeaveOutputAlone) {
    for (ConverterFn fn : {convertOrdinal, convertMonth}) {
        // Null and empty text are both treated as missing, unlike "abc", which has text but no
        // digits and returns 0.
        EXPECT_EQ(run(fn, "keep", nullptr), -10);
        EXPECT_EQ(run(fn, "keep", ""), -10);
        EXPECT_EQ(output(), "keep");
        // The text is valid here, so the code can only come from the null output.
        EXPECT_EQ(fn("3", nullptr), -10);
    }
}

}  // namespace
