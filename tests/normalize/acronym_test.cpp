// Acronyms spelled or read as words, after elided articles too; letters with digits.
#include "normalize_fixture.h"

TEST(Acronym, SpelledOrReadAsWords) {
    const ReadingCase cases[] = {
        {"la BBC", "la [bi bi ci]"},
        {"l'SMS", "[l'esse emme esse]"},
        {"gli USA", "gli [u esse a]"},
        {"la CGIL", "la [ci gi i elle]"},
        {"la NATO", "la NATO"},
        {"dell'ONU", "dell'ONU"},
        {"la RAI", "la RAI"},
        // Capitals all around are shouting; long words are no acronyms.
        {"ATTENZIONE AL CANE", "ATTENZIONE AL CANE"},
        {"la FIORENTINA", "la FIORENTINA"},
        {"È qui", "È qui"},
    };
    expectHeard(cases);
}

TEST(Alphanumeric, LettersAndDigits) {
    const ReadingCase cases[] = {
        {"l'A3", "[l'a tre]"},
        {"il G7", "il [gi sette]"},
        {"in 3D", "in [tre di]"},
        {"la F1", "la [effe uno]"},
        {"COVID-19", "[covid diciannove]"},
        {"mp3", "mp [tre]"},
        // Longer runs of letters and digits, a leading zero read digit by digit.
        {"il M5S", "il [emme cinque esse]"},
        {"AB123CD", "[a bi cento ventitre ci di]"},
        {"l'F-16", "[l'effe sedici]"},
        {"X1-01", "X [uno] - 01"},
        {"A01B", "[a zero uno bi]"},
    };
    expectHeard(cases);
}
