// Postcodes: five digits one by one after "CAP" or where an address puts them before a town; a number
// elsewhere.
#include "normalize_fixture.h"

TEST(Postcode, WhereAnAddressPutsIt) {
    const ReadingCase cases[] = {
        {"00184 Roma", "[zero zero uno otto quattro] Roma"},
        {"Via Roma 1, 20121 Milano", "Via Roma [uno] , [due zero uno due uno] Milano"},
        {"Via Po 3\n10123 Torino", "Via Po [tre] [uno zero uno due tre] Torino"},
        {"CAP 20121", "CAP [due zero uno due uno]"},
        // Not before a town, or not where an address has it: a number.
        {"20121 abitanti", "[venti mila cento ventuno] abitanti"},
        {"ci sono 20000 Persone", "ci sono [venti mila] Persone"},
        {"20121, Milano", "[venti mila cento ventuno] , Milano"},
        {"10000 EUR", "[dieci mila euro]"},
        {"10000 Euro", "[dieci mila] Euro"},
        {"CAP 2012", "CAP [due mila dodici]"},
        {"CAP 20121.5", "CAP [venti mila cento ventuno] . [cinque]"},
    };
    expectHeard(cases);
}
