// Telephone numbers digit by digit; emergency numbers as cardinals.
#include "normalize_fixture.h"

// Separators inside a number leave no word behind: the hyphen of "02-12345678", the slash and full
// stops of "02/68.35.20" and the spaces all vanish, and the number is one sub item. A leading
// "+39" is said as "più trentanove"; only what follows it goes digit by digit. In "pagine 381-382"
// the same hyphen makes a range instead.
TEST(Telephone, DigitByDigit) {
    const ReadingCase cases[] = {
        {"06 5551234", "[zero sei cinque cinque cinque uno due tre quattro]"},
        {"+39 06 5551234", "[più trentanove zero sei cinque cinque cinque uno due tre quattro]"},
        {"+39 333 1234567", "[più trentanove tre tre tre uno due tre quattro cinque sei sette]"},
        {"333 1234567", "[tre tre tre uno due tre quattro cinque sei sette]"},
        {"3331234567", "[tre tre tre uno due tre quattro cinque sei sette]"},
        {"800 123456", "[otto zero zero uno due tre quattro cinque sei]"},
        {"803 116", "[otto zero tre uno uno sei]"},
        {"02-12345678", "[zero due uno due tre quattro cinque sei sette otto]"},
        {"tel. 06/5551234", "[telefono] [zero sei cinque cinque cinque uno due tre quattro]"},
        // Chosen: emergency numbers as cardinals.
        {"il 112", "il [cento dodici]"},
        {"il 118", "il [cento diciotto]"},
        // A number, not a phone.
        {"300 persone", "[tre cento] persone"},
        {"300.000 persone", "[tre cento mila] persone"},
        {"pagine 381-382", "pagine [da tre cento ottantuno a tre cento ottantadue]"},
        {"02/68.35.20", "[zero due sei otto tre cinque due zero]"},
    };
    // The array overload deduces the row count, so a new row needs no other change.
    expectHeard(cases);
}
