// Plain text reads as it did before the stage; random mixes of the marks the classes look at read without a
// failure.
#include <random>
#include <string>

#include "normalize_fixture.h"

TEST(PlainText, ReadsAsWithoutTheNormalizer) {
    const char* const texts[] = {
        "E' vero, «davvero» disse l'uomo.",
        "È l'ora di cena: c'è pane, vino e formaggio.",
        "\"Andiamo\", rispose; poi (forse) tornò indietro!",
        "Perché no? Ci vediamo più tardi... forse.",
        "l'amica dell'amico all'ombra sull'isola",
        "Il cane - quello nero - abbaia.",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const Heard heard = hear(text);
        EXPECT_TRUE(heard.classes.empty());
        EXPECT_EQ(heard.words, hear(text, false).words);
    }
}

TEST(PlainText, RandomMixesOfMarksAndDigits) {
    const char* const pieces[] = {"1", "12",  "0",    "2023", ",",  ".", ":",   "/",    "-", "+",   "%",
                                  "€", "$",   "°",    "ª",    "x",  "@", "www", "http", "'", " ",   " ",
                                  "A", "BBC", "XIII", "Dott", "km", "C", "l'",  "&",    "=", "ecc", "aprile"};
    std::mt19937 random(15);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 24);
    for (int run = 0; run < 3000; ++run) {
        std::string text;
        for (int k = length(random); k > 0; --k) text += pieces[pick(random)];
        SCOPED_TRACE(text);
        const Heard heard = hear(text);
        // Every sub item the normalizer made has words.
        EXPECT_EQ(heard.words.find("[]"), std::string::npos);
    }
}

// The classes are asked only at tokens that offer what each needs first: a span is still read at every
// kind of token one starts at, a mark, a capital word, a word before digits or before a mark.
TEST(PlainText, SpansStartAtEveryKindOfToken) {
    const ReadingCase cases[] = {
        {"nel '68", "nel [sessantotto]"},
        {"costa $5", "costa [cinque dollari]"},
        {"EUR 7,20", "[sette euro e venti]"},
        {"scrivi a < mario@rai.it > oggi", "scrivi a [mario chiocciola rai punto it] oggi"},
        {"il #mare", "il [hashtag mare]"},
        {"circa ~5 km", "circa [circa] [cinque chilometri]"},
        {"ISO 9001", "[iso nove mila uno]"},
        {"la A3 e l'A3", "la [a tre] e [l'a tre]"},
        {"Luigi XIV", "Luigi [quattordicesimo]"},
        {"www.rai.it", "[vu vu vu punto rai punto it]"},
        {"il dott. Neri", "il [dottor] Neri"},
        {"-5 km", "[meno cinque chilometri]"},
        // A word before a mark, with nothing joined after it, with more, with a capital.
        {"vai su www. e poi", "vai su [vu vu vu] . | e poi"},
        {"la A-4 e l'A-4", "la [a quattro] e [l'a quattro]"},
        {"di E. Fermi", "di [e] Fermi"},
        {"la Sig.ra Bianchi", "la [signora] Bianchi"},
        {"aperto lun.-ven", "aperto [da lunedì a venerdì]"},
        // A capitalised word before a space and digits.
        {"Lun 3 marzo", "[lunedì] [tre] marzo"},
    };
    expectHeard(cases);
}
