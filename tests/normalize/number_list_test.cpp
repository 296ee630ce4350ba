// Numbers with long decimals, read digit by digit, and lists of numbers written with commas.
#include "normalize_fixture.h"

TEST(Decimal, MoreThanThreeDecimalsDigitByDigit) {
    const ReadingCase cases[] = {
        {"3,141592653589", "[tre virgola uno quattro uno cinque nove due sei cinque tre cinque otto nove]"},
        {"12,03571", "[dodici virgola zero tre cinque sette uno]"},
        {"-3,14159", "[meno tre virgola uno quattro uno cinque nove]"},
        // Also inside a measure; three decimals or fewer stay a number.
        {"3,14159 kg", "[tre virgola uno quattro uno cinque nove chili]"},
        {"2,5", "[due virgola cinque]"},
        {"1,125", "[uno virgola cento venticinque]"},
    };
    expectHeard(cases);
}

TEST(NumberList, CommasWithoutSpaces) {
    const ReadingCase cases[] = {
        {"2,4,6,8", "[due quattro sei otto]"},
        {"0,1,n", "[zero uno enne]"},
        {"contate: 1,2,3,4...", "contate : [uno due tre quattro] . . ."},
        {"i codici 007,08,9", "i codici [zero zero sette zero otto nove]"},
        // Two items are a decimal; a space after the comma makes plain numbers.
        {"2,4", "[due virgola quattro]"},
        {"2, 4, 6", "[due] , [quattro] , [sei]"},
    };
    expectHeard(cases);
}
