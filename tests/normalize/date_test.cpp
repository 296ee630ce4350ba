// Days before month names, numeric dates, and years cut by an apostrophe.
#include "normalize_fixture.h"

TEST(Date, DayBeforeAMonth) {
    const ReadingCase cases[] = {
        {"il 1 aprile", "il [primo] aprile"},
        {"il 2 aprile", "il [due] aprile"},
        {"al 03 dicembre", "al [tre] dicembre"},
        {"l'8 marzo", "l' [otto] marzo"},
        {"dal 31 dicembre", "dal [trentuno] dicembre"},
        {"il 1 Maggio", "il [primo] Maggio"},
        // Not a day: beyond 31, or no month after it.
        {"32 aprile", "[trentadue] aprile"},
        {"1 aprire", "[un] aprire"},
        {"il 25/12/2023", "il [venticinque dicembre due mila ventitre]"},
        // Numeric forms with leading zeros are dates, not phone numbers; the first day is "primo".
        {"nato il 01/02/1970.", "nato il [primo febbraio mille nove cento settanta] ."},
        {"il 3.5.1980", "il [tre maggio mille nove cento ottanta]"},
        {"il 25-12-2020", "il [venticinque dicembre due mila venti]"},
        {"il 3/5/80", "il [tre maggio ottanta]"},
        // A day and a month without a year, after an article, where no fraction is meant.
        {"il 31/12", "il [trentuno dicembre]"},
        {"dal 25/4", "dal [venticinque aprile]"},
        {"vedi 31/12", "vedi [trentuno] [barra] [dodici]"},
        {"il 13/13/2020", "il [tredici] [barra] [tredici] [barra] [due mila venti]"},
        {"3-5-80", "[tre] - [cinque] - [ottanta]"},
    };
    expectHeard(cases);
}

TEST(Year, CutWithAnApostrophe) {
    const ReadingCase cases[] = {
        {"il '77", "il [settantasette]"},       {"gli anni '60", "gli anni [sessanta]"},
        {"gli anni 70", "gli anni [settanta]"}, {"il '500", "il [cinque cento]"},
        {"nel '07", "nel [zero sette]"},
    };
    expectHeard(cases);
}
