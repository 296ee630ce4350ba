// Percentages, with or without a space, decimals and signs.
#include "normalize_fixture.h"

TEST(Percent, AfterAnyNumber) {
    const ReadingCase cases[] = {
        {"12%", "[dodici per cento]"},
        {"12 %", "[dodici per cento]"},
        {"0,5%", "[zero virgola cinque per cento]"},
        {"-3%", "[meno tre per cento]"},
        {"+3%", "[più tre per cento]"},
        {"un calo del 2,05%.", "un calo del [due virgola zero cinque per cento] ."},
        // A mark alone, or a run of marks, is no percentage.
        {"il % e %%", "il % e % %"},
    };
    expectHeard(cases);
}
