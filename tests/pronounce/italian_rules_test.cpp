#include "pronounce/italian_rules.h"
#include "data_files.h"
#include "pronounce/embedded_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "transcription_check.h"

namespace {

struct Case {
    std::u16string_view word;
    std::string_view expected;
};

void expectTable(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        std::string out;
        SCOPED_TRACE(std::string(c.expected));
        ASSERT_TRUE(pronounce::transcribeItalian(c.word, out));
        EXPECT_EQ(out, c.expected);
        EXPECT_TRUE(isWellFormed(out));
    }
}

TEST(ItalianRules, SoftAndHardCAndGWithSilentI) {
    expectTable({
        {u"cena", "tS-e1|n-a"},
        {u"cibo", "tS-i1|b-o"},
        {u"ciao", "tS-a1|o"},
        {u"cioccolato", "tS-o-k|k-o|l-a1|t-o"},
        {u"ciuffo", "tS-u1-f|f-o"},
        {u"camicia", "k-a|m-i1|tS-a"},
        {u"ciliegia", "tS-i|l-j-e1|dZ-a"},
        {u"gelato", "dZ-e|l-a1|t-o"},
        {u"giro", "dZ-i1|r-o"},
        {u"giorno", "dZ-o1-r|n-o"},
        {u"giusto", "dZ-u1|s-t-o"},
        {u"gatto", "g-a1-t|t-o"},
        {u"faccia", "f-a1-t|tS-a"},
        {u"oggi", "O1-d|dZ-i"},
        // A stressed i after c is heard, whether written or known from the exceptions.
        {u"farmacia", "f-a-r|m-a|tS-i1|a"},
        {u"farmacìa", "f-a-r|m-a|tS-i1|a"},
    });
}

TEST(ItalianRules, DigraphsAndTrigraphs) {
    expectTable({
        {u"chi", "k-i1"},
        {u"chiesa", "k-j-E1|z-a"},
        {u"occhio", "O1-k|k-j-o"},
        {u"ghiro", "g-i1|r-o"},
        {u"ghetto", "g-e1-t|t-o"},
        {u"gnocchi", "J-O1-k|k-i"},
        {u"bagno", "b-a1-J|J-o"},
        {u"ogni", "o1-J|J-i"},
        {u"gli", "L-i1"},
        {u"figlio", "f-i1-L|L-o"},
        {u"figli", "f-i1-L|L-i"},
        {u"famiglia", "f-a|m-i1-L|L-a"},
        {u"moglie", "m-o1-L|L-e"},
        {u"inglese", "i-n|g-l-e1|z-e"},
        {u"scena", "S-E1|n-a"},
        {u"pesce", "p-e1-S|S-e"},
        {u"uscire", "u-S|S-i1|r-e"},
        {u"sciarpa", "S-a1-r|p-a"},
        {u"schema", "s-k-e1|m-a"},
        {u"scuola", "s-k-w-O1|l-a"},
        {u"quando", "k-w-a1-n|d-o"},
        {u"acqua", "a1-k|k-w-a"},
        {u"soqquadro", "s-o-k|k-w-a1|d-r-o"},
        {u"guerra", "g-w-E1-r|r-a"},
        {u"guida", "g-w-i1|d-a"},
        {u"lingua", "l-i1-n|g-w-a"},
        {u"hanno", "a1-n|n-o"},
        {u"ho", "O1"},
    });
}

TEST(ItalianRules, GlidesAndHiatus) {
    expectTable({
        {u"piede", "p-j-E1|d-e"},
        {u"uomo", "w-O1|m-o"},
        {u"aiuto", "a|j-u1|t-o"},
        {u"più", "p-j-u1"},
        {u"lui", "l-u1-j"},
        {u"fiume", "f-j-u1|m-e"},
        {u"noia", "n-o1|j-a"},
        {u"mai", "m-a1-j"},
        {u"ahi", "a1-j"},
        {u"causa", "k-a1-w|z-a"},
        {u"italia", "i|t-a1|l-j-a"},
        {u"zii", "dz-i1|i"},
        {u"paura", "p-a|u1|r-a"},
        {u"mio", "m-i1|o"},
        {u"idea", "i|d-E1|a"},
        // A final falling diphthong is stressed.
        {u"vorrei", "v-o-r|r-e1-j"},
        {u"operai", "o|p-e|r-a1-j"},
        {u"colui", "k-o|l-u1-j"},
    });
}

