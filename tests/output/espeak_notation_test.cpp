// The espeak notation: every line of its table does what it says, and whole words come out as espeak-ng
// 1.51 prints them (espeak-ng -v it -q --ipa).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "output/espeak_notation.h"
#include "utf8.h"

namespace {

using Syllables = std::vector<std::vector<std::u16string>>;

// `stressed` is the index of the stressed syllable in `syllables`, and -1 asks for no stress mark.
// Each call makes its own writer, so nothing carries over from one word to the next.
std::string written(std::u16string_view spelling, const Syllables& syllables, int stressed,
                    engine::EspeakStyle style = {}) {
    engine::EspeakWriter writer(style);
    std::string out;
    writer.write(spelling, syllables, stressed, out);
    return out;
}

// A true result from decodeUtf8 fails the test, but EXPECT lets it run on, and whatever was
// decoded is still returned.
std::u16string u16(std::string_view s) {
    std::u16string out;
    EXPECT_FALSE(engine::decodeUtf8(s, out));
    return out;
}

std::string withoutTie(std::string s) {
    // U+0361, the tie bar, takes two bytes in UTF-8, hence the erase of 2: "t͡s" becomes "ts".
    for (std::size_t at; (at = s.find("\u0361")) != std::string::npos;) s.erase(at, 2);
    return s;
}

// Each line of the table, put in a word of its own that shows it, with and without --tie.
TEST(EspeakNotation, EveryTableLineHolds) {
    std::ifstream in(NLP_IT_ESPEAK_TABLE);
    ASSERT_TRUE(in) << NLP_IT_ESPEAK_TABLE;
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cols;
        std::stringstream ss(line);
        for (std::string c; std::getline(ss, c, '\t');) cols.push_back(c);
        // Columns are split at tabs: the kind, the phones with spaces between them, the output
        // with its ties, and an optional fourth with letters of the spelling.
        ASSERT_GE(cols.size(), 3u) << line;
        const std::string& kind = cols[0];
        const std::string& tied = cols[2];
        std::vector<std::u16string> phones;
        std::stringstream ps(cols[1]);
        for (std::string p; ps >> p;) phones.push_back(u16(p));
        // The optional letters are put between two vowels, so "xy" would give the spelling "axya";
        // a line without them gets a neutral word.
        const std::u16string spelling = cols.size() > 3 ? u"a" + u16(cols[3]) + u"a" : u"word";
        Syllables word;
        int stressed = 0;
        std::string expected;
        if (kind == "symbol") {
            word = {{u"a", phones[0]}};
            expected = "\u02C8a" + tied;
        } else if (kind == "long") {
            // The two phones lie on either side of a syllable boundary, yet a single output has to
            // stand for both.
            word = {{u"a", phones[0]}, {phones[1], u"a"}};
            expected = "\u02C8a" + tied + "a";
        } else if (kind == "before") {
            word = {{u"a", phones[0]}, {phones[1], u"a"}};
            // Only the first phone is under test here, so the second is expected as the writer
            // itself gives it alone, with no spelling and no stress.
            expected = "\u02C8a" + tied + written(u"", {{phones[1]}}, -1) + "a";
        } else if (kind == "medial") {
            word = {{u"t", phones[0], phones[1]}};
            // The syllable is stressed, but the mark goes right before the vowel, after the phone
            // under test.
            expected = "t" + tied + "\u02C8" + written(u"", {{phones[1]}}, -1);
        } else if (kind == "glide") {
            word = {{u"t", phones[0], phones[1]}};
            expected = "t\u02C8" + engine::toUtf8(phones[0]) + tied;
        } else if (kind == "unstressed") {
            // Stress moves to the second syllable, which leaves the phone both unstressed and away
            // from the end of the word, unlike the "final" case.
            word = {{u"t", phones[0]}, {u"t", u"a"}};
            stressed = 1;
            expected = "t" + tied + "t\u02C8a";
        } else if (kind == "final") {
            word = {{u"t", u"a"}, {u"t", phones[0]}};
            expected = "t\u02C8at" + tied;
        } else {
            // FAIL leaves the test at once, so a new kind in the table needs a branch here before
            // the lines after it are checked.
            FAIL() << "unknown kind in: " << line;
        }
        engine::EspeakStyle tie;
        tie.tie = true;
        EXPECT_EQ(written(spelling, word, stressed, tie), expected) << line;
        // The table holds only the tied form; taking the ties out gives the plain one, so each
        // line checks both styles.
        EXPECT_EQ(written(spelling, word, stressed), withoutTie(expected)) << line;
        ++checked;
    }
    // Without a minimum, an empty or cut table would pass with next to nothing checked.
    EXPECT_GT(checked, 30);
}

struct WordCase {
    const char16_t* spelling;
    Syllables syllables;  // nlp-it's phones, the no-release mark included
    int stressed;
    const char* espeak;  // espeak-ng's IPA for the word
};

