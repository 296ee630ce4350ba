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
        // With full stops: the last one ends a sentence only at the end or before a capital; more than six
        // letters are left as they are.
        {"la F.I.A.T. di Torino", "la [fiat] di Torino"},
        {"negli U.S.A. di oggi", "negli [u esse a] di oggi"},
        {"negli U.S.A. Domani", "negli [u esse a] . | Domani"},
        {"gli U.S.A.", "gli [u esse a] ."},
        {"il C.T. Mancini", "il [ci ti] . | Mancini"},
        {"A.B.C.D.E.F.G.", "A . B . C . D . E . F . G ."},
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
        // Digits first, up to four of them, before one or two capitals.
        {"640K di memoria", "[sei cento quaranta cappa] di memoria"},
        {"la 500L", "la [cinque cento elle]"},
        {"12345K", "[dodici mila tre cento quarantacinque] K"},
        {"640Kb", "[sei cento quaranta] Kb"},
        {"video 1080p", "video [mille ottanta pi]"},
        {"3pm", "[tre] pm"},
        {"0p", "[zero] p"},
    };
    expectHeard(cases);
}

// Capital words the lexicon has as words are read as words (left to the lexicon), unless spelled.tsv says
// otherwise; acronyms.tsv's are said as words.
TEST(Acronym, CapitalWordsTheLexiconHas) {
    const ReadingCase cases[] = {
        {"il TOTALE", "il TOTALE"},
        {"fanno i VERI virus", "fanno i VERI virus"},
        {"il CERN", "il CERN"},
        {"la NATO e l'UNESCO", "la NATO e l'UNESCO"},
        {"gli USA", "gli [u esse a]"},
        {"la BBC", "la [bi bi ci]"},
        // Two letters are spelled whatever the lexicon says.
        {"il PC", "il [pi ci]"},
    };
    expectHeard(cases);
}