TEST(ItalianRules, ConsonantLengthSAndZ) {
    expectTable({
        {u"tutto", "t-u1-t|t-o"},
        {u"mamma", "m-a1-m|m-a"},
        {u"pizza", "p-i1-t|ts-a"},
        {u"azione", "a-t|ts-j-o1|n-e"},
        // No vowel on one side: the consonant is single.
        {u"watt", "w-a1-t"},
        {u"jazz", "j-a1-ts"},
        {u"stress", "s-t-r-e1-s"},
        {u"casa", "k-a1|z-a"},
        {u"asia", "a1|z-j-a"},
        {u"sole", "s-o1|l-e"},
        {u"rosso", "r-o1-s|s-o"},
        {u"penso", "p-e1-n|s-o"},
        {u"sbaglio", "z-b-a1-L|L-o"},
        {u"sdraio", "z-d-r-a1|j-o"},
        {u"cosmo", "k-o1|z-m-o"},
        {u"marzo", "m-a1-r|ts-o"},
        {u"pranzo", "p-r-a1-n|ts-o"},
        {u"zero", "dz-E1|r-o"},
        {u"taxi", "t-a1-k|s-i"},
        {u"yogurt", "j-o1|g-u-r-t"},
        {u"kiwi", "k-i1|w-i"},
        {u"whisky", "w-i1|s-k-i"},
        {u"jack", "j-a1-k"},
    });
}

TEST(ItalianRules, Syllables) {
    expectTable({
        {u"pasta", "p-a1|s-t-a"},
        {u"treno", "t-r-E1|n-o"},
        {u"atleta", "a-t|l-E1|t-a"},
        {u"ombra", "o1-m|b-r-a"},
        {u"mostro", "m-o1|s-t-r-o"},
        {u"austria", "a1-w|s-t-r-j-a"},
        {u"ritmo", "r-i1-t|m-o"},
        {u"università", "u|n-i|v-e-r|s-i|t-a1"},
        {u"pneumatico", "p-n-e-w|m-a1|t-i|k-o"},
    });
}

TEST(ItalianRules, Stress) {
    expectTable({
        {u"città", "tS-i-t|t-a1"},
        {u"perché", "p-e-r|k-e1"},
        {u"però", "p-e|r-O1"},
        {u"caffè", "k-a-f|f-E1"},
        {u"lunedì", "l-u|n-e|d-i1"},
        {u"telefono", "t-e|l-E1|f-o|n-o"},
        {u"macchina", "m-a1-k|k-i|n-a"},
        {u"musica", "m-u1|z-i|k-a"},
        {u"subito", "s-u1|b-i|t-o"},
        {u"tavola", "t-a1|v-o|l-a"},
        {u"camera", "k-a1|m-e|r-a"},
        {u"pagina", "p-a1|dZ-i|n-a"},
        {u"numero", "n-u1|m-e|r-o"},
        {u"psicologo", "p-s-i|k-O1|l-o|g-o"},
        {u"possibile", "p-o-s|s-i1|b-i|l-e"},
        {u"bellissimo", "b-e-l|l-i1-s|s-i|m-o"},
        {u"ventesimo", "v-e-n|t-E1|z-i|m-o"},
        // Number words as the converters write them.
        {u"virgola", "v-i1-r|g-o|l-a"},
        {u"ventitre", "v-e-n|t-i|t-r-e1"},
        {u"novantatre", "n-o|v-a-n|t-a|t-r-e1"},
        // The accent's direction gives the vowel's quality.
        {u"pésca", "p-e1|s-k-a"},
        {u"pèsca", "p-E1|s-k-a"},
        // A written accent overrides the exceptions data.
        {u"ancora", "a-n|k-o1|r-a"},
        {u"àncora", "a1-n|k-o|r-a"},
        // Case and decomposed accents do not matter.
        {u"MARZO", "m-a1-r|ts-o"},
        {u"CITTÀ", "tS-i-t|t-a1"},
        {u"citta\u0300", "tS-i-t|t-a1"},
    });
}

TEST(ItalianRules, ApostropheForms) {
    expectTable({
        {u"l'acqua", "l-a1-k|k-w-a"},
        {u"l\u2019acqua", "l-a1-k|k-w-a"},
        {u"dell'anno", "d-e-l|l-a1-n|n-o"},
        {u"un'altra", "u|n-a1-l|t-r-a"},
        {u"quest'anno", "k-w-e|s-t-a1-n|n-o"},
        {u"c'è", "tS-E1"},
        // The stress is looked up on the word after the article.
        {u"l'ultimo", "l-u1-l|t-i|m-o"},
        {u"dell'analisi", "d-e-l|l-a|n-a1|l-i|z-i"},
        // A trailing apostrophe stresses the final vowel.
        {u"po'", "p-O1"},
        {u"di'", "d-i1"},
        {u"perche'", "p-e-r|k-e1"},
        {u"dell'", "d-e1-l"},
        // An apostrophe after a final vowel stands for its accent: open, but closed in -ché.
        {u"e'", "E1"},
        {u"puo'", "p-w-O1"},
        {u"c'e'", "tS-E1"},
        {u"poiche'", "p-o-j|k-e1"},
        {u"'sto", "s-t-O1"},
    });
}

