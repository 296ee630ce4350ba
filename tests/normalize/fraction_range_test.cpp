// Fractions up to tenths, d/m/yyyy staying a date; ranges of whole numbers.
#include "normalize_fixture.h"

TEST(Fraction, UpToTenths) {
    const ReadingCase cases[] = {
        {"1/2", "[un mezzo]"},
        {"3/2", "[tre mezzi]"},
        {"3/4", "[tre quarti]"},
        {"2/3", "[due terzi]"},
        {"1/10", "[un decimo]"},
        {"1/3 di", "[un terzo] di"},
        {"ne ho letto 3/4.", "ne ho letto [tre quarti] ."},
        // A day and month without a year is read as a fraction.
        {"il 1/4", "il [un quarto]"},
        {"1/2/2020", "[primo febbraio due mila venti]"},
        {"3/16", "[tre] [barra] [sedici]"},
    };
    expectHeard(cases);
}

TEST(Range, BothNumbers) {
    const ReadingCase cases[] = {
        {"8-12 anni", "[da otto a dodici] anni"},
        {"il periodo 1939-1945.",
         "il periodo [da mille nove cento trentanove a mille nove cento quarantacinque] ."},
        {"il 10-15% dei casi", "il [da dieci a quindici per cento] dei casi"},
        // Going down or level, a score; a year cut short is left alone.
        {"ha vinto 3-1.", "ha vinto [tre a uno] ."},
        {"finita 2-2", "finita [due a due]"},
        {"1915-18", "[mille nove cento quindici] - [diciotto]"},
        {"3-4,5", "[tre] - [quattro virgola cinque]"},
        {"1915-1918", "[da mille nove cento quindici a mille nove cento diciotto]"},
        {"25-12-2023", "[venticinque dicembre due mila ventitre]"},
        {"1-2-3", "[uno] - [due] - [tre]"},
    };
    expectHeard(cases);
}