// Whole words, as the lexicon's transcriptions give them and espeak-ng prints them.
TEST(EspeakNotation, WordsAsEspeakNgPrintsThem) {
    // Doubled consonants don't share one outcome: "tutti" gets a length mark, "bello" keeps both
    // letters, "pesce" has a single ʃ and "carro" ends in a different r. The rows with -1 are
    // words printed without stress.
    const WordCase cases[] = {
        {u"tutti", {{u"t", u"u", u"t\u031A"}, {u"t", u"i"}}, 0, "tˈutːɪ"},
        {u"marzo", {{u"m", u"a", u"r\u031A"}, {u"ʦ", u"o"}}, 0, "mˈartso"},
        {u"pizza", {{u"p", u"i", u"t\u031A"}, {u"ʦ", u"a"}}, 0, "pˈitsːa"},
        {u"grazie", {{u"ɡ", u"r", u"a", u"t\u031A"}, {u"ʦ", u"j", u"e"}}, 0, "ɡrˈatsje"},
        {u"oggi", {{u"ɔ", u"d\u031A"}, {u"ʤ", u"i"}}, 0, "ˈɔdʒːɪ"},
        {u"carro", {{u"k", u"a", u"r\u031A"}, {u"r", u"o"}}, 0, "kˈarɾo"},
        {u"bello", {{u"b", u"ɛ", u"l\u031A"}, {u"l", u"o"}}, 0, "bˈɛllo"},
        {u"pesce", {{u"p", u"e", u"ʃ"}, {u"ʃ", u"e"}}, 0, "pˈeʃe"},
        {u"figlio", {{u"f", u"i", u"ʎ"}, {u"ʎ", u"o"}}, 0, "fˈiʎo"},
        {u"bisogna", {{u"b", u"i"}, {u"z", u"o", u"ɲ\u031A"}, {u"ɲ", u"a"}}, 1, "bizˈoɲɲa"},
        {u"lungo", {{u"l", u"u", u"n\u031A"}, {u"ɡ", u"o"}}, 0, "lˈuŋɡo"},
        {u"banco", {{u"b", u"a", u"n\u031A"}, {u"k", u"o"}}, 0, "bˈanko"},
        {u"cinghiale", {{u"ʧ", u"i", u"n\u031A"}, {u"ɡ", u"j", u"a"}, {u"l", u"e"}}, 1, "tʃiŋɡjˈale"},
        {u"pausa", {{u"p", u"a", u"w"}, {u"z", u"a"}}, 0, "pˈaʊza"},
        {u"dei", {{u"d", u"e", u"j"}}, 0, "dˈeɪ"},
        {u"poi", {{u"p", u"ɔ", u"j"}}, 0, "pˈɔi"},
        {u"mai", {{u"m", u"a", u"j"}}, 0, "mˈaj"},
        {u"nuovo", {{u"n", u"w", u"ɔ"}, {u"v", u"o"}}, 0, "nʊˈɔvo"},
        {u"uomo", {{u"w", u"ɔ"}, {u"m", u"o"}}, 0, "wˈɔmo"},
        {u"quando", {{u"k", u"w", u"a", u"n\u031A"}, {u"d", u"o"}}, 0, "kwˈando"},
        {u"fumare", {{u"f", u"u"}, {u"m", u"a"}, {u"r", u"e"}}, 1, "fʊmˈare"},
        {u"di", {{u"d", u"i"}}, -1, "dɪ"},
        {u"un", {{u"u", u"n\u031A"}}, -1, "ʊn"},
        {u"i", {{u"i"}}, -1, "i"},
        {u"città", {{u"ʧ", u"i", u"t\u031A"}, {u"t", u"a"}}, 1, "tʃitːˈa"},
    };
    for (const WordCase& c : cases)
        EXPECT_EQ(written(c.spelling, c.syllables, c.stressed), c.espeak) << engine::toUtf8(c.spelling);
}

TEST(EspeakNotation, SeparatorsStressAndSyllables) {
    const Syllables tutti = {{u"t", u"u", u"t\u031A"}, {u"t", u"i"}};
    const Syllables marzo = {{u"m", u"a", u"r\u031A"}, {u"ʦ", u"o"}};
    engine::EspeakStyle phones;
    phones.phoneSeparator = " ";
    // The separator goes between phones and not after the stress mark, which stays attached to its
    // vowel.
    EXPECT_EQ(written(u"tutti", tutti, 0, phones), "t ˈu tː ɪ");  // a long consonant is one phone
    engine::EspeakStyle noStress;
    noStress.stress = false;
    EXPECT_EQ(written(u"tutti", tutti, 0, noStress), "tutːɪ");
    // Asked for, the syllable boundary splits a long consonant in two.
    engine::EspeakStyle syllables;
    // No separator is set yet, so the full stop expected next is the style's default.
    syllables.syllables = true;
    EXPECT_EQ(written(u"tutti", tutti, 0, syllables), "tˈut.tɪ");
    syllables.syllableSeparator = "|";
    syllables.tie = true;
    EXPECT_EQ(written(u"marzo", marzo, 0, syllables), "mˈar|t͡so");
    // Same phones with the other syllable stressed: the mark follows the index and lands before
    // the vowel, after the tied t͡s and not at the boundary.
    EXPECT_EQ(written(u"marzo", marzo, 1, syllables), "mar|t͡sˈo");
}

}  // namespace
