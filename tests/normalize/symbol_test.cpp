// Symbols between words or numbers, and marks that are left alone.
#include "normalize_fixture.h"

TEST(Symbol, BetweenWordsOrNumbers) {
    const ReadingCase cases[] = {
        {"Rossi & Figli", "Rossi [e] Figli"},
        {"3 + 4 = 7", "[tre] [più] [quattro] [uguale] [sette]"},
        {"4x4", "[quattro per quattro]"},
        {"1920 x 1080 pixel", "[mille nove cento venti per mille ottanta] pixel"},
        {"3 x", "[tre] x"},
        {"3 * 4", "[tre] [per] [quattro]"},
        {"3 < 4", "[tre] [minore di] [quattro]"},
        {"5 > 2", "[cinque] [maggiore di] [due]"},
        {"nome # numero", "nome [cancelletto] numero"},
        {"lui @ lei", "lui [chiocciola] lei"},
        {"e/o", "e [barra] o"},
        // A note mark, a run of marks, a mark stuck to one side.
        {"vedi* sotto", "vedi * sotto"},
        {"x && e ==", "x & & e = ="},
        {"voto +sei", "voto + sei"},
        // A plus before a number is a sign, said with its accent.
        {"66 +73", "[sessantasei] [più settantatre]"},
    };
    expectHeard(cases);
}

TEST(Symbol, OperatorsPowersAndMarksAlone) {
    const ReadingCase cases[] = {
        {"a >= b", "a [maggiore o uguale a] b"},
        {"a <= b", "a [minore o uguale a] b"},
        {"c << d", "c [shift a sinistra di] d"},
        {"se (0 == 1)", "se ( [zero] [uguale a] [uno] )"},
        {"2^10", "[due elevato alla decima]"},
        {"2 ^ 3", "[due elevato alla terza]"},
        {"x ~5 minuti", "x [circa] [cinque] minuti"},
        {"il valore (~1 MB)", "il valore ( [circa] [un megabyte] )"},
        // Alone in brackets or quotes: the mark's name.
        {"il segno (*)", "il segno ( [asterisco] )"},
        {"premi \"+\"", "premi \" [più] \""},
        {"il segno (-)", "il segno ( [meno] )"},
        {"il tasto [-]", "il tasto [ [meno] ]"},
        {"premi \"-\"", "premi \" [meno] \""},
        // Elsewhere a dash alone is no symbol, next to a bracket or not.
        {"Ciao - disse (- piano)", "Ciao - disse ( - piano )"},
        // A dash between numbers may be a range: left as it is.
        {"10 - 12 anni", "[dieci] - [dodici] anni"},
        {"segui #italia", "segui [hashtag italia]"},
        {"il C# e F#", "il C # e F #"},
        {"scrivi a < nome@example.org >", "scrivi a [nome chiocciola example punto org]"},
        {"a < b", "a [minore di] b"},
    };
    expectHeard(cases);
}
