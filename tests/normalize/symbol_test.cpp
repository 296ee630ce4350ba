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
