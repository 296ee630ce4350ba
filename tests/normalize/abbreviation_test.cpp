// Abbreviations, titles and initials, and the full stops that do and do not end a sentence.
#include "normalize_fixture.h"

TEST(Abbreviation, TitlesAndCommonAbbreviations) {
    const ReadingCase cases[] = {
        {"il Dott. Neri", "il [dottor] Neri"},
        {"il Dott. è qui", "il [dottore] è qui"},
        {"la Dott.ssa Neri", "la [dottoressa] Neri"},
        {"la Sig.ra Rossi", "la [signora] Rossi"},
        {"il Prof. Bianchi", "il [professor] Bianchi"},
        {"pag. 4", "[pagina] [quattro]"},
        {"Pag. 4", "[pagina] [quattro]"},
        {"pp. 3-9", "[pagine] [da tre a nove]"},
        {"nel 44 a.C. morì", "nel [quarantaquattro] [avanti Cristo] morì"},
        {"la Rossi S.p.A. di Roma", "la Rossi [società per azioni] di Roma"},
        {"ad es. questo", "ad [esempio] questo"},
        // Lower case, capitalised, and after an elided article or preposition.
        {"il prof. Neri", "il [professor] Neri"},
        {"il sen. Monti", "il [senator] Monti"},
        {"L'art. 3", "[L'articolo] [tre]"},
        {"dell'avv. Rossi", "[dell'avvocato] Rossi"},
        {"Gent.mo Sig. Rossi", "[gentilissimo] [signor] Rossi"},
        {"e segg. Poi", "e [seguenti] . | Poi"},
        // An initial is not flipped to an abbreviation: "N." is no "n.".
        {"di N. Rossi", "di [enne] Rossi"},
        // Unknown ones stay as they are.
        {"il Xyz. Neri", "il Xyz . | Neri"},
    };
    expectHeard(cases);
}

TEST(Abbreviation, FullStopsAndSentences) {
    const ReadingCase cases[] = {
        // An abbreviation's full stop is no sentence end...
        {"Il Dott. Neri arriva.", "Il [dottor] Neri arriva ."},
        {"Vedi pag. 4 e poi.", "Vedi [pagina] [quattro] e poi ."},
        // ... unless the text ends there ...
        {"Vedi pag.", "Vedi [pagina] ."},
        // ... or one that closes sentences is followed by a capital.
        {"mele, pere ecc. Poi basta.", "mele , pere [eccetera] . | Poi basta ."},
        {"mele ecc. e pere.", "mele [eccetera] e pere ."},
        // Initials, decimals and addresses keep the sentence going.
        {"Di G. Verdi e A. Manzoni.", "Di [gi] Verdi e [a] Manzoni ."},
        {"Costa 3,5. Poi", "Costa [tre virgola cinque] . | Poi"},
        {"Vai su www.rai.it. Poi", "Vai su [vu vu vu punto rai punto it] . | Poi"},
        {"Sono le 10.30 ora.", "Sono le [dieci e trenta] ora ."},
    };
    expectHeard(cases);
}

TEST(Abbreviation, ByContextAndInBrackets) {
    const ReadingCase cases[] = {
        {"max. 100 e min. 5", "[massimo] [cento] e [minimo] [cinque]"},
        {"dura 5 min.", "dura [cinque minuti] ."},
        {"attesa 10 min. circa", "attesa [dieci minuti] circa"},
        {"attesa 10 min. Poi", "attesa [dieci minuti] . | Poi"},
        // In brackets the full stop ends no sentence.
        {"(max. 50) dopo", "( [massimo] [cinquanta] ) dopo"},
        {"prezzi (es. 5 euro) bassi", "prezzi ( [esempio] [cinque euro] ) bassi"},
        // Also after a word that is no abbreviation, before a small letter or a digit.
        {"(vd. sotto) poi", "( vd . sotto ) poi"},
        {"(il prezzo. poi) basta", "( il prezzo . poi ) basta"},
        {"(Fine.) Poi", "( Fine . ) | Poi"},
        {"Va bene (vedi sopra). poi", "Va bene ( vedi sopra ) . | poi"},
        {"e.g. questo", "[per esempio] questo"},
        {"il dip. di fisica", "il [dipartimento] di fisica"},
        {"p.za Garibaldi", "[piazza] Garibaldi"},
    };
    expectHeard(cases);
}
