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
        // A proper fraction is a date there too, unless "di" or "della" follows it (but not before a year).
        {"il 1/4", "il [primo aprile]"},
        {"dal 1/4 al 30/6", "dal [primo aprile] al [trenta giugno]"},
        {"il 1/4 del 2024", "il [primo aprile] del [due mila ventiquattro]"},
        {"il 2/3 dell'anno", "il [due terzi] dell'anno"},
        {"vedi 31/12", "vedi [trentuno] [barra] [dodici]"},
        {"il 13/13/2020", "il [tredici] [barra] [tredici] [barra] [due mila venti]"},
        {"3-5-80", "[tre] - [cinque] - [ottanta]"},
    };
    expectHeard(cases);
}

TEST(Date, ShortWeekdaysAndMonths) {
    const ReadingCase cases[] = {
        {"aperto lun-ven, 9-13", "aperto [da lunedì a venerdì] , [da nove a tredici]"},
        {"Lun-Sab", "[da lunedì a sabato]"},
        {"LUN-VEN", "[da lunedì a venerdì]"},
        // "mar" is a weekday next to a weekday, a month next to a month.
        {"mar-ven", "[da martedì a venerdì]"},
        {"gen-mar", "[da gennaio a marzo]"},
        // Full stops after both names are theirs, unless the last ends the sentence.
        {"lun.-ven. ore 9", "[da lunedì a venerdì] ore [nove]"},
        {"aperto lun.-ven. Chiuso", "aperto [da lunedì a venerdì] . | Chiuso"},
        {"aperto lun-ven.", "aperto [da lunedì a venerdì] ."},
        {"lun.-ven", "[da lunedì a venerdì]"},
        {"lun-gen", "lun - gen"},
        {"dal lun. al ven.", "dal [lunedì] al [venerdì] ."},
        // A month written short after a day; "set" after a number is a set of a match.
        {"il 1 gen 2024", "il [primo gennaio] [due mila ventiquattro]"},
        {"3 feb. ore 9", "[tre febbraio] ore [nove]"},
        {"vinto 3 set a 0", "vinto [tre] set a [zero]"},
        {"35 gen", "[trentacinque] gen"},
        // A weekday written short before a day and a month.
        {"lun 3 marzo", "[lunedì] [tre] marzo"},
        {"Ven 12 gen 2024", "[venerdì] [dodici gennaio] [due mila ventiquattro]"},
        {"mar 3 amici", "mar [tre] amici"},
        {"lun 35 marzo", "lun [trentacinque] marzo"},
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
