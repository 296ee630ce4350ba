// The corrections and homograph files, and the readings a written accent or apostrophe asks for.
#include "pronounce/pronunciation_data.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "pronounce/convention.h"
#include "pronounce/festival_lexicon.h"
#include "pronounce/pronouncer.h"
#include "temp_lexicon.h"
#include "transcription_check.h"

namespace {

using pronounce::Pronouncer;
using pronounce::Settings;
using pronounce::Source;

// Used to skip the tests that need the installed lexicon. The lexicon opened here is dropped on
// return, so a test that reads entries opens its own.
bool systemLexiconInstalled() {
    pronounce::FestivalLexicon lex;
    return lex.open(pronounce::FestivalLexicon::kStandardPath);
}

// Checks each built-in entry three ways: its form, that applyConvention() leaves it as it is, and
// that a default Pronouncer answers with it and names the corrections as the source. That last
// check shows that nothing the Pronouncer consults takes precedence over a correction.
TEST(Corrections, EveryLineIsWellFormedAndIsTheAnswer) {
    const pronounce::Corrections& c = pronounce::builtinCorrections();
    // front() on an empty list would be undefined, but gtest evaluates the streamed message only
    // when the expectation fails, and then the list has at least one line.
    EXPECT_TRUE(c.rejectedLines.empty()) << "first rejected line " << c.rejectedLines.front();
    ASSERT_GT(c.words.size(), 10u);
    Pronouncer p{Settings{}};
    for (const auto& [word, transcription] : c.words) {
        SCOPED_TRACE(testing::PrintToString(std::string(word.begin(), word.end())));
        EXPECT_TRUE(isWellFormed(transcription));
        // applyConvention() rewrites its argument in place, so it gets a copy and the entry stays
        // available for the comparison.
        std::string under = transcription;
        pronounce::applyConvention(under);
        EXPECT_EQ(under, transcription) << "not under the convention";
        std::string out;
        EXPECT_EQ(p.transcribe(word, out), Source::kCorrections);
        EXPECT_EQ(out, transcription);
    }
}

TEST(Corrections, EachEntryChangesItsOwnResult) {
    // Without the corrections the word gets another transcription, from the system lexicon or the rules after
    // it. An entry that changed nothing would be dead weight.
    if (!systemLexiconInstalled()) GTEST_SKIP() << "festlex-ifd is not installed (scripts/install-deps.sh)";
    // Only the corrections are switched off. The other settings keep their defaults, so the result
    // is what a user would get if the entry were deleted.
    Settings bare;
    bare.corrections = false;
    Pronouncer without(bare);
    for (const auto& [word, transcription] : pronounce::builtinCorrections().words) {
        std::string out;
        without.transcribe(word, out);
        std::string utf8;
        for (char16_t u : word)
            utf8 += u < 0x80 ? std::string(1, static_cast<char>(u)) : "\\u" + std::to_string(u);
        EXPECT_NE(out, transcription) << utf8 << " is right without it";
    }
}

TEST(Corrections, ParsingRejectsWhatTheModuleCannotTake) {
    const pronounce::Corrections c = pronounce::parseCorrections(
        "# comment\n"
        "casa\tk-a1|z-a   # a comment after the entry\n"
        "bad\tk-x1\n"
        "nostress\tk-a\n"
        "notab k-a1\n"
        "casa\tk-a1|s-a\n"
        "citt\xC3\xA0\tt-S\n"
        "\n");
    EXPECT_EQ(c.words.size(), 1u);
    EXPECT_EQ(c.words.at(u"casa"), "k-a1|z-a");
    EXPECT_EQ(c.rejectedLines, (std::vector<uint32_t>{3, 4, 5, 6, 7}));
}

// find() matches the whole word exactly: a shorter or longer spelling, another case and the empty
// word all give a null pointer. The parser's result can be searched at once.
TEST(Corrections, FindAnswersTheWordsAfterEachIndexing) {
    pronounce::Corrections c = pronounce::parseCorrections("casa\tk-a1|z-a\n");
    ASSERT_NE(c.find(u"casa"), nullptr);
    EXPECT_EQ(*c.find(u"casa"), "k-a1|z-a");
    for (const char16_t* other : {u"cas", u"casaa", u"Casa", u"", u"cosa"}) EXPECT_EQ(c.find(other), nullptr);
    // words is changed directly here, so index() has to run again before the new word is looked
    // up. The old entry must survive the second indexing.
    c.words.emplace(u"cosa", "k-O1|z-a");
    c.index();
    ASSERT_NE(c.find(u"cosa"), nullptr);
    EXPECT_EQ(*c.find(u"cosa"), "k-O1|z-a");
    EXPECT_NE(c.find(u"casa"), nullptr);
}

TEST(Homographs, EveryLineIsWellFormed) {
    const pronounce::Homographs& h = pronounce::builtinHomographs();
    EXPECT_TRUE(h.rejectedLines.empty()) << "first rejected line " << h.rejectedLines.front();
    EXPECT_GT(h.words.size(), 10u);
}

// An entry earns its place only if the table's choice sounds different from the choice by order
// alone. The lexicon is opened directly because the test needs the raw entries of a word, not a
// finished transcription.
TEST(Homographs, EachEntryChangesItsOwnResult) {
    if (!systemLexiconInstalled()) GTEST_SKIP() << "festlex-ifd is not installed (scripts/install-deps.sh)";
    pronounce::FestivalLexicon lex;
    ASSERT_TRUE(lex.open(pronounce::FestivalLexicon::kStandardPath));
    for (const auto& [word, pos] : pronounce::builtinHomographs().words) {
        SCOPED_TRACE(word);
        std::vector<pronounce::FestivalLexicon::Entry> entries;
        ASSERT_TRUE(lex.find(word, entries));
        // chooseEntry() returns a position in entries. The part of speech is checked at that
        // position, because a table line naming one the lexicon lacks for this word would
        // otherwise go unnoticed.
        const std::size_t chosen = pronounce::chooseEntry(word, entries);
        EXPECT_EQ(entries[chosen].partOfSpeech, pos) << "no entry of that part of speech";
        std::string withTable, byOrder;
        // Both choices are compared as converted transcriptions, not as positions, since two
        // different entries can still be read alike.
        ASSERT_TRUE(pronounce::festivalToLookup(entries[chosen].syllables, withTable));
        ASSERT_TRUE(
            pronounce::festivalToLookup(entries[pronounce::chooseEntryByOrder(entries)].syllables, byOrder));
        EXPECT_NE(withTable, byOrder) << "the order alone gives the same reading";
    }
}

// A small lexicon of homographs, in the Festival layout.
const std::string kHomographLexicon =
    "MNCL\n"
    "(\"ancora\" S-FS (((a1 ng) 1) ((k o) 0) ((r a) 0)))\n"
    "(\"ancora\" B (((a ng) 0) ((k o1) 1) ((r a) 0)))\n"
    "(\"citt\xE0\" S-FN (((tS i t) 0) ((t a1) 1)))\n"
    "(\"cos\xEC\" B (((k o) 0) ((s i1) 1)))\n"
    "(\"fosse\" S-FP (((f O1 s) 1) ((s e) 0)))\n"
    "(\"fosse\" V-S3_CI (((f o1 s) 1) ((s e) 0)))\n"
    "(\"pesca\" S-FS (((p E1) 1) ((s k a) 0)))\n"
    "(\"perch\xE9\" C (((p e r) 0) ((k e1) 1)))\n"
    "(\"principi\" S-MP (((p r i n) 0) ((tS i1) 1) ((p i) 0)))\n"
    "(\"principi\" S-np (((p r i1 n) 1) ((tS i) 0) ((p i) 0)))\n";

// The lexicon's accented letters are single Latin-1 bytes (E0 for à), while the words looked up
// are UTF-16, so the cases also cover that conversion. Corrections are off so that no built-in
// entry can answer in place of the small lexicon.
TEST(SystemLexicon, PartOfSpeechOrderHomographTableAndAWrittenAccent) {
    Settings settings;
    settings.systemLexiconPath = writeLexicon("homographs.lex", kHomographLexicon);
    settings.corrections = false;
    Pronouncer p(settings);
    ASSERT_TRUE(p.hasSystemLexicon()) << p.note();
    struct Case {
        std::u16string_view word;
        const char* expected;
        Source source;
    };
    // A written accent can also overrule the vowel quality of the entry: pesca is stored with the
    // open E1, yet pésca gives p-e1. In the elided words the first word's last consonant opens the
    // host's first syllable, so l' and a-n|k-o1|r-a make l-a-n|k-o1|r-a, and the host keeps its
    // only stress.
    const Case cases[] = {
        // The adverb before the noun; the table's verb for fosse.
        {u"ancora", "a-n|k-o1|r-a", Source::kSystemLexicon},
        {u"fosse", "f-o1-s|s-e", Source::kSystemLexicon},
        // A written accent picks the entry stressed there, and says open or closed.
        {u"\u00E0ncora", "a1-n|k-o|r-a", Source::kSystemLexicon},
        {u"anc\u00F3ra", "a-n|k-o1|r-a", Source::kSystemLexicon},
        {u"p\u00E9sca", "p-e1|s-k-a", Source::kSystemLexicon},
        {u"pr\u00ECncipi", "p-r-i1-n|tS-i|p-i", Source::kSystemLexicon},
        {u"princ\u00ECpi", "p-r-i-n|tS-i1|p-i", Source::kSystemLexicon},
        // A final vowel and an apostrophe: the accented vowel (-che' is -ché); after an accent, a slip.
        {u"citta'", "tS-i-t|t-a1", Source::kSystemLexicon},
        {u"perche'", "p-e-r|k-e1", Source::kSystemLexicon},
        {u"cos\u00EC'", "k-o|s-i1", Source::kSystemLexicon},
        {u"cosi'", "k-o|s-i1", Source::kSystemLexicon},
        // po' is no accented po: the rules read it.
        {u"po'", "p-O1", Source::kRules},
        // An elided word: the host from the lexicon.
        {u"l'ancora", "l-a-n|k-o1|r-a", Source::kSystemLexicon},
        {u"quell'ancora", "k-w-e-l|l-a-n|k-o1|r-a", Source::kSystemLexicon},
        {u"dell'ancora", "d-e-l|l-a-n|k-o1|r-a", Source::kSystemLexicon},
        {u"un'ancora", "u|n-a-n|k-o1|r-a", Source::kSystemLexicon},
    };
    // The expected transcription labels the case because it is plain ASCII, whereas the word is
    // UTF-16.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expected));
        std::string out;
        EXPECT_EQ(p.transcribe(c.word, out), c.source);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(SystemLexicon, ALetterWrittenThreeTimesIsOneLetter) {
    pronounce::FestivalLexicon probe;
    if (!probe.open(pronounce::FestivalLexicon::kStandardPath))
        GTEST_SKIP() << "festlex-ifd is not installed (scripts/install-deps.sh)";
    Pronouncer p{Settings{}};
    // The lengthened vowel is reduced to one letter, but the double consonants in allegria and
    // vecchio have to stay double for the results to match.
    const std::pair<std::u16string_view, std::u16string_view> same[] = {
        {u"mooolto", u"molto"}, {u"allegriaaaa", u"allegria"}, {u"veeeecchio", u"vecchio"}};
    for (auto [written, word] : same) {
        std::string got, expected;
        // The normal spelling must come from the lexicon, otherwise the comparison could pass with
        // two guesses by the rules. The lengthened spelling may name another source, as long as
        // there is an answer.
        EXPECT_EQ(p.transcribe(word, expected), pronounce::Source::kSystemLexicon);
        EXPECT_NE(p.transcribe(written, got), pronounce::Source::kNone);
        EXPECT_EQ(got, expected);
    }
    // Without a vowel it is no word (mmm is not the letter m, emme).
    std::string out, letter;
    p.transcribe(u"m", letter);
    p.transcribe(u"mmm", out);
    EXPECT_NE(out, letter);
}

}  // namespace
