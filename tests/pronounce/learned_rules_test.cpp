// The tables learned from the Italian Festival lexicon, on words of each rule class they cover.
#include "pronounce/learned_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "pronounce/italian_rules.h"
#include "temp_lexicon.h"
#include "transcription_check.h"

namespace {

// The build's copy of the tables, read as a library reads them.
const pronounce::LearnedTables& learned() {
    const pronounce::LearnedTables* tables = pronounce::defaultLearnedTables();
    if (!tables) {
        ADD_FAILURE() << "no learned rules at " << pronounce::defaultLearnedRulesPath();
        static const pronounce::LearnedTables none;
        return none;
    }
    return *tables;
}

TEST(LearnedRules, TheCommittedTablesParseWhole) {
    const auto& r = learned().any();
    EXPECT_TRUE(r.rejectedLines.empty()) << "first rejected line " << r.rejectedLines.front();
    EXPECT_GT(r.stress.size(), 1000u);
    EXPECT_GT(r.s.size(), 100u);
    EXPECT_GT(r.z.size(), 100u);
    // The empty ending answers for any word.
    EXPECT_TRUE(r.stress.contains(""));
}

TEST(LearnedRules, TextTableKeepsEveryKeyThroughItsGrowth) {
    // Thousands of keys, each its own value, grown many times over; a key set again takes the later value;
    // a key that only shares a prefix, or is a prefix, is another key.
    pronounce::detail::TextTable<int> t;
    EXPECT_EQ(t.find("a"), nullptr);
    for (int i = 0; i < 5000; ++i) t.set("k" + std::to_string(i), i);
    t.set("", -1);
    t.set("k42", 4242);
    EXPECT_EQ(t.size(), 5001u);
    for (int i = 0; i < 5000; ++i) {
        const int* v = t.find("k" + std::to_string(i));
        ASSERT_NE(v, nullptr) << i;
        EXPECT_EQ(*v, i == 42 ? 4242 : i);
    }
    EXPECT_EQ(*t.find(""), -1);
    EXPECT_FALSE(t.contains("k"));
    EXPECT_FALSE(t.contains("k50000"));
    EXPECT_FALSE(t.contains("k4999 "));

    // Sized for fewer keys than it gets, a table still grows.
    pronounce::detail::TextTable<int> small;
    small.reserve(3);
    for (int i = 0; i < 200; ++i) small.set(std::to_string(i), i);
    EXPECT_EQ(small.size(), 200u);
    EXPECT_EQ(*small.find("199"), 199);
    EXPECT_EQ(*small.find("0"), 0);
}

TEST(LearnedRules, WordsPerRuleClass) {
    struct Case {
        std::u16string_view word;
        const char* expected;
    };
    const Case cases[] = {
        // Proparoxytones, third-person plurals, conditionals the plain rules stressed on the next-to-last.
        {u"metodo", "m-E1|t-o|d-o"},
        {u"titolo", "t-i1|t-o|l-o"},
        {u"dollari", "d-O1-l|l-a|r-i"},
        {u"vedono", "v-e1|d-o|n-o"},
        {u"chiamano", "k-j-a1|m-a|n-o"},
        // -ìa nouns: the stressed i is a syllable of its own; the silent i of -cia, -glio stays silent.
        {u"tecnologia", "t-e-k|n-o|l-o|dZ-i1|a"},
        {u"provincia", "p-r-o|v-i1-n|tS-a"},
        {u"figlio", "f-i1-L|L-o"},
        // Stressed e and o, open and closed.
        {u"bello", "b-E1-l|l-o"},
        {u"potrebbero", "p-o|t-r-E1-b|b-e|r-o"},
        {u"cosa", "k-O1|s-a"},
        // s between vowels as the lexicon has it.
        {u"casa", "k-a1|s-a"},
        // ts and dz.
        {u"zona", "dz-o1|n-a"},
        {u"zucchero", "ts-u1-k|k-e|r-o"},
        {u"mezzo", "m-E1-d|dz-o"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string out;
        ASSERT_TRUE(pronounce::transcribeItalianLearned(c.word, out, &learned()));
        EXPECT_EQ(out, c.expected);
        EXPECT_TRUE(isWellFormed(out));
    }
}

TEST(LearnedRules, WordsInNoLexiconAreSeldomVerbForms) {
    // Diminutives and names take the -ìno, -àno the verbs' pàrlino, pàrlano hid; a verb form of a lexicon gap
    // (sviluppano) and the rest stay as for any word.
    struct Case {
        std::u16string_view word;
        const char* anyWord;
        const char* inNoLexicon;
    };
    const Case cases[] = {
        {u"ombrellino", "o-m|b-r-E1-l|l-i|n-o", "o-m|b-r-e-l|l-i1|n-o"},
        {u"carignano", "k-a|r-i1-J|J-a|n-o", "k-a|r-i-J|J-a1|n-o"},
        {u"sviluppano", "z-v-i|l-u1-p|p-a|n-o", "z-v-i|l-u1-p|p-a|n-o"},
        {u"metodo", "m-E1|t-o|d-o", "m-E1|t-o|d-o"},
    };
    for (const Case& c : cases) {
        std::string any, unknown;
        ASSERT_TRUE(pronounce::transcribeItalianLearned(c.word, any, &learned()));
        ASSERT_TRUE(pronounce::transcribeItalianLearned(c.word, unknown, &learned(), true));
        EXPECT_EQ(any, c.anyWord);
        EXPECT_EQ(unknown, c.inNoLexicon);
    }
    const auto& r = learned().unknown();
    EXPECT_TRUE(r.rejectedLines.empty());
    EXPECT_GT(r.stress.size(), 1000u);
    EXPECT_EQ(r.s, learned().any().s);
}

TEST(LearnedRules, AWrittenAccentStillDecides) {
    std::string out;
    ASSERT_TRUE(pronounce::transcribeItalianLearned(u"metod\u00F2", out, &learned()));
    EXPECT_EQ(out, "m-e|t-o|d-O1");
}

TEST(LearnedRules, ParsingRejectsMalformedLines) {
    const auto r = pronounce::detail::parseLearnedRules(
        "# header\nstress\tano\t2-\t5/6\nstress\tx\t2q\t1/1\ns\ta_a\tz\t3/3\nz\t#_a\tzz\t1/1\nother\tx\ty\n");
    EXPECT_EQ(r.stress.size(), 1u);
    EXPECT_EQ(r.s.size(), 1u);
    EXPECT_EQ(r.rejectedLines, (std::vector<uint32_t>{3, 5, 6}));
}

// The check made when the file is read and the tables built later read each line alike: a line the check
// passes is an entry, and one it rejects is never built.
TEST(LearnedRules, TheCheckAndTheTablesAgreeLineByLine) {
    struct Case {
        const char* line;
        bool ok;
    };
    const Case cases[] = {
        {"stress\t\t2-\t1/1", true},   // the empty ending
        {"stress\tano\t0009e", true},  // leading zeros, no counts
        {"stress\tano\t63O\t1/1\textra", true},
        {"unknown\tino\t1o\t1/1", true},
        {"s\ta_a\tz\t3/3", true},
        {"z\t#_a\tts", true},
        {"z\tz_a\tdz\t1/1", true},
        {"stress\tano\t64-\t1/1", false},  // no word is stressed that far back
        {"stress\tano\t99999999999999999999-", false},
        {"stress\tano\t-\t1/1", false},  // no count
        {"stress\tano\t2\t1/1", false},  // no quality
        {"stress\tano\t2-x", false},
        {"stress\tano\t+2-", false},
        {"stress\tano\t\t1/1", false},
        {"stress\tano", false},  // no label
        {"stress", false},
        {"stresses\tano\t2-", false},
        {"s\ta_a\tss", false},
        {"s\ta_a\tts", false},
        {"z\ta_a\ts", false},
        {"z\ta_a\tt", false},
        {"unknown ino 1o", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Between a comment and an empty line, and last without its newline.
        for (const std::string& text :
             {"# c\n" + std::string(c.line) + "\n\n", "# c\n" + std::string(c.line)}) {
            const auto counts = pronounce::detail::checkLearnedRules(text);
            pronounce::detail::LearnedRules any, unknown;
            pronounce::detail::parseLearnedTables(text, any, unknown, &counts);
            const std::vector<uint32_t> rejected = c.ok ? std::vector<uint32_t>{} : std::vector<uint32_t>{2};
            EXPECT_EQ(counts.rejectedLines, rejected);
            EXPECT_EQ(any.rejectedLines, rejected);
            EXPECT_EQ(counts.stress + counts.unknown + counts.s + counts.z, c.ok ? 1u : 0u);
            EXPECT_EQ(any.stress.size() + unknown.stress.size() + any.s.size() + any.z.size(),
                      c.ok ? 1u : 0u);
        }
    }
}

// The tables are built when a word first needs them, once, whichever of the threads asking at once comes
// first (run under the tsan preset for the races).
TEST(LearnedRules, TheTablesAreBuiltOnceForAllThreads) {
    const std::u16string_view words[] = {u"metodo", u"ombrellino", u"zucchero", u"casa", u"potrebbero"};
    std::vector<std::string> expected;
    for (std::u16string_view w : words) {
        std::string out;
        pronounce::transcribeItalianLearned(w, out, &learned());
        expected.push_back(out);
    }
    // A file of its own, so that no earlier test has built its tables.
    const std::string copy = writeLexicon("copied_rules.txt", std::string(learned().text()));
    const pronounce::LearnedRulesFile file = pronounce::openLearnedRules(copy);
    ASSERT_TRUE(file.tables) << file.error;
    const pronounce::LearnedTables* tables = file.tables.get();
    std::vector<const pronounce::detail::LearnedRules*> seen(8);
    std::vector<std::vector<std::string>> got(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] {
            for (std::u16string_view w : words) {
                std::string out;
                pronounce::transcribeItalianLearned(w, out, tables);
                got[t].push_back(out);
            }
            seen[t] = &tables->any();
        });
    for (std::thread& t : threads) t.join();
    for (std::size_t t = 0; t < seen.size(); ++t) {
        EXPECT_EQ(got[t], expected) << "thread " << t;
        EXPECT_EQ(seen[t], seen[0]);
    }
    EXPECT_EQ(tables->any().stress.size(), learned().any().stress.size());
}

// Each table is built on its own, passing over the other's lines: the same tables as one pass over all.
TEST(LearnedRules, EachTableBuiltAloneIsTheOneOfAWholePass) {
    const std::string text(learned().text());
    pronounce::detail::LearnedRules any, unknown;
    pronounce::detail::parseLearnedTables(text, any, unknown);
    const auto counts = pronounce::detail::checkLearnedRules(text);
    for (const bool unknownWords : {false, true}) {
        SCOPED_TRACE(unknownWords);
        pronounce::detail::LearnedRules alone;
        pronounce::detail::parseLearnedTable(text, unknownWords, alone, counts);
        const pronounce::detail::LearnedRules& whole = unknownWords ? unknown : any;
        EXPECT_TRUE(alone.stress == whole.stress);
        EXPECT_TRUE(alone.s == whole.s);
        EXPECT_TRUE(alone.z == whole.z);
        EXPECT_EQ(alone.longestSuffix, whole.longestSuffix);
        EXPECT_EQ(alone.stress.size(), unknownWords ? counts.unknown : counts.stress);
    }
    EXPECT_FALSE(any.stress == unknown.stress);
}

TEST(LearnedRules, AnyByteChangedChangesTheFingerprint) {
    // Past four lanes of 32 bytes and into the tail, and a text cut short by one.
    std::string text;
    for (int i = 0; i < 77; ++i) text += static_cast<char>('a' + i % 26);
    const uint64_t original = pronounce::detail::learnedRulesFingerprint(text);
    for (std::size_t k = 0; k < text.size(); ++k) {
        std::string changed = text;
        changed[k] ^= 0x20;
        EXPECT_NE(pronounce::detail::learnedRulesFingerprint(changed), original) << k;
    }
    EXPECT_NE(pronounce::detail::learnedRulesFingerprint(text.substr(1)), original);
    EXPECT_NE(pronounce::detail::learnedRulesFingerprint(text.substr(0, 76)), original);
}

// The build's copy, known by its size and fingerprint, is not checked again; any other file is, whatever
// its size.
TEST(LearnedRules, OnlyTheBuildsCopyGoesUnchecked) {
    const std::string text(learned().text());
    ASSERT_TRUE(learned().builtCopy()) << pronounce::defaultLearnedRulesPath();
    const pronounce::LearnedRulesFile copy =
        pronounce::openLearnedRules(writeLexicon("same_rules.txt", text));
    ASSERT_TRUE(copy.tables) << copy.error;
    EXPECT_TRUE(copy.tables->builtCopy());
    EXPECT_EQ(copy.tables->any().stress.size(), learned().any().stress.size());

    // One byte of the first entry changed: the same size, another fingerprint, the line read and refused.
    const std::size_t line = text.find("\nstress\t") + 1;
    const std::size_t number =
        static_cast<std::size_t>(std::count(text.begin(), text.begin() + line, '\n')) + 1;
    const std::size_t quality = text.find('\t', text.find('\t', line) + 1) + 2;
    ASSERT_EQ(text[quality], '-');
    std::string bad = text;
    bad[quality] = 'q';
    const std::string badPath = writeLexicon("bad_copy_rules.txt", bad);
    const pronounce::LearnedRulesFile refused = pronounce::openLearnedRules(badPath);
    EXPECT_FALSE(refused.tables);
    EXPECT_NE(refused.error.find("line " + std::to_string(number) + ": malformed"), std::string::npos)
        << refused.error;

    std::string edited = text;
    edited[quality] = 'e';
    const pronounce::LearnedRulesFile other =
        pronounce::openLearnedRules(writeLexicon("edited_rules.txt", edited));
    ASSERT_TRUE(other.tables) << other.error;
    EXPECT_FALSE(other.tables->builtCopy());
}

// The tables are a file read at run time: found at the default place, or at a path given, which must then be
// readable and whole; a file missing at the default place only leaves a note.
TEST(LearnedRules, TheFileIsReadAtRunTime) {
    EXPECT_TRUE(pronounce::defaultLearnedRulesPath().ends_with("/share/nlp_it/learned_rules.txt"))
        << pronounce::defaultLearnedRulesPath();
    const pronounce::LearnedRulesFile standard = pronounce::openLearnedRules({});
    ASSERT_TRUE(standard.tables) << standard.note << standard.error;
    EXPECT_EQ(standard.tables.get(), pronounce::defaultLearnedTables()) << "read twice";

    // Stress on the last letter, whatever the word: a table of one line decides.
    const std::string own = writeLexicon("own_rules.txt", "stress\t\t0-\t1/1\n");
    const pronounce::LearnedRulesFile file = pronounce::openLearnedRules(own);
    ASSERT_TRUE(file.tables) << file.error;
    std::string out;
    ASSERT_TRUE(pronounce::transcribeItalianLearned(u"pamodo", out, file.tables.get()));
    EXPECT_EQ(out, "p-a|m-o|d-O1");

    struct Case {
        std::string path;
        const char* error;
    };
    const Case bad[] = {
        {tempPath("no_such_rules.txt"), "cannot be read"},
        {testing::TempDir(), "cannot be read"},
        {writeLexicon("bad_rules.txt", "stress\t\t0-\t1/1\nstress\tx\t2q\t1/1\n"), "line 2: malformed"},
    };
    for (const Case& c : bad) {
        const pronounce::LearnedRulesFile r = pronounce::openLearnedRules(c.path);
        EXPECT_FALSE(r.tables) << c.path;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.path), std::string::npos) << r.error;
    }
}

}  // namespace
