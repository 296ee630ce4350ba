// Money: the currency before or after, cents after "e", one in agreement, millions "di euro".
#include "normalize_fixture.h"

TEST(Money, CurrencyBeforeOrAfter) {
    const ReadingCase cases[] = {
        {"€ 7,20", "[sette euro e venti]"},
        {"€ 4 mln", "[quattro milioni di euro]"},
        {"7,20 €", "[sette euro e venti]"},
        {"7,20 euro", "[sette euro e venti]"},
        {"EUR 7,20", "[sette euro e venti]"},
        {"€7,05", "[sette euro e cinque]"},
        // One digit of cents is tens of cents.
        {"7,5 euro", "[sette euro e cinquanta]"},
        // A group after the point has three digits, or the point is no thousands point.
        {"1.5 euro", "[uno] . [cinque] euro"},
        {"40$", "[quaranta dollari]"},
        {"USD 3", "[tre dollari]"},
        {"£ 2,50", "[due sterline e cinquanta]"},
        {"GBP 1", "[una sterlina]"},
        {"CHF 10", "[dieci franchi svizzeri]"},
        {"¥ 500", "[cinque cento yen]"},
        {"JPY 2", "[due yen]"},
    };
    expectHeard(cases);
}

// With zero euros only the cents are said, as in "€ 0,40". After whole euros the cents are a bare
// number, except that one cent keeps its noun: "€ 1,01" ends in "un centesimo".
TEST(Money, OneCentsAndMillions) {
    const ReadingCase cases[] = {
        {"€ 1", "[un euro]"},
        {"€ 0,40", "[quaranta centesimi]"},
        {"€ 0,01", "[un centesimo]"},
        {"€ 1,01", "[un euro e un centesimo]"},
        {"€ 4 milioni", "[quattro milioni di euro]"},
        {"€ 4.000.000", "[quattro milioni di euro]"},
        // Only round millions and billions take "di": thousands and the rest do not.
        {"€ 2.000", "[due mila euro]"},
        {"€ 4 mila", "[quattro mila euro]"},
        {"€ 2.500.000", "[due milioni cinque cento mila euro]"},
        {"€ 1 miliardo", "[un miliardo di euro]"},
        {"4 milioni €", "[quattro milioni di euro]"},
        {"1.234,50 euro", "[mille due cento trentaquattro euro e cinquanta]"},
        // More than cents: a decimal.
        {"2,505 €", "[due virgola cinque cento cinque euro]"},
    };
    expectHeard(cases);
}

// A currency without a number makes no sub item. "5 eurozona" checks that "euro" is not matched as
// the start of a longer word.
TEST(Money, NoAmountNoMoney) {
    const ReadingCase cases[] = {
        {"costa 5 euro", "costa [cinque euro]"},
        {"l'euro", "l'euro"},
        {"€ e $", "€ e $"},
        {"5 eurozona", "[cinque] eurozona"},
    };
    expectHeard(cases);
}

TEST(Money, CurrencyCodesInSmallLetters) {
    const ReadingCase cases[] = {
        {"10 chf", "[dieci franchi svizzeri]"},
        {"3 gbp", "[tre sterline]"},
        {"5 usd", "[cinque dollari]"},
        {"7 eur", "[sette euro]"},
        {"1 usd", "[un dollaro]"},
        // Before the amount only in capitals; a word that is no code stays.
        {"usd 5", "usd [cinque]"},
        {"5 abc", "[cinque] abc"},
    };
    expectHeard(cases);
}
