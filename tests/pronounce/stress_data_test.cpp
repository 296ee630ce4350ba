/*
 * Tests the stress table from its text format to its effect on transcriptions. Small tables parsed
 * from literals pin down which lines are accepted, how the results are sorted and how a lookup
 * chooses between whole words and endings. The built-in table is then checked entry by entry: the
 * plain spelling must be read like the accented one, and removing the entry's line must change the
 * reading. For that removal the line number stored in each entry is used to cut the embedded text,
 * which is then parsed again. The last test passes no table at all and shows the default stress.
 */
#include "pronounce/stress_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pronounce/italian_rules.h"
#include "transcription_check.h"

namespace {

using pronounce::detail::Accent;
using pronounce::detail::StressTable;

// Copies byte for byte, which is right only for ASCII. The plain form of an entry qualifies, since
// its accent is held separately as a vowel index and a kind.
std::u16string widen(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// The accented form of an entry, as a user would write it.
std::u16string written(const pronounce::detail::StressEntry& e) {
    std::u16string w = widen(e.plain);
    static const std::u16string_view grave = u"\u00E0\u00E8\u00EC\u00F2\u00F9",
                                     acute = u"\u00E1\u00E9\u00ED\u00F3\u00FA";
    // The vowel's place in aeiou is also the place of its accented form in both lists: for
    // telefono with vowel 3, e is at 1, so a grave accent gives è. e.vowel must point at one of
    // these five letters, otherwise k is npos and the lookup below runs out of range.
    size_t k = std::u16string_view(u"aeiou").find(w[e.vowel]);
    w[e.vowel] = (e.accent == pronounce::detail::kGrave ? grave : acute)[k];
    return w;
}

// Spaces around an entry and a carriage return are dropped, and a leading hyphen marks a suffix.
// Words come back in alphabetical order, so pesca precedes telefono although its line comes later.
TEST(StressData, ParsesTheLineFormat) {
    const StressTable t = pronounce::detail::parseStressTable(
        "# comment\n"
        "\n"
        "  telèfono  \r\n"
        "-ìbile\n"
        "-ìssimo\n"
        "-ìbili\n"
        "pésca\n"
        "telèfono\n"       // duplicate (line 8)
        "casa\n"           // no accent (9)
        "tàvolà\n"         // two accents (10)
        "Tàvola\n"         // upper case (11)
        "c3\xC3\xA0\n"     // digit (12)
        "\xC3\xA2ncora\n"  // circumflex is no stress mark (13)
        "\xC3\n"           // truncated UTF-8 (14)
        "-\n");            // empty suffix (15)
    ASSERT_EQ(t.words.size(), 2u);
    EXPECT_EQ(t.words[0].plain, "pesca");
    EXPECT_EQ(t.words[0].vowel, 1u);
    EXPECT_EQ(t.words[0].accent, pronounce::detail::kAcute);
    EXPECT_EQ(t.words[1].plain, "telefono");
    EXPECT_EQ(t.words[1].vowel, 3u);
    EXPECT_EQ(t.words[1].accent, pronounce::detail::kGrave);
    EXPECT_EQ(t.words[1].line, 3u);
    EXPECT_EQ(t.rejectedLines, (std::vector<uint32_t>{8, 9, 10, 11, 12, 13, 14, 15}));
    ASSERT_EQ(t.suffixes.size(), 3u);
    EXPECT_EQ(t.suffixes[0].plain, "issimo");  // longest first
}

TEST(StressData, LooksUpWholeWordsThenLongestSuffix) {
    const StressTable t = pronounce::detail::parseStressTable("ménte\n-ènte\n-ménte\nàbile\n-ìbile\n");
    struct Case {
        std::string_view word;
        bool found;
        uint32_t vowel;
        Accent accent;
    };
    // The vowel index counts from the start of the word, not of the suffix: -ménte begins at 5 in
    // dolcemente and its stressed vowel is 1 further on, hence 6.
    const Case cases[] = {
        {"mente", true, 1, pronounce::detail::kAcute},       // whole word
        {"dolcemente", true, 6, pronounce::detail::kAcute},  // -ménte, not -ènte
        {"studente", true, 4, pronounce::detail::kGrave},    // -ènte
        {"ente", true, 0, pronounce::detail::kGrave},        // the suffix itself is a word
        {"abile", true, 0, pronounce::detail::kGrave},      {"possibile", true, 4, pronounce::detail::kGrave},
        {"nte", false, 0, pronounce::detail::kNoAccent},    {"casa", false, 0, pronounce::detail::kNoAccent},
        {"", false, 0, pronounce::detail::kNoAccent},
    };
    for (const Case& c : cases) {
        // 99 is an index no case expects, so a lookup that reports success without setting the
        // vowel fails the comparison.
        uint32_t vowel = 99;
        Accent accent = pronounce::detail::kNoAccent;
        SCOPED_TRACE(std::string(c.word));
        EXPECT_EQ(pronounce::detail::findStress(t, c.word, vowel, accent), c.found);
        if (!c.found) continue;
        EXPECT_EQ(vowel, c.vowel);
        EXPECT_EQ(accent, c.accent);
    }
}

TEST(StressData, BuiltinFileIsCleanAndEmbedded) {
    const StressTable& t = pronounce::detail::builtinStressTable();
    EXPECT_TRUE(t.rejectedLines.empty()) << "first rejected line: " << t.rejectedLines.front();
    EXPECT_GT(t.words.size(), 200u);
    EXPECT_GT(t.suffixes.size(), 20u);
    EXPECT_NE(pronounce::detail::builtinStressText().find("telèfono"), std::string_view::npos);
}

// Looking a word up must give what writing its accent gives, and the result must be well formed.
TEST(StressData, EntriesActLikeAWrittenAccent) {
    const StressTable& t = pronounce::detail::builtinStressTable();
    std::string fromTable, fromAccent;
    // Suffixes can be tested as if they were words because an ending also matches a word that
    // consists of nothing else, as ente does above.
    for (const auto* list : {&t.words, &t.suffixes}) {
        for (const auto& e : *list) {
            SCOPED_TRACE(e.plain);
            ASSERT_TRUE(pronounce::transcribeItalian(widen(e.plain), fromTable));
            ASSERT_TRUE(pronounce::transcribeItalian(written(e), fromAccent));
            EXPECT_EQ(fromTable, fromAccent);
            EXPECT_TRUE(isWellFormed(fromTable));
        }
    }
}

// Every line must change its own word's transcription: an entry that the rules (or a longer ending) already
// give is dead weight, and usually a mistake in the data.
TEST(StressData, EveryEntryIsNeeded) {
    const std::string_view text = pronounce::detail::builtinStressText();
    const StressTable& full = pronounce::detail::builtinStressTable();
    // lineStarts[n - 1] is where line n begins and lineStarts[n] where the next one does. The text
    // size added at the end closes a last line that has no line break: "ab\ncd" gives 0, 3, 5.
    std::vector<size_t> lineStarts{0};
    for (size_t k = 0; k < text.size(); ++k)
        if (text[k] == '\n') lineStarts.push_back(k + 1);
    lineStarts.push_back(text.size());

    std::string with, without;
    for (const auto* list : {&full.words, &full.suffixes}) {
        for (const auto& e : *list) {
            std::string reduced(text.substr(0, lineStarts[e.line - 1]));
            reduced += text.substr(std::min(lineStarts[e.line], text.size()));
            const StressTable smaller = pronounce::detail::parseStressTable(reduced);
            const std::u16string word = widen(e.plain);
            ASSERT_TRUE(pronounce::detail::transcribeWith(word, with, &full));
            ASSERT_TRUE(pronounce::detail::transcribeWith(word, without, &smaller));
            EXPECT_NE(with, without) << "line " << e.line << " (" << e.plain << ") changes nothing";
        }
    }
}

// A null table leaves only the rules: the stress falls on the last syllable but one, giving f-o1.
// An accent in the spelling needs no table, and its grave è also makes the vowel open, E1.
TEST(StressData, WithoutExceptionsTheDefaultRulesApply) {
    std::string out;
    ASSERT_TRUE(pronounce::detail::transcribeWith(u"telefono", out, nullptr));
    EXPECT_EQ(out, "t-e|l-e|f-o1|n-o");
    ASSERT_TRUE(pronounce::detail::transcribeWith(u"tel\u00E8fono", out, nullptr));
    EXPECT_EQ(out, "t-e|l-E1|f-o|n-o");
}

}  // namespace
