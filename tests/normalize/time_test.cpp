// Times: hours and minutes with "e", whole hours alone, midnight, and "7.40" only after a word of time.
#include "normalize_fixture.h"

TEST(Time, HoursAndMinutes) {
    const ReadingCase cases[] = {
        {"alle 9:15", "alle [nove e quindici]"},
        {"alle 16:00", "alle [sedici]"},
        {"9:05", "[nove e cinque]"},
        {"00:00", "[mezzanotte]"},
        {"00:30", "[mezzanotte e trenta]"},
        {"alle 1:10", "alle [una e dieci]"},
        {"alle 7.40", "alle [sette e quaranta]"},
        {"entro le 18.30", "entro le [diciotto e trenta]"},
        // Without a word of time, "10.30" is two numbers around a full stop.
        {"costa 10.30", "costa [dieci] . [trenta]"},
        // No time: beyond the clock, seconds, or a date.
        {"25:00", "[venticinque] : 00"},
        {"ore 9:75", "ore [nove] : [settantacinque]"},
        {"il 12.03.2020", "il [dodici marzo due mila venti]"},
        // A full stop after the minutes ends the sentence, it is no third part.
        {"alle 10.15.", "alle [dieci e quindici] ."},
        {"alle 12:00.", "alle [dodici] ."},
        // After an elided article.
        {"è l'1:30", "è l' [una e trenta]"},
        // From one time to another, the prepositions agreeing with the hour.
        {"orario 9:00-13:00.", "orario [dalle nove alle tredici] ."},
        {"1:00-2:30", "[dall'una alle due e trenta]"},
        {"22:00-24:00", "[dalle ventidue a mezzanotte]"},
        // Two times with full stops in a range are times without a word of time.
        {"lun-ven 9.00-18.00", "[da lunedì a venerdì] [dalle nove alle diciotto]"},
        {"dalle 9:00-13:00", "dalle [nove alle tredici]"},
        {"9:00-13", "[nove] : 00 - [tredici]"},
    };
    expectHeard(cases);
}

TEST(Time, WithSeconds) {
    const ReadingCase cases[] = {
        {"23:59:30", "[ventitre e cinquantanove minuti e trenta secondi]"},
        {"08:05:59", "[otto e cinque minuti e cinquantanove secondi]"},
        {"10:01:00", "[dieci e un minuto]"},
        {"10:00:01", "[dieci e un secondo]"},
        {"00:00:30", "[mezzanotte e trenta secondi]"},
        // Out of range: the pieces as before.
        {"10:61:00", "[dieci] : [sessantuno] : 00"},
        {"10:00:75", "[dieci] : 00 : [settantacinque]"},
    };
    expectHeard(cases);
}
