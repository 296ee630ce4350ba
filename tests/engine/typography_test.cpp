#include "text/typography.h"

#include <gtest/gtest.h>

namespace {

using engine::mapTypography;

TEST(Typography, MapsEachTypographicCharacter) {
    struct Case {
        char16_t from;
        const char16_t* to;
    };
    const Case cases[] = {
        {u'\u2019', u"'"},    {u'\u2018', u"'"},   {u'\u00AB', u"\""},  {u'\u00BB', u"\""},
        {u'\u201C', u"\""},   {u'\u201D', u"\""},  {u'\u201E', u"\""},  {u'\u2013', u"-"},
        {u'\u2014', u"-"},    {u'\u00A0', u" "},   {u'\u2026', u"..."}, {u'\u2212', u"-"},
        {u'\u2044', u"/"},    {u'\u00BD', u"1/2"}, {u'\u00BE', u"3/4"}, {u'\u215E', u"7/8"},
        {u'\u2152', u"1/10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mapTypography(std::u16string(1, c.from)), c.to) << static_cast<unsigned>(c.from);
    }
}

TEST(Typography, KeepsEverythingElse) {
    // Letters the module accepts, ASCII punctuation, and characters with no mapping all pass unchanged.
    const std::u16string kept = u"Perch\u00E9 l'acqua \"bolle\" - (3 \u20AC) \u00F1 \u00B0 \u0394 \U0001F600";
    EXPECT_EQ(mapTypography(kept), kept);
    EXPECT_EQ(mapTypography(u""), u"");
}

TEST(Typography, MapsWithinASentence) {
    EXPECT_EQ(mapTypography(u"L\u2019anno \u00ABbello\u00BB \u2013 dice\u2026 fine"),
              u"L'anno \"bello\" - dice... fine");
    // A vulgar fraction stands apart from a digit before it, and from nothing else.
    EXPECT_EQ(mapTypography(u"2\u00BD kg, \u2153"), u"2 1/2 kg, 1/3");
    EXPECT_EQ(mapTypography(u"(\u00BD) x\u00BC"), u"(1/2) x1/4");
    // Every table entry maps to text the module accepts: ASCII only.
    std::size_t count = 0;
    const engine::TypographicMapping* table = engine::typographicMappings(count);
    ASSERT_GT(count, 0u);
    for (std::size_t i = 0; i < count; ++i)
        for (const char16_t* p = table[i].to; *p; ++p) EXPECT_LT(*p, 0x80) << table[i].description;
}

// Plain text is passed over a block of units at a time: a mapped character is found wherever it stands in
// a long text, and one that is not mapped but lies among the blocks' units stays.
TEST(Typography, MapsAtEveryPlaceInALongText) {
    const std::u16string plain(100, u'a');
    for (std::size_t at = 0; at < plain.size(); ++at) {
        for (const auto& [from, to] : {std::pair<char16_t, const char16_t*>{u'\u2019', u"'"},
                                       {u'\u00BD', u"1/2"},
                                       {u'\u00E8', u"\u00E8"}}) {
            std::u16string text = plain, expected = plain;
            text[at] = from;
            expected.replace(at, 1, to);
            EXPECT_EQ(mapTypography(text), expected) << at << " " << static_cast<unsigned>(from);
        }
    }
}

}  // namespace
