// Clitic, truncated, prefixed and suffixed forms take their base's stress: each entry of derived_forms.txt on
// its example.
#include "pronounce/derived_forms.h"

#include <gtest/gtest.h>

#include "pronounce/convention.h"
#include "pronounce/festival_lexicon.h"
#include "pronounce/pronouncer.h"
#include "transcription_check.h"

namespace {

using pronounce::DerivedForms;
using Reading = std::pair<std::u16string_view, const char*>;

// Each word's transcription, and, when `derived` holds, that the derived forms gave it.
template <std::size_t N>
void expectReadings(pronounce::Pronouncer& p, const Reading (&cases)[N], bool derived) {
    for (auto [word, expected] : cases) {
        std::string out;
        const pronounce::Source source = p.transcribe(word, out);
        if (derived) {
            EXPECT_EQ(source, pronounce::Source::kDerived) << expected;
        }
        EXPECT_EQ(out, expected);
    }
}

TEST(DerivedForms, TheDataFileParsesWhole) {
    const DerivedForms& f = pronounce::builtinDerivedForms();
    EXPECT_TRUE(f.rejectedLines.empty()) << "first rejected line " << f.rejectedLines.front();
    EXPECT_GT(f.entries.size(), 20u);
    const DerivedForms bad =
        pronounce::parseDerivedForms("clitic\tlo\n# c\nsuffix\tx\ty\nprefix\tAn\tx\nclitic\tlo\tfarlo\n");
    EXPECT_EQ(bad.entries.size(), 1u);
    EXPECT_EQ(bad.rejectedLines, (std::vector<uint32_t>{1, 3, 4}));
    // A suffix names its stressed vowel with an accent, grave for an open e/o; without one it is rejected.
    const DerivedForms suffixes = pronounce::parseDerivedForms(
        "suffix\t\xC3\xB2tto\tx\nsuffix\tic\xC3\xACno\tx\nsuffix\t\xC3\xA9tta\tx\nsuffix\totto\tx\n");
    EXPECT_EQ(suffixes.rejectedLines, (std::vector<uint32_t>{4}));
    ASSERT_EQ(suffixes.entries.size(), 3u);
    const auto& icino = suffixes.entries[0];  // longest first
    EXPECT_EQ(icino.text, "icino");
    EXPECT_EQ(icino.stress, 2u);
    EXPECT_EQ(suffixes.entries[1].text, "otto");
    EXPECT_EQ(suffixes.entries[1].stress, 0u);
    EXPECT_TRUE(suffixes.entries[1].open);
    EXPECT_FALSE(suffixes.entries[2].open);
}

TEST(DerivedForms, StressedLetterOfATranscription) {
    struct Case {
        const char* word;
        const char* transcription;
        std::size_t letter;
        bool open;
    };
    const Case cases[] = {
        {"casa", "k-a1|s-a", 1, false},
        {"bello", "b-E1-l|l-o", 1, true},
        {"ciao", "tS-a1|o", 2, false},  // the silent i
        {"giorno", "dZ-o1-r|n-o", 2, false},
        {"piano", "p-j-a1|n-o", 2, false},  // a glide is a letter's phone
        {"paura", "p-a|u1|r-a", 2, false},
        {"scusa", "s-k-u1|z-a", 2, false},
    };
    for (const Case& c : cases) {
        std::size_t letter = 99;
        bool open = !c.open;
        ASSERT_TRUE(pronounce::stressedLetter(c.word, c.transcription, letter, open)) << c.word;
        EXPECT_EQ(letter, c.letter) << c.word;
        EXPECT_EQ(open, c.open) << c.word;
    }
    std::size_t letter = 0;
    bool open = false;
    EXPECT_FALSE(pronounce::stressedLetter("casa", "k-o1|s-a", letter, open));
}

TEST(DerivedForms, WhichVerbFormsAreBases) {
    using pronounce::BaseKind;
    struct Case {
        BaseKind kind;
        const char* base;
        const char* partOfSpeech;
        bool serves;
    };
    const Case cases[] = {
        {BaseKind::kAny, "casa", "S-FS", true},
        {BaseKind::kVerb, "vuole", "V-S3_IP", true},  // vuol
        {BaseKind::kVerb, "detto", "V-MS_PR", false},
        {BaseKind::kCliticHost, "prendere", "V-F", true},    // prenderlo
        {BaseKind::kCliticHost, "prendendo", "V-G", true},   // prendendolo
        {BaseKind::kCliticHost, "prendi", "V-S2_IP", true},  // prendilo
        {BaseKind::kCliticHost, "guarda", "V-S3_IP", true},  // guardami
        {BaseKind::kCliticHost, "prende", "V-S3_IP", false},
        {BaseKind::kCliticHost, "guardiamo", "V-P1_IP", true},
        {BaseKind::kCliticHost, "guardate", "V-P2_IP", true},
        {BaseKind::kCliticHost, "menta", "V-S1_CP", false},    // mentali
        {BaseKind::kCliticHost, "ricorsi", "V-S1_IR", false},  // ricorsivi
        {BaseKind::kCliticHost, "menta", "S-FS", false},
        {BaseKind::kImpersonal, "vende", "V-S3_IP", true},   // vendesi
        {BaseKind::kImpersonal, "voleva", "V-S3_II", true},  // volevasi
        {BaseKind::kImpersonal, "ricorsi", "V-S1_IR", false},
        {BaseKind::kParticiple, "seduto", "V-MS_PR", true},  // sedutosi
        {BaseKind::kParticiple, "seduti", "V-MP_PR", false},
        {BaseKind::kParticiple, "seduto", "A-MS", false},
        {BaseKind::kNounOrAdjective, "piede", "S-MS", true},     // piedini
        {BaseKind::kNounOrAdjective, "ambrogio", "S-np", true},  // ambrogino
        {BaseKind::kNounOrAdjective, "poco", "A-MS", true},      // pochino
        {BaseKind::kNounOrAdjective, "deriva", "V-S3_IP", false},
        {BaseKind::kCommonNounOrAdjective, "arresto", "S-MS", true},  // arrestano
        {BaseKind::kCommonNounOrAdjective, "vasto", "A-MS", true},    // vastano
        {BaseKind::kCommonNounOrAdjective, "sudafrica", "S-ng", false},
        {BaseKind::kCommonNounOrAdjective, "pea", "S-cp", false},  // peano
    };
    for (const Case& c : cases)
        EXPECT_EQ(pronounce::servesAsBase(c.kind, c.base, c.partOfSpeech), c.serves)
            << c.base << " " << c.partOfSpeech;
}

TEST(DerivedForms, EachEntryChangesTheStressOfItsExample) {
    pronounce::FestivalLexicon probe;
    if (!probe.open(pronounce::FestivalLexicon::kStandardPath))
        GTEST_SKIP() << "festlex-ifd is not installed (scripts/install-deps.sh)";
    pronounce::Pronouncer p{pronounce::Settings{}};
    pronounce::FestivalLexicon& lex = probe;
    auto lookup = [&p, &lex](std::u16string_view w, pronounce::BaseKind kind, std::string& t) {
        if (kind == pronounce::BaseKind::kAny) {
            const pronounce::Source s = p.transcribe(w, t);
            return s == pronounce::Source::kCorrections || s == pronounce::Source::kSystemLexicon;
        }
        std::string key;
        std::vector<pronounce::FestivalLexicon::Entry> entries;
        if (!pronounce::toLatin1(w, key) || !lex.find(key, entries)) return false;
        for (const auto& e : entries)
            if (pronounce::servesAsBase(kind, key, e.partOfSpeech) &&
                pronounce::festivalToLookup(e.syllables, t))
                return true;
        return false;
    };
    const DerivedForms& all = pronounce::builtinDerivedForms();
    for (std::size_t k = 0; k < all.entries.size(); ++k) {
        const auto& e = all.entries[k];
        SCOPED_TRACE(std::string(pronounce::kindName(e.kind)) + " " + e.text + " " + e.example);
        const std::u16string word(e.example.begin(), e.example.end());
        std::string with, without;
        ASSERT_TRUE(pronounce::transcribeDerived(word, all, lookup, with, pronounce::defaultLearnedTables()));
        EXPECT_TRUE(isWellFormed(with));
        DerivedForms less = all;
        less.entries.erase(less.entries.begin() + static_cast<std::ptrdiff_t>(k));
        less.index();
        const bool still =
            pronounce::transcribeDerived(word, less, lookup, without, pronounce::defaultLearnedTables());
        EXPECT_TRUE(!still || without != with) << "the example needs no " << e.text;
    }
}

TEST(DerivedForms, TheIssuesExamples) {
    pronounce::FestivalLexicon probe;
    if (!probe.open(pronounce::FestivalLexicon::kStandardPath))
        GTEST_SKIP() << "festlex-ifd is not installed (scripts/install-deps.sh)";
    pronounce::Pronouncer p{pronounce::Settings{}};
    const Reading cases[] = {
        {u"dimmelo", "d-i1-m|m-e|l-o"},
        {u"farlo", "f-a1-r|l-o"},
        {u"portandoglielo", "p-o-r|t-a1-n|d-o-L|L-e|l-o"},
        {u"aver", "a|v-e1-r"},
        {u"dev'", "d-E1-v"},
        {u"vuol", "v-w-O1-l"},
        // An infinitive before two clitics, a participle, impersonal si.
        {u"sbarazzarmene", "z-b-a|r-a-t|ts-a1-r|m-e|n-e"},
        {u"sedutosi", "s-e|d-u1|t-o|s-i"},
        {u"vendesi", "v-e1-n|d-e|s-i"},
        // A verb form no lexicon holds, by its ending; ecco, no verb, takes clitics too.
        {u"trovandosi", "t-r-o|v-a1-n|d-o|s-i"},
        {u"eccomi", "E1-k|k-o|m-i"},
        // A base the corrections mend sounds as they say (rimanére, not the lexicon's rimànere).
        {u"rimanerci", "r-i|m-a|n-e1-r|tS-i"},
    };
    expectReadings(p, cases, true);
    // No clitic after a subjunctive or a past: the adjectives are no mènta-li, ricòrsi-vi.
    const Reading adjectives[] = {
        {u"mentali", "m-e-n|t-a1|l-i"},
        {u"ricorsivi", "r-i|k-o-r|s-i1|v-i"},  // ri- before corsivi
        // The -i of a verb in -are is no imperative (trema, moneta are): no trèmi-la, monéti-ne.
        {u"tremila", "t-r-e|m-i1|l-a"},
        {u"monetine", "m-o|n-e|t-i1|n-e"},
    };
    expectReadings(p, adjectives, false);
}

TEST(DerivedForms, StressedSuffixesAndThirdPersonPlurals) {
    pronounce::FestivalLexicon probe;
    if (!probe.open(pronounce::FestivalLexicon::kStandardPath))
        GTEST_SKIP() << "festlex-ifd is not installed (scripts/install-deps.sh)";
    pronounce::Pronouncer p{pronounce::Settings{}};
    // The learned tables alone read these pièdini, frittàtona, capòttino, arrestàno, tagliàno.
    const Reading derived[] = {
        {u"piedini", "p-j-e|d-i1|n-i"},              // piede
        {u"cuoricino", "k-w-o|r-i|tS-i1|n-o"},       // cuore
        {u"aggeggino", "a-d|dZ-e-d|dZ-i1|n-o"},      // aggeggio
        {u"frittatona", "f-r-i-t|t-a|t-o1|n-a"},     // frittata, a closed o
        {u"scarpettine", "s-k-a-r|p-e-t|t-i1|n-e"},  // scarpa
        {u"capottino", "k-a|p-o-t|t-i1|n-o"},        // capo
        {u"pochino", "p-o|k-i1|n-o"},                // poco: the h keeps the c hard
        {u"boschetto", "b-o|s-k-e1-t|t-o"},          // bosco, a closed e
        {u"massarotto", "m-a-s|s-a|r-O1-t|t-o"},     // massaro, an open o
        {u"arrestano", "a-r|r-E1|s-t-a|n-o"},        // arresto
        {u"tagliano", "t-a1-L|L-a|n-o"},             // taglio
        {u"sbarcano", "z-b-a1-r|k-a|n-o"},           // sbarco
    };
    expectReadings(p, derived, true);
    // A clitic comes first (sceltone uno a caso: scelto-ne), and a name is no verb's noun (sudafricano is
    // no sudàfricano from Sudafrica); uomini and termine, no diminutives, are corrections.
    const Reading guarded[] = {
        {u"sceltone", "S-e1-l|t-o|n-e"},
        {u"sudafricano", "s-u|d-a|f-r-i|k-a1|n-o"},
        {u"uomini", "w-O1|m-i|n-i"},
        {u"termine", "t-E1-r|m-i|n-e"},
    };
    expectReadings(p, guarded, false);
}

}  // namespace
