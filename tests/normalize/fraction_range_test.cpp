// Fractions up to tenths, d/m/yyyy staying a date, vulgar fractions and whole numbers before them, units
// and nouns after them; ranges of whole numbers.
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
        // After an article a day and month, unless "di" or "della" follows.
        {"i 3/4 dei voti", "i [tre quarti] dei voti"},
        {"il 1/4 della popolazione", "il [un quarto] della popolazione"},
        {"1/2/2020", "[primo febbraio due mila venti]"},
        {"3/16", "[tre] [barra] [sedici]"},
    };
    expectHeard(cases);
}

TEST(Fraction, VulgarAndMixed) {
    const ReadingCase cases[] = {
        {"ne bevo ¼", "ne bevo [un quarto]"},
        {"⅓ della torta", "[un terzo] della torta"},
        {"⅔", "[due terzi]"},
        {"⅞", "[sette ottavi]"},
        {"1⁄4", "[un quarto]"},
        // A whole number before a proper fraction, written apart or stuck to a vulgar one.
        {"2½", "[due e mezzo]"},
        {"3¾", "[tre e tre quarti]"},
        {"2 1/2", "[due e mezzo]"},
        {"3 1/4 di", "[tre e un quarto] di"},
        {"1 1/3", "[uno e un terzo]"},
        // Not proper, or a zero: the pieces are read apart.
        {"10 3/2", "[dieci] [tre mezzi]"},
        {"0 1/2", "[zero] [un mezzo]"},
        {"12 1/12", "[dodici e un dodicesimo]"},
    };
    expectHeard(cases);
}

TEST(Fraction, BeforeAUnitOrANoun) {
    const ReadingCase cases[] = {
        {"½ kg di farina", "[mezzo chilo] di farina"},
        {"1/2 t", "[mezza tonnellata]"},
        {"1/2 h", "[mezz'ora]"},
        {"¾ l", "[tre quarti di litro]"},
        {"1/4 h", "[un quarto d'ora]"},
        {"2½ kg", "[due chili e mezzo]"},
        {"1½ h", "[un'ora e mezza]"},
        {"2 1/2 h", "[due ore e mezza]"},
        {"2 3/4 km", "[due chilometri e tre quarti]"},
        // A half agrees with the noun after it; a word that is no noun leaves it "un mezzo".
        {"½ litro", "[mezzo] litro"},
        {"½ cipolla", "[mezza] cipolla"},
        {"½ ora", "[mezz'ora]"},
        {"1/2 di", "[un mezzo] di"},
        {"½ e ½", "[un mezzo] e [un mezzo]"},
        {"1/2 Roma", "[un mezzo] Roma"},
        {"1/2 ha bisogno", "[un mezzo] ha bisogno"},
        // After a whole number the noun comes before the fraction, and a half agrees with it.
        {"2½ cucchiai", "[due cucchiai e mezzo]"},
        {"2½ tazze", "[due tazze e mezza]"},
        {"1½ tazza", "[una tazza e mezza]"},
        {"1 1/2 ora", "[un'ora e mezza]"},
        {"2 1/4 mele", "[due mele e un quarto]"},
        {"3 1/4 della torta", "[tre e un quarto] della torta"},
        {"8 1/2 di Fellini", "[otto e mezzo] di Fellini"},
    };
    expectHeard(cases);
}

TEST(Range, BothNumbers) {
    const ReadingCase cases[] = {
        {"8-12 anni", "[da otto a dodici] anni"},
        {"il periodo 1939-1945.",
         "il periodo [dal mille nove cento trentanove al mille nove cento quarantacinque] ."},
        {"il 10-15% dei casi", "il [da dieci a quindici per cento] dei casi"},
        // Going down or level, a score.
        {"ha vinto 3-1.", "ha vinto [tre a uno] ."},
        {"finita 2-2", "finita [due a due]"},
        {"1918-15", "[mille nove cento diciotto] - [quindici]"},
        {"3-4,5", "[tre] - [quattro virgola cinque]"},
        {"1915-1918", "[dal mille nove cento quindici al mille nove cento diciotto]"},
        {"25-12-2023", "[venticinque dicembre due mila ventitre]"},
        {"1-2-3", "[uno] - [due] - [tre]"},
    };
    expectHeard(cases);
}

TEST(Range, YearsCutShortAndSeasons) {
    const ReadingCase cases[] = {
        // The two years one after the other, the second as written.
        {"la guerra 1915-18", "la guerra [mille nove cento quindici diciotto]"},
        {"nel 1989-90.", "nel [mille nove cento ottantanove novanta] ."},
        {"la stagione 2023/24", "la stagione [due mila ventitre ventiquattro]"},
        {"2023-24", "[due mila ventitre ventiquattro]"},
        {"2023/2024", "[due mila ventitre due mila ventiquattro]"},
        // A slash between years that do not follow each other, or a cut year with a zero, is no season.
        {"2023/25", "[due mila ventitre] [barra] [venticinque]"},
        {"1999/00", "[mille nove cento novantanove] [barra] 00"},
        {"1234/5", "[mille due cento trentaquattro] [barra] [cinque]"},
        {"1915-18%", "[mille nove cento quindici] - [diciotto per cento]"},
    };
    expectHeard(cases);
}

TEST(Fraction, AnyDenominatorMarksAndDivision) {
    const ReadingCase cases[] = {
        // Before a partitive or a unit, any denominator as an ordinal.
        {"3/16 di pollice", "[tre sedicesimi] di pollice"},
        {"1/1000 di secondo", "[un millesimo] di secondo"},
        {"15/64 di pollice", "[quindici sessantaquattresimi] di pollice"},
        {"1/100 s", "[un centesimo di secondo]"},
        // Out of a scale of marks: "su".
        {"27/30", "[ventisette su trenta]"},
        {"110/110", "[cento dieci su cento dieci]"},
        {"18/20", "[diciotto su venti]"},
        // Other large denominators keep their slash; a slash between spaces divides.
        {"parte 1/13", "parte [uno] [barra] [tredici]"},
        {"legge 104/92", "legge [cento quattro] [barra] [novantadue]"},
        {"10 / 2", "[dieci diviso due]"},
        {"8/10", "[otto decimi]"},
    };
    expectHeard(cases);
}

TEST(Range, YearsTakeArticulatedPrepositions) {
    const ReadingCase cases[] = {
        {"1861-1870", "[dal mille otto cento sessantuno al mille otto cento settanta]"},
        {"Mark Twain (1835-1910)",
         "Mark Twain ( [dal mille otto cento trentacinque al mille nove cento dieci] )"},
        // After an article or a preposition the years follow each other.
        {"nel 1915-1918", "nel [mille nove cento quindici mille nove cento diciotto]"},
        // Numbers of fewer digits keep "da ... a".
        {"pagine 100-200", "pagine [da cento a due cento]"},
    };
    expectHeard(cases);
}
