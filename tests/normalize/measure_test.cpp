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

// The singular needs a value of exactly one, not a leading 1: "1,5 km" keeps the plural, and
// "1.000 km" is a thousand because the full stop groups digits.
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

// When the next word is no known unit, the number is still read, alone in its brackets: "5 kmq"
// leaves "kmq" outside although "80 mq" is a measure.
TEST(Measure, NoUnitNoMeasure) {
    const ReadingCase cases[] = {
        {"5 mele", "[cinque] mele"},
        {"5 m di", "[cinque metri] di"},
        {"5 kmq", "[cinque] kmq"},
    };
    expectHeard(cases);
}

// "V" after a line break is not taken as volts, as it is in "220 V".
TEST(Measure, NoUnitAcrossALineBreak) {
    const ReadingCase cases[] = {
        {"nel 1905\nV", "nel [mille nove cento cinque] V"},
        {"la 5 A", "la [cinque] A"},
        {"220 V", "[due cento venti volt]"},
    };
    expectHeard(cases);
}

TEST(Measure, DataAndElectricalUnits) {
    const ReadingCase cases[] = {
        {"10 MiB e 2 GiB", "[dieci mebibyte] e [due gibibyte]"},
        {"300 dpi", "[tre cento punti per pollice]"},
        {"corpo 12 pt", "corpo [dodici punti]"},
        {"3 km/s", "[tre chilometri al secondo]"},
        {"5 ms, 3 MHz, 2 GHz, 4 kWh",
         "[cinque millisecondi] , [tre megahertz] , [due gigahertz] , [quattro chilowattora]"},
        // A capital letter is an ampere after two digits or decimals and a space, not before a full stop of
        // an abbreviation.
        {"16 A", "[sedici ampere]"},
        {"2,5 A.", "[due virgola cinque ampere] ."},
        {"classe 5 A", "classe [cinque] A"},
        {"72A", "[settantadue a]"},
        {"4000 A.C.", "[quattro mila] [a ci] ."},
    };
    expectHeard(cases);
}
