// The function words: the host hands each of them to the module without a stress mark, whatever source
// answers; their stressed homographs and every other word keep their stress; citation forms keep it all.
#include <gtest/gtest.h>

#include <string>

#include "pronounce/festival_lexicon.h"
#include "pronounce/pronouncer.h"
#include "pronounce/pronunciation_data.h"
#include "tree/host_services.h"

namespace {

using engine::HostServices;
using engine::Lexicon;

bool hasStress(std::string_view t) {
    return t.find_first_of("0123456789") != std::string_view::npos;
}

std::string utf8(std::u16string_view w) {
    std::string s;
    for (char16_t u : w) {
        if (u < 0x80) {
            s += static_cast<char>(u);
        } else {
            s += static_cast<char>(0xC0 | (u >> 6));
            s += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return s;
}

// The sources a host may run on: the rules alone, and the default (corrections, system lexicon, rules) where
// the system lexicon is installed.
struct Source {
    const char* name;
    pronounce::Settings settings;
};
std::vector<Source> sources() {
    std::vector<Source> s;
    pronounce::Settings rules;
    rules.systemLexicon = false;
    s.push_back({"rules", rules});
    pronounce::FestivalLexicon probe;
    if (probe.open(pronounce::FestivalLexicon::kStandardPath)) s.push_back({"system lexicon", {}});
    return s;
}

TEST(FunctionWords, TheFileIsWellFormed) {
    const pronounce::FunctionWords& f = pronounce::builtinFunctionWords();
    EXPECT_TRUE(f.rejectedLines.empty()) << "first rejected line " << f.rejectedLines.front();
    EXPECT_GT(f.words.size(), 50u);
    const pronounce::FunctionWords bad = pronounce::parseFunctionWords(
        "# comment\n"
        "il\tarticle\n"
        "d\xC3\xA0\tpreposition\n"  // a written accent: a stressed word
        "Il\tarticle\n"             // not lower case
        "il\tarticle\n"             // twice
        "con\tnoun\n"               // no such kind
        "per\n");                   // no kind
    EXPECT_EQ(bad.words.size(), 1u);
    EXPECT_EQ(bad.rejectedLines, (std::vector<uint32_t>{3, 4, 5, 6, 7}));
}

// Each entry of the file, from each source and in any case: a transcription, and no stress in it. With
// citation forms the same word has its stress.
TEST(FunctionWords, EveryEntryReachesTheModuleUnstressed) {
    for (const Source& source : sources()) {
        SCOPED_TRACE(source.name);
        pronounce::Pronouncer pronouncer(source.settings);
        HostServices host(nullptr, &pronouncer);
        pronounce::Pronouncer citationPronouncer(source.settings);
        HostServices citation(nullptr, &citationPronouncer);
        citation.setCitationForms(true);
        for (const auto& [word, kind] : pronounce::builtinFunctionWords().words) {
            SCOPED_TRACE(utf8(word) + " (" + kind + ")");
            std::u16string capital = word;
            capital[0] = static_cast<char16_t>(capital[0] - u'a' + u'A');
            for (const std::u16string& w : {word, capital}) {
                const auto t = host.transcribe(w);
                ASSERT_TRUE(t);
                EXPECT_FALSE(hasStress(*t)) << *t;
            }
            const auto dictionary = citation.transcribe(word);
            ASSERT_TRUE(dictionary);
            EXPECT_TRUE(hasStress(*dictionary)) << *dictionary;
        }
    }
}

// A user's lexicon is a source like the others: its function words lose their stress too, and nothing else
// changes in its transcriptions.
TEST(FunctionWords, ALexiconEntryOfAFunctionWordLosesItsStress) {
    Lexicon lexicon;
    lexicon.loadText("della\td-e1-l|l-a\ndelta\td-E1-l|t-a\n", "words.tsv");
    HostServices host(&lexicon, false);
    EXPECT_EQ(*host.transcribe(u"della"), "d-e-l|l-a");
    EXPECT_EQ(*host.transcribe(u"delta"), "d-E1-l|t-a");
    host.setCitationForms(true);
    EXPECT_EQ(*host.transcribe(u"della"), "d-e1-l|l-a");
}

// Written by hand, not read from the file: the stressed homographs of function words, tonic pronouns and
// words with a written accent, which must keep their stress in running text.
TEST(FunctionWords, StressedHomographsStayStressed) {
    const char16_t* const stressed[] = {
        u"d\u00E0", u"l\u00E0",  u"l\u00EC",  u"s\u00E9",     u"s\u00EC",   u"n\u00E9", u"\u00E8",
        u"t\u00E8", u"ci\u00F2", u"pi\u00F9", u"perch\u00E9", u"cos\u00EC", u"me",      u"te",
        u"lui",     u"lei",      u"noi",      u"voi",         u"loro",      u"esso",    u"collo",
        u"colla",   u"do",       u"fa",       u"sto",         u"\u00C8",    u"D\u00E0",
    };
    for (const Source& source : sources()) {
        SCOPED_TRACE(source.name);
        pronounce::Pronouncer pronouncer(source.settings);
        HostServices host(nullptr, &pronouncer);
        for (const char16_t* w : stressed) {
            SCOPED_TRACE(utf8(w));
            EXPECT_FALSE(pronounce::builtinFunctionWords().contains(w));
            const auto t = host.transcribe(w);
            ASSERT_TRUE(t);
            EXPECT_TRUE(hasStress(*t)) << *t;
        }
    }
}

}  // namespace
