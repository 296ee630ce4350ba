// Versions, section numbers and standards, with "punto" between their parts; amounts in groups of three and
// prices left to the other classes.
#include "normalize_fixture.h"

TEST(Version, DottedNumbers) {
    const ReadingCase cases[] = {
        {"kernel 5.10.3", "kernel [cinque punto dieci punto tre]"},
        {"sezione 4.2.1", "sezione [quattro punto due punto uno]"},
        {"vedi 1.2.3", "vedi [uno punto due punto tre]"},
        {"192.168.1.1", "[cento novantadue punto cento sessantotto punto uno punto uno]"},
        // Two parts after a word of versions, an abbreviation of one, a name or "v".
        {"Python 3.11", "Python [tre punto undici]"},
        {"cap. 3.1", "[capitolo] [tre punto uno]"},
        {"v2.0", "v [due punto zero]"},
        // A part with a leading zero digit by digit; a suffix after a hyphen stays apart.
        {"release 5.04", "release [cinque punto zero quattro]"},
        {"kernel 2.6.32-rc1", "kernel [due punto sei punto trentadue] - rc [uno]"},
        // Groups of three only after a word of versions: alone they are an amount.
        {"versione 3.200", "versione [tre punto due cento]"},
        {"3.200", "[tre mila due cento]"},
        {"1.234.567", "[un milione due cento trentaquattro mila cinque cento sessantasette]"},
        // Two parts with no word before them may be a price or a time.
        {"costa 10.30", "costa [dieci] . [trenta]"},
        {"alle 7.40", "alle [sette e quaranta]"},
        {"il 12.03.2020", "il [dodici marzo due mila venti]"},
    };
    expectHeard(cases);
}

TEST(Version, Standards) {
    const ReadingCase cases[] = {
        {"POSIX.1-2008", "[posix punto uno due mila otto]"},
        {"ISO 9001:2015", "[iso nove mila uno due mila quindici]"},
        {"IEEE 754-2008", "[i tripla e sette cento cinquantaquattro due mila otto]"},
        {"ISO 8859-1", "[iso otto mila otto cento cinquantanove uno]"},
        {"RFC 2822", "[erre effe ci due mila otto cento ventidue]"},
        // A standard's name without a number is an acronym like any other.
        {"la ISO", "la [i esse o]"},
    };
    expectHeard(cases);
}
