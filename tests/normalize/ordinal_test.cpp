// º and ª are ordinals; the degree sign is an ordinal only before a month or after an article, and degrees
// elsewhere.
#include "normalize_fixture.h"

TEST(Ordinal, IndicatorsAndAgreement) {
    const ReadingCase cases[] = {
        {"la 3ª", "la [terza]"},
        {"il 3º", "il [terzo]"},
        {"il 2° piano", "il [secondo] piano"},
        // After a verb of arriving, a place in a race.
        {"è arrivato 1°.", "è arrivato [primo] ."},
        {"al 3° posto", "al [terzo] posto"},
        {"1° maggio", "[primo] maggio"},
    };
    expectHeard(cases);
}

TEST(Ordinal, TheDegreeSignOutsideOrdinalContexts) {
    const ReadingCase cases[] = {
        {"fa 25° all'ombra", "fa [venticinque gradi] all'ombra"},
        {"un angolo di 90°", "un angolo di [novanta gradi]"},
        {"sale di 1°", "sale di [un grado]"},
    };
    expectHeard(cases);
}

TEST(Ordinal, DegreesAreAMeasure) {
    EXPECT_EQ(hear("fa 25° all'ombra").classes, std::vector<std::string>{"measure"});
    EXPECT_EQ(hear("il 2° piano").classes, std::vector<std::string>{"ordinal"});
}

TEST(Ordinal, DegreeSignBeforeANounItCounts) {
    const ReadingCase cases[] = {
        {"arrivò 5° posto", "arrivò [quinto] posto"},
        {"la 5° tappa", "la [quinta] tappa"},
        {"festeggia il 50° anniversario", "festeggia il [cinquantesimo] anniversario"},
        // Temperatures and angles: degrees.
        {"fa 25° all'ombra", "fa [venticinque gradi] all'ombra"},
        {"ruota di 90° a destra", "ruota di [novanta gradi] a destra"},
    };
    expectHeard(cases);
}
