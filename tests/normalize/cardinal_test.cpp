// One agrees with its noun; scale words after digits; other numbers as the converter says them.
#include "normalize_fixture.h"

// Expected strings show a reading in square brackets and leave other words as written. The
// feminine form elides before a vowel and takes the noun into its bracket, [un'amica], while
// elsewhere just the number is bracketed, as in [una] cugina.
TEST(Cardinal, OneInAgreement) {
    const ReadingCase cases[] = {
        {"ho 1 cugina", "ho [una] cugina"},
        {"1 libro", "[un] libro"},
        {"1 studente", "[uno] studente"},
        {"1 zaino", "[uno] zaino"},
        {"1 amica", "[un'amica]"},

        {"1 problema", "[un] problema"},
        {"1 stazione", "[una] stazione"},
        {"1 città", "[una] città"},
        {"1 notte", "[una] notte"},
        {"1 milione", "[un] milione"},
        {"1 miliardo", "[un] miliardo"},
        {"4 milioni", "[quattro] milioni"},
        // Chosen: the converter's "ventuno" stays before a noun.
        {"21 anni", "[ventuno] anni"},
        // No noun after it.
        {"1 e 2", "[uno] e [due]"},
        {"pagina 1 di 3", "pagina [uno] di [tre]"},
        {"1 Roma", "[uno] Roma"},
    };
    expectHeard(cases);
}

// Zeros right after the comma are spoken one by one and the rest as one number: "4,07" gives "zero
// sette", but "3,14" gives "quattordici".
TEST(Cardinal, DecimalsSpeakTheirLeadingZeros) {
    const ReadingCase cases[] = {
        {"4,07", "[quattro virgola zero sette]"},
        {"0,000", "[zero virgola zero zero zero]"},
        {"3,14", "[tre virgola quattordici]"},
    };
    expectHeard(cases);
}

// The same "1 comma" is read both ways: after "articolo" the 1 is that word's number and stays
// "uno", after "resta" it counts the noun and becomes "una".
TEST(Cardinal, OneAgreesOnlyWithANounItCounts) {
    const ReadingCase cases[] = {
        {"articolo 1 comma 3", "articolo [uno] comma [tre]"},
        {"l'articolo 1 comma 3", "l'articolo [uno] comma [tre]"},
        {"la stanza 1 grande", "la stanza [uno] grande"},
        {"Articolo 1 della Costituzione", "Articolo [uno] della Costituzione"},
        {"ne resta 1 comma", "ne resta [una] comma"},
        {"ho 1 stanza", "ho [una] stanza"},
    };
    expectHeard(cases);
}