TEST(ItalianRules, ForeignLettersFoldToItalian) {
    expectTable({
        {u"niño", "n-i1|n-o"},
        {u"straße", "s-t-r-a1-s|s-e"},
        {u"Müller", "m-u1-l|l-e-r"},
        {u"fête", "f-e1|t-e"},
        {u"Łódź", "l-o1-d-ts"},
        // Characters that are not letters drop out.
        {u"ab\u0431c", "a1-b-k"},
        {u"\xD83D\xDE00"
         u"ciao",
         "tS-a1|o"},
    });
}

TEST(ItalianRules, LettersAreReadByTheirNames) {
    expectTable({
        {u"b", "b-i1"},
        {u"c", "tS-i1"},
        {u"d", "d-i1"},
        {u"f", "E1-f|f-e"},
        {u"g", "dZ-i1"},
        {u"h", "a1-k|k-a"},
        {u"j", "i|l-u1-n|g-a"},
        {u"k", "k-a1-p|p-a"},
        {u"l", "E1-l|l-e"},
        {u"m", "E1-m|m-e"},
        {u"n", "E1-n|n-e"},
        {u"p", "p-i1"},
        {u"q", "k-u1"},
        {u"r", "E1-r|r-e"},
        {u"s", "E1-s|s-e"},
        {u"t", "t-i1"},
        {u"v", "v-u1"},
        {u"w", "d-o-p|p-j-a|v-u1"},
        {u"x", "i1-k-s"},
        {u"y", "i1-p|s-i|l-o-n"},
        {u"z", "dz-E1|t-a"},
        {u"Z", "dz-E1|t-a"},
        {u"\u00C7", "tS-i1"},  // folded letters and combining marks too
        {u"c\u0327", "tS-i1"},
        // The vowels are words: a, e, è, o.
        {u"a", "a1"},
        {u"e", "e1"},
        {u"\u00E8", "E1"},
        {u"O", "o1"},
        {u"\u00F9", "u1"},
        // Two to six letters without a vowel: one word, stressed on the last name.
        {u"tv", "t-i|v-u1"},
        {u"TV", "t-i|v-u1"},
        {u"pc", "p-i|tS-i1"},
        {u"Cnr", "tS-i|E-n|n-e|E1-r|r-e"},
        {u"wc", "d-o-p|p-j-a|v-u|tS-i1"},
        {u"jpg", "i|l-u-n|g-a|p-i|dZ-i1"},
        {u"hkzx", "a-k|k-a|k-a-p|p-a|dz-E|t-a|i1-k-s"},
        // Up to six, doubled letters included.
        {u"http", "a-k|k-a|t-i|t-i|p-i1"},
        {u"cshrc", "tS-i|E-s|s-e|a-k|k-a|E-r|r-e|tS-i1"},
        {u"bcdfgh", "b-i|tS-i|d-i|E-f|f-e|dZ-i|a1-k|k-a"},
        // With a vowel, y included, a run is a word.
        {u"ny", "n-i1"},
        {u"gym", "dZ-i1-m"},
    });
}

TEST(ItalianRules, NoTranscriptionClearsOutput) {
    const std::u16string_view words[] = {
        u"",
        u"123",
        u"\u2014",
        u"\u043C\u0438\u0440",
        u"'''",
        u"\xD800\xDC00\xDFFF",
        u"bcdfghl",  // seven letters without a vowel are no word
        u"l'",
        u"psst",
        std::u16string_view(u"\0\0", 2),
        // Spelling is for words of letters alone.
        u"b2",
        u"b'",
        u"'tv",
        u"t.v",
    };
    for (std::u16string_view w : words) {
        std::string out = "stale";
        EXPECT_FALSE(pronounce::transcribeItalian(w, out)) << out;
        EXPECT_TRUE(out.empty());
    }
}

