// Web and e-mail addresses.
#include "normalize_fixture.h"

TEST(Electronic, AddressesPieceByPiece) {
    const ReadingCase cases[] = {
        {"www.rai.it", "[vu vu vu punto rai punto it]"},
        {"http://www.rai.it/news",
         "[acca ti ti pi due punti barra barra vu vu vu punto rai punto it barra news]"},
        {"https://rai.it", "[acca ti ti pi esse due punti barra barra rai punto it]"},
        {"ftp://a.it", "[effe ti pi due punti barra barra a punto it]"},
        {"mario.rossi@gmail.com.", "[mario punto rossi chiocciola gmail punto com] ."},
        {"info_2@ditta-rossi.eu", "[info trattino basso due chiocciola ditta trattino rossi punto eu]"},
        {"vedi rai.it", "vedi [rai punto it]"},
        {"Neri <neri@rai.it>", "Neri < [neri chiocciola rai punto it] >"},
        // No address: no domain, a plain full stop.
        {"fine.poi", "fine . poi"},
    };
    expectHeard(cases);
}
