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
        {"il XIII", "il XIII"},
    };
    expectHeard(cases);
}
