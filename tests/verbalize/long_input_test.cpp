// Inputs of any length: no fixed buffer, nothing read past the terminator, digit by digit when long.
#include <random>
#include <vector>

#include "verbalize_fixture.h"

namespace {

using nlp_it::convertCardinal;
using nlp_it::convertDigits;
using nlp_it::convertOrdinal;

const char* const kDigitWords[10] = {"zero",   "uno", "due",   "tre",  "quattro",
                                     "cinque", "sei", "sette", "otto", "nove"};

std::string spokenDigits(const std::string& digits) {
    std::string s;
    // Indexing by c - '0' requires pure digits: "70" gives "sette zero", with no space before the
    // first word.
    for (char c : digits) s += (s.empty() ? "" : " ") + std::string(kDigitWords[c - '0']);
    return s;
}

using LongInputTest = VerbalizeTest;

TEST_F(LongInputTest, HundredThousandDigitsAreReadOneByOne) {
    // The fixed seed makes each run test the same digits.
    std::mt19937 rng(20240611);
    std::string digits(100000, '0');
    for (char& c : digits) c = static_cast<char>('0' + rng() % 10);
    // A first digit other than zero keeps all 100000 digits significant, far beyond the twelve
    // that are still read as one number.
    digits[0] = '7';
    const std::string expected = spokenDigits(digits);
    for (ConverterFn fn : {convertCardinal, convertOrdinal, convertDigits}) {
        EXPECT_EQ(run(fn, "", digits.c_str()), 0);
        EXPECT_EQ(output().size(), expected.size());
        // Compared inside EXPECT_TRUE so that a mismatch does not print both huge strings.
        EXPECT_TRUE(output() == expected);
    }
}

TEST_F(LongInputTest, MegabyteInputs) {
    const size_t mb = 1 << 20;
    // Exactly sized heap copies, so that a read past the terminator leaves the block.
    auto exact = [](const std::string& s) {
        std::vector<char> v(s.begin(), s.end());
        v.push_back('\0');
        return v;
    };

    auto fives = exact(std::string(mb, '5'));
    EXPECT_EQ(run(convertDigits, "", fives.data()), 0);
    // "cinque" has 6 letters, and mb words have mb - 1 spaces between them.
    EXPECT_EQ(output().size(), mb * 6 + (mb - 1));
    EXPECT_EQ(output().substr(0, 13), "cinque cinque");

    // Leading zeros do not count towards the length that switches to digit-by-digit reading, so
    // this is still 21.
    auto zerosThenNumber = exact(std::string(mb, '0') + "21");
    EXPECT_EQ(run(convertCardinal, "", zerosThenNumber.data()), 0);
    EXPECT_EQ(output(), "ventuno");
    EXPECT_EQ(run(convertOrdinal, "il", zerosThenNumber.data()), 0);
    EXPECT_EQ(output(), "il ventunesimo");

    auto zeros = exact(std::string(mb, '0'));
    EXPECT_EQ(run(convertOrdinal, "", zeros.data()), 0);
    EXPECT_EQ(output(), "zeresimo");

    // Separators between the digits of a twelve-digit number.
    std::string spaced(mb, '.');
    // The only two digits are 2 and 1, and the 1 is the last character, so the scan has to cover
    // the whole megabyte to say "ventuno".
    spaced[100] = '2';
    spaced[mb - 1] = '1';
    auto sparse = exact(spaced);
    EXPECT_EQ(run(convertCardinal, "", sparse.data()), 0);
    EXPECT_EQ(output(), "ventuno");

    auto letters = exact(std::string(mb, 'x'));
    for (ConverterFn fn : {convertCardinal, convertOrdinal, convertDigits}) {
        // Text without digits counts as success and adds nothing, not even a separating space.
        EXPECT_EQ(run(fn, "keep", letters.data()), 0);
        EXPECT_EQ(output(), "keep");
    }
}

TEST_F(LongInputTest, LongCharactersInput) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "a7 ";
    // The "characters" kind replaces earlier output, so "old" must be gone from the result.
    setOutput("old");
    EXPECT_EQ(nlp_it::sayAs(text.c_str(), out_, "characters", nullptr, nullptr), 0);
    std::string expected;
    for (int i = 0; i < 100000; ++i) expected += (i == 0 ? "" : " ") + std::string("a sette");
    EXPECT_TRUE(output() == expected);
}

}  // namespace
