// Roman numerals in their contexts, as ordinals, and the look-alikes left alone.
#include "normalize_fixture.h"

TEST(Roman, InTheirContexts) {
    const ReadingCase cases[] = {
        {"Papa Leone XIII", "Papa Leone [tredicesimo]"},
        {"Luigi XIV", "Luigi [quattordicesimo]"},
        {"il XVIII secolo", "il [diciottesimo] secolo"},
        {"secolo XX", "secolo [ventesimo]"},
        {"atto III", "atto [terzo]"},
        {"capitolo IV", "capitolo [quarto]"},
        {"canto V", "canto [quinto]"},
        {"tomo II", "tomo [secondo]"},
        {"volume IX", "volume [nono]"},
        {"libro VI", "libro [sesto]"},
        {"parte II", "parte [seconda]"},
        {"scena III", "scena [terza]"},
        {"papa Pio XII", "papa Pio [dodicesimo]"},
        // After an elided article, and after an abbreviation of a word that takes one.
        {"L'atto II", "L'atto [secondo]"},
        {"Vol. III", "[volume] [terzo]"},
        {"cap. IV", "[capitolo] [quarto]"},
        // A look-alike before a word that takes a numeral.
        {"il I secolo", "il [primo] secolo"},
        {"il XXI sec.", "il [ventunesimo] [secolo] ."},
    };
    expectHeard(cases);
}

TEST(Roman, CenturiesAfterAnArticle) {
    const ReadingCase cases[] = {
        {"nel XIII", "nel [tredicesimo]"},
        {"Nel XIII, a Firenze", "Nel [tredicesimo] , a Firenze"},
        {"dal XV al XVII", "dal [quindicesimo] al [diciassettesimo]"},
        {"la XVIII legislatura", "la [diciottesima] legislatura"},
        {"nel XXI", "nel [ventunesimo]"},
        // One letter, beyond XXI, a look-alike or capitals around it: left as written.
        {"il V", "il V"},
        {"la X", "la X"},
        {"il XXII", "il XXII"},
        {"il XL", "il XL"},
        {"nel MI", "nel [emme i]"},
        {"NEL XX", "NEL XX"},
        // Before a month a numeral is a day.
        {"via XX Settembre", "via [venti] Settembre"},
        {"il XX settembre", "il [venti] settembre"},
        {"I Maggio", "I Maggio"},
    };
    expectHeard(cases);
}

TEST(Roman, PairsShareTheirContext) {
    const ReadingCase cases[] = {
        {"tra il XIX-XX secolo", "tra il [diciannovesimo ventesimo] secolo"},
        {"I-II secolo", "[primo secondo] secolo"},
        {"parte II-III", "parte [seconda terza]"},
        // Going down, three of them, or no context: left as written.
        {"XXI-XX secolo", "XXI - XX secolo"},
        {"XX-XXI-XXII secolo", "XX - XXI - XXII secolo"},
        {"Leone XIII-XIV", "Leone XIII - XIV"},
    };
    expectHeard(cases);
}

TEST(Roman, LookAlikesAndBadForms) {
    const ReadingCase cases[] = {
        {"Vi ringrazio", "Vi ringrazio"},
        {"Mi piace", "Mi piace"},
        {"Ci sono", "Ci sono"},
        {"I ragazzi", "I ragazzi"},
        {"Carlo I", "Carlo I"},
        {"la DC", "la [di ci]"},
        {"Milano MI", "Milano [emme i]"},
        {"Serie C", "Serie C"},
        // Not numerals in the usual form: spelled as acronyms.
        {"atto IIII", "atto [i i i i]"},
        {"atto VX", "atto [vu ics]"},
        // Out of context a numeral is left as it is.
        {"ecco XIII", "ecco XIII"},
    };
    expectHeard(cases);
}

TEST(Roman, AfterNamesAndProducts) {
    const ReadingCase cases[] = {
        // Products and sequels: the cardinal.
        {"Pentium IV", "Pentium [quattro]"},
        {"Windows System III", "Windows System [tre]"},
        {"Rocky II", "Rocky [due]"},
        // Rulers: an ordinal agreeing with the name; a ruler's name licenses "I".
        {"Caterina II", "Caterina [seconda]"},
        {"Elisabetta I", "Elisabetta [prima]"},
        {"Napoleone I", "Napoleone [primo]"},
        // Any other capitalised word: the masculine ordinal, and "I" stays a letter.
        {"Analisi Matematica II", "Analisi Matematica [secondo]"},
        {"Carlo V", "Carlo [quinto]"},
        {"Giovanni I", "Giovanni I"},
        // A numeral of a thousand or more alone is a year.
        {"MMXXIV", "[due mila ventiquattro]"},
        {"Copyright MMXXIV", "Copyright [due mila ventiquattro]"},
        {"MCMXCIX", "[mille nove cento novantanove]"},
        {"MMX", "MMX"},
    };
    expectHeard(cases);
}
