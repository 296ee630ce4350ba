// Measures: each kind of unit, the singular for one, the degree sign with C or F, a space or not.
#include "normalize_fixture.h"

TEST(Measure, UnitsOfEachKind) {
    const ReadingCase cases[] = {
        {"18 km", "[diciotto chilometri]"},
        {"2 kg", "[due chili]"},
        {"2.50 kg", "[due] . [cinquanta chili]"},
        {"3 l", "[tre litri]"},
        {"40 km/h", "[quaranta chilometri orari]"},
        {"21 °C", "[ventuno gradi]"},
        {"21°C", "[ventuno gradi]"},
        {"70 °F", "[settanta gradi Fahrenheit]"},
        {"500 MB", "[cinque cento megabyte]"},
        {"10 m² di", "[dieci metri quadrati] di"},
        {"3 kWh", "[tre chilowattora]"},
        {"100 kcal", "[cento chilocalorie]"},
        {"5 min", "[cinque minuti]"},
        {"2 h", "[due ore]"},
        {"50 Hz", "[cinquanta hertz]"},
        {"80 mq", "[ottanta metri quadri]"},
        {"150 CV", "[cento cinquanta cavalli]"},
        {"200 gr di", "[due cento grammi] di"},
        {"4 mln di abitanti", "[quattro milioni] di abitanti"},
        // "ha" is a unit only where no verb can be meant.
        {"10 ha di vigneto", "[dieci ettari] di vigneto"},
        {"Windows 95 ha bisogno", "Windows [novantacinque] ha bisogno"},
        {"fa -3° stanotte", "fa [meno tre gradi] stanotte"},
        {"200 mg.", "[due cento milligrammi] ."},
    };
    expectHeard(cases);
}

TEST(Measure, OneTakesTheSingular) {
    const ReadingCase cases[] = {
        {"1 km", "[un chilometro]"},
        {"1 t", "[una tonnellata]"},
        {"1 h", "[un'ora]"},
        {"1,5 km", "[uno virgola cinque chilometri]"},
        {"1.000 km", "[mille chilometri]"},
    };
    expectHeard(cases);
}

TEST(Measure, NoUnitNoMeasure) {
    const ReadingCase cases[] = {
        {"5 mele", "[cinque] mele"},
        {"5 m di", "[cinque metri] di"},
        {"5 kmq", "[cinque] kmq"},
    };
    expectHeard(cases);
}

TEST(Measure, NoUnitAcrossALineBreak) {
    const ReadingCase cases[] = {
        {"nel 1905\nV", "nel [mille nove cento cinque] V"},
        {"la 5 A", "la [cinque] A"},
        {"220 V", "[due cento venti volt]"},
    };
    expectHeard(cases);
}
