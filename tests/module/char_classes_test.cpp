/*
 * Pins the contents of the Italian character sets and of the letter test, then compares the class
 * bits with both for each 16-bit unit. The sets are zero-terminated strings whose order counts, so
 * one helper unpacks them for direct comparison. The bit tests take isMember and isItalianLetter
 * as their reference, so a failure in the set or letter tests is best settled first.
 */
#include "module/char_classes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlp_it::isItalianLetter;
using nlp_it::isMember;

// Stops at the terminating zero and leaves it out. Order and duplicates survive, so comparing the
// result also catches a reordered or repeated unit.
std::vector<char16_t> members(const char16_t* set) {
    std::vector<char16_t> units;
    for (const char16_t* p = set; *p != 0; ++p) units.push_back(*p);
    return units;
}

TEST(ItalianLetter, HasExactlyTheAsciiLettersAndTwentyAccentedVowels) {
    const std::u16string accented = u"ÀÁÈÉÌÍÒÓÙÚàáèéìíòóùú";
    std::vector<char16_t> letters;
    // The counter is an int because a char16_t wraps from 0xFFFF to 0 and the loop would never
    // end.
    for (int u = 0; u <= 0xFFFF; ++u)
        if (isItalianLetter(static_cast<char16_t>(u))) letters.push_back(static_cast<char16_t>(u));
    // 26 capitals, 26 small letters and 20 accented vowels make 72. With the count fixed, the
    // membership checks below leave no room for an extra letter.
    ASSERT_EQ(letters.size(), 72u);
    for (char16_t c : accented) EXPECT_TRUE(isItalianLetter(c)) << std::hex << int(c);
    for (char16_t c = u'A'; c <= u'Z'; ++c) EXPECT_TRUE(isItalianLetter(c));
    for (char16_t c = u'a'; c <= u'z'; ++c) EXPECT_TRUE(isItalianLetter(c));
}

TEST(ItalianLetter, RejectsNeighbours) {
    // '@' and '[' enclose A to Z, '`' and '{' enclose a to z, so a range that is off by one fails
    // here. U+0100 lies just past Latin-1.
    for (char16_t c : std::u16string(u"êÂÎÑÇÄßñ0'@[`{\u2019\u0100"))
        EXPECT_FALSE(isItalianLetter(c)) << std::hex << int(c);
}