// The sounds of interjections.txt stay unspoken however drawn out; each line's example is one that the rules
// would otherwise spell (two to six letters, no vowel).
TEST(ItalianRules, InterjectionsAreNotSpelled) {
    const std::string_view text = engine::dataFile("pronounce/interjections.txt");
    pronounce::DataLines lines(text);
    std::size_t entries = 0;
    for (std::string_view line; lines.next(line);) {
        if (line.empty() || line.front() == '#') continue;
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string_view::npos) << line;
        const std::size_t flag = line.find('\t', tab + 1);
        const std::string sound(line.substr(0, tab)), example(line.substr(tab + 1, flag - tab - 1));
        const bool asWritten = flag != std::string_view::npos && line.substr(flag + 1) == "as written";
        SCOPED_TRACE(example);
        std::string runs;
        for (std::size_t k = 0; k < example.size(); ++k)
            if (k == 0 || example[k] != example[k - 1]) runs += example[k];
        EXPECT_EQ(runs, sound);
        EXPECT_GE(example.size(), 2u);
        EXPECT_LE(example.size(), 6u);
        EXPECT_EQ(example.find_first_of("aeiouy"), std::string::npos);
        std::string out = "stale";
        EXPECT_FALSE(pronounce::transcribeItalian(std::u16string(example.begin(), example.end()), out))
            << out;
        const std::string longer = example + example.back();
        if (longer.size() <= 6) {
            EXPECT_FALSE(pronounce::transcribeItalian(std::u16string(longer.begin(), longer.end()), out));
        }
        // Undrawn, a sound not marked "as written" is letters to spell (ps, st).
        if (sound.size() > 1) {
            EXPECT_EQ(pronounce::transcribeItalian(std::u16string(sound.begin(), sound.end()), out),
                      !asWritten)
                << sound << " " << out;
        }
        ++entries;
    }
    EXPECT_GT(entries, 0u);
}

// Working storage is reused between calls: nothing of one word may leak into the next.
TEST(ItalianRules, CallsAreIndependent) {
    std::string out = "x-x|x";
    ASSERT_TRUE(pronounce::transcribeItalian(u"dell'analisi", out));
    ASSERT_TRUE(pronounce::transcribeItalian(u"telefono", out));
    EXPECT_EQ(out, "t-e|l-E1|f-o|n-o");
    ASSERT_TRUE(pronounce::transcribeItalian(std::u16string(50000, u'a') + u"'", out));
    ASSERT_TRUE(pronounce::transcribeItalian(u"marzo", out));
    EXPECT_EQ(out, "m-a1-r|ts-o");
}

// Random strings of Italian letters, accents, apostrophes and odd characters: every answer is either false
// with an empty output or a well-formed transcription.
TEST(ItalianRules, RandomInputIsAlwaysWellFormedOrRefused) {
    const std::u16string alphabet =
        u"aeiouaeioubcdfglmnpqrstvzhcgsxjkwyAEIOU\u00E0\u00E8\u00E9\u00EC\u00F2\u00F3\u00F9\u00C8'\u2019"
        u"\u0300\u0301 09-\u00F1\u00DF\u00E6\u0153\u0434\u4E2D\xD800\xDC00";
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    std::string out;
    int accepted = 0;
    for (int n = 0; n < 20000; ++n) {
        std::u16string word;
        size_t len = next() % 24;
        for (size_t k = 0; k < len; ++k) word += alphabet[next() % alphabet.size()];
        if (pronounce::transcribeItalian(word, out)) {
            ++accepted;
            ASSERT_TRUE(isWellFormed(out)) << "word #" << n;
        } else {
            ASSERT_TRUE(out.empty());
        }
    }
    EXPECT_GT(accepted, 15000);
}

TEST(ItalianRules, VeryLongWords) {
    std::string out;
    ASSERT_TRUE(pronounce::transcribeItalian(std::u16string(100000, u'a'), out));
    EXPECT_TRUE(isWellFormed(out));
    EXPECT_EQ(out.size(), 2 * 100000 - 1 + 1);
    EXPECT_EQ(out.substr(out.size() - 4), "a1|a");

    EXPECT_FALSE(pronounce::transcribeItalian(std::u16string(100000, u'z'), out));

    std::u16string mixed;
    const std::u16string_view pieces[] = {u"gli", u"sciu", u"zz",     u"qu", u"\u00E8",
                                          u"'",   u"x",    u"\xD800", u"ss"};
    for (size_t k = 0; mixed.size() < 100000; ++k) mixed += pieces[(k * 7) % std::size(pieces)];
    ASSERT_TRUE(pronounce::transcribeItalian(mixed, out));
    EXPECT_TRUE(isWellFormed(out));
}

TEST(ItalianRules, AMillionUnitWordIsTranscribedWhole) {
    // Quadratic work here would outlast the test's time-out; its speed is measured in the benchmarks.
    std::u16string word;
    while (word.size() < 1000000) word += u"aiuola-sbaglio'";
    std::string out;
    ASSERT_TRUE(pronounce::transcribeItalian(word, out));
    EXPECT_TRUE(isWellFormed(out));
    EXPECT_GT(out.size(), word.size());
}

}  // namespace
