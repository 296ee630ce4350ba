// Clitic, truncated and prefixed forms take their base's stress: each entry of derived_forms.txt on its
// example.
#include "derived_forms.h"

#include <gtest/gtest.h>

#include "convention.h"
#include "festival_lexicon.h"
#include "pronouncer.h"
#include "transcription_check.h"

namespace {

using pronounce::DerivedForms;

TEST(DerivedForms, TheDataFileParsesWhole) {
    const DerivedForms& f = pronounce::builtinDerivedForms();
    EXPECT_TRUE(f.rejectedLines.empty()) << "first rejected line " << f.rejectedLines.front();
    EXPECT_GT(f.entries.size(), 20u);
    const DerivedForms bad =
        pronounce::parseDerivedForms("clitic\tlo\n# c\nsuffix\tx\ty\nprefix\tAn\tx\nclitic\tlo\tfarlo\n");
    EXPECT_EQ(bad.entries.size(), 1u);
    EXPECT_EQ(bad.rejectedLines, (std::vector<uint32_t>{1, 3, 4}));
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

TEST(DerivedForms, EachEntryChangesTheStressOfItsExample) {
    pronounce::FestivalLexicon probe;
    if (!probe.open(pronounce::FestivalLexicon::kStandardPath))
        GTEST_SKIP() << "festlex-ifd is not installed (scripts/install-deps.sh)";
    pronounce::Pronouncer p{pronounce::Settings{}};
    pronounce::FestivalLexicon& lex = probe;
    auto lookup = [&p, &lex](std::u16string_view w, bool verb, std::string& t) {
        if (!verb) {
            const pronounce::Source s = p.transcribe(w, t);
            return s == pronounce::Source::kCorrections || s == pronounce::Source::kSystemLexicon;
        }
        std::string key;
        std::vector<pronounce::FestivalLexicon::Entry> entries;
        if (!pronounce::toLatin1(w, key) || !lex.find(key, entries)) return false;
        for (const auto& e : entries)
            if (e.partOfSpeech.starts_with("V") && !e.partOfSpeech.ends_with("_PR") &&
                pronounce::festivalToLookup(e.syllables, t))
                return true;
        return false;
    };
    const DerivedForms& all = pronounce::builtinDerivedForms();
    for (std::size_t k = 0; k < all.entries.size(); ++k) {
        const auto& e = all.entries[k];
        SCOPED_TRACE(e.kind + " " + e.text + " " + e.example);
        const std::u16string word(e.example.begin(), e.example.end());
        std::string with, without;
        ASSERT_TRUE(pronounce::transcribeDerived(word, all, lookup, with));
        EXPECT_TRUE(isWellFormed(with));
        DerivedForms less = all;
        less.entries.erase(less.entries.begin() + static_cast<std::ptrdiff_t>(k));
        const bool still = pronounce::transcribeDerived(word, less, lookup, without);
        EXPECT_TRUE(!still || without != with) << "the example needs no " << e.text;
    }
}

TEST(DerivedForms, TheIssuesExamples) {
    pronounce::FestivalLexicon probe;
    if (!probe.open(pronounce::FestivalLexicon::kStandardPath))
        GTEST_SKIP() << "festlex-ifd is not installed (scripts/install-deps.sh)";
    pronounce::Pronouncer p{pronounce::Settings{}};
    const std::pair<std::u16string_view, const char*> cases[] = {
        {u"dimmelo", "d-i1-m|m-e|l-o"},
        {u"farlo", "f-a1-r|l-o"},
        {u"portandoglielo", "p-o-r|t-a1-n|d-o-L|L-e|l-o"},
        {u"aver", "a|v-e1-r"},
        {u"dev'", "d-E1-v"},
        {u"vuol", "v-w-O1-l"},
    };
    for (auto [word, expected] : cases) {
        std::string out;
        EXPECT_EQ(p.transcribe(word, out), pronounce::Source::kDerived);
        EXPECT_EQ(out, expected);
    }
}

}  // namespace