TEST(CharacterSets, HoldTheirMembersInStoredOrder) {
    std::vector<char16_t> punctuation;
    // Collects printable ASCII without letters and digits in ascending order: 94 units less 62
    // leaves 32 marks, which the set must store in that same order.
    for (char16_t c = 0x21; c <= 0x7E; ++c) {
        bool letterOrDigit = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        if (!letterOrDigit) punctuation.push_back(c);
    }
    EXPECT_EQ(members(nlp_it::kPunctuation), punctuation);
    EXPECT_EQ(members(nlp_it::kOpenMarks),
              (std::vector<char16_t>{0x22, 0x27, 0x28, 0x2B, 0x2D, 0x3C, 0x5B, 0x60, 0x7B}));
    EXPECT_EQ(members(nlp_it::kPauseMarks), (std::vector<char16_t>{0x0A, 0x21, 0x2C, 0x2E, 0x3B, 0x3F}));
    EXPECT_EQ(members(nlp_it::kDigits),
              (std::vector<char16_t>{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
    // The stored order is not ascending here, so sorting this set would fail the test.
    EXPECT_EQ(members(nlp_it::kSpaces), (std::vector<char16_t>{0x20, 0x09, 0x0D, 0x0A}));
    EXPECT_EQ(members(nlp_it::kCurrency), (std::vector<char16_t>{0x24, 0x20AC, 0x00A3, 0x00A5}));
    EXPECT_EQ(std::u16string(nlp_it::kLocale), u"it-IT");
    EXPECT_EQ(std::u16string(nlp_it::kLangCode), u"it");
}

// '$' and the newline each belong to two sets, so a caller that tests one set before the other
// gets an answer that depends on the order. The no-break space is no space.
TEST(CharacterSets, OverlapAsTheScannersRelyOn) {
    for (char16_t c : members(nlp_it::kOpenMarks)) EXPECT_TRUE(isMember(nlp_it::kPunctuation, c)) << char(c);
    EXPECT_TRUE(isMember(nlp_it::kPunctuation, u'$'));
    EXPECT_TRUE(isMember(nlp_it::kCurrency, u'$'));
    EXPECT_TRUE(isMember(nlp_it::kCurrency, u'\u20AC'));
    EXPECT_FALSE(isMember(nlp_it::kPunctuation, u'\u20AC'));
    EXPECT_TRUE(isMember(nlp_it::kSpaces, u'\n'));
    EXPECT_TRUE(isMember(nlp_it::kPauseMarks, u'\n'));
    EXPECT_FALSE(isMember(nlp_it::kSpaces, u'\u00A0'));
}

// A search in the manner of wcschr finds the terminator when asked for 0, which would make 0 a
// member of each set unless isMember rules it out.
TEST(CharacterSets, TerminatorIsNoMember) {
    for (const char16_t* set : {nlp_it::kPunctuation, nlp_it::kOpenMarks, nlp_it::kPauseMarks,
                                nlp_it::kDigits, nlp_it::kSpaces, nlp_it::kCurrency})
        EXPECT_FALSE(isMember(set, 0));
}

// The class bits let the scanners skip the host's membership test only where its answer is known. For every
// unit and every set, a set bit must be exactly the host's verdict; a bit set on a non-member would only cost
// a call, a bit missing on a member would change a result.
TEST(ClassBits, AgreeWithTheHostForEveryUnitAndSet) {
    struct SetBit {
        const char16_t* set;
        uint8_t bit;
    };
    const SetBit sets[] = {
        {nlp_it::kDigits, nlp_it::kDigitsBit},       {nlp_it::kPunctuation, nlp_it::kPunctuationBit},
        {nlp_it::kCurrency, nlp_it::kCurrencyBit},   {nlp_it::kSpaces, nlp_it::kSpacesBit},
        {nlp_it::kOpenMarks, nlp_it::kOpenMarksBit}, {nlp_it::kPauseMarks, nlp_it::kPauseMarksBit}};
    for (int u = 0; u <= 0xFFFF; ++u) {
        const char16_t unit = static_cast<char16_t>(u);
        const uint8_t bits = nlp_it::classBits(unit);
        ASSERT_EQ((bits & nlp_it::kLetterBit) != 0, isItalianLetter(unit)) << std::hex << u;
        ASSERT_EQ((bits & nlp_it::kApostropheBit) != 0, unit == u'\'') << std::hex << u;
        // The apostrophe, for example, must carry its own bit and those of punctuation and open
        // marks, and no other.
        for (const SetBit& s : sets)
            ASSERT_EQ((bits & s.bit) != 0, isMember(s.set, unit))
                << "unit " << std::hex << u << " bit " << int(s.bit);
    }
}

// For sets unknown at compile time every non-zero unit is left to the host; letters stay exact.
TEST(ClassBits, LeaveEverySetOpenForUnknownSets) {
    for (int u = 0; u <= 0xFFFF; ++u) {
        const char16_t unit = static_cast<char16_t>(u);
        const uint8_t bits = nlp_it::classBitsAnySets(unit);
        // Comparing with the whole mask demands all the set bits together for a non-zero unit; a
        // plain test for non-zero would pass with one of them.
        ASSERT_EQ((bits & nlp_it::kAnySetBits) == nlp_it::kAnySetBits, u != 0) << std::hex << u;
        ASSERT_EQ((bits & nlp_it::kLetterBit) != 0, isItalianLetter(unit)) << std::hex << u;
        ASSERT_EQ((bits & nlp_it::kApostropheBit) != 0, unit == u'\'') << std::hex << u;
    }
}

}  // namespace
