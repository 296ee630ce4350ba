// The tables learned from the Italian Festival lexicon, on words of each rule class they cover.
#include "pronounce/learned_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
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

// The installed copy, known by the stamp beside it, is not checked again; a copy without its stamp is, and
// so is a text that does not match the stamp beside it, whatever its size.
TEST(LearnedRules, OnlyATextMatchingItsStampGoesUnchecked) {
    const std::string text(learned().text());
    ASSERT_TRUE(learned().stamped()) << pronounce::learnedStampPath(pronounce::defaultLearnedRulesPath());
    std::ifstream in(pronounce::learnedStampPath(pronounce::defaultLearnedRulesPath()), std::ios::binary);
    const std::string stamp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(stamp.empty());
    const auto withStamp = [&](const std::string& name, const std::string& bytes) {
        const std::string path = writeLexicon(name + ".txt", bytes);
        writeLexicon(name + ".checked", stamp);
        return pronounce::openLearnedRules(path);
    };

    const pronounce::LearnedRulesFile bare =
        pronounce::openLearnedRules(writeLexicon("bare_rules.txt", text));
    ASSERT_TRUE(bare.tables) << bare.error;
    EXPECT_FALSE(bare.tables->stamped());
    const pronounce::LearnedRulesFile copy = withStamp("same_rules", text);
    ASSERT_TRUE(copy.tables) << copy.error;
    EXPECT_TRUE(copy.tables->stamped());
    EXPECT_EQ(copy.tables->any().stress.size(), learned().any().stress.size());
    EXPECT_EQ(copy.tables->unknown().stress.size(), learned().unknown().stress.size());

    // One byte of the first entry changed: the same size, another fingerprint, the line read and refused.
    const std::size_t line = text.find("\nstress\t") + 1;
    const std::size_t number =
        static_cast<std::size_t>(std::count(text.begin(), text.begin() + line, '\n')) + 1;
    const std::size_t quality = text.find('\t', text.find('\t', line) + 1) + 2;
    ASSERT_EQ(text[quality], '-');
    std::string bad = text;
    bad[quality] = 'q';
    const pronounce::LearnedRulesFile refused = withStamp("bad_copy_rules", bad);
    EXPECT_FALSE(refused.tables);
    EXPECT_NE(refused.error.find("line " + std::to_string(number) + ": malformed"), std::string::npos)
        << refused.error;

    std::string edited = text;
    edited[quality] = 'e';
    const pronounce::LearnedRulesFile other = withStamp("edited_rules", edited);
    ASSERT_TRUE(other.tables) << other.error;
    EXPECT_FALSE(other.tables->stamped());
}

// A stamp is taken only as its writer writes it, and only for a text of its size and fingerprint whose line
// counts it could hold (they size the tables); else the text is checked as any other.
TEST(LearnedRules, AStampCountsOnlyWhenItReadsWholeAndMatches) {
    namespace d = pronounce::detail;
    const std::string text = "# rules\nstress\t\t0-\t1/1\ns\ta_e\tz\nz\ta_a\tdz\n";
    const d::LearnedStamp good = d::stampOf(text, d::checkLearnedRules(text));
    const std::string written = d::formatLearnedStamp(good, "own.txt");
    d::LearnedStamp read;
    ASSERT_TRUE(d::parseLearnedStamp(written, read)) << written;
    EXPECT_EQ(read.size, text.size());
    EXPECT_EQ(read.fingerprint, d::learnedRulesFingerprint(text));
    EXPECT_EQ(read.counts.stress, 1u);
    EXPECT_EQ(read.counts.unknown, 0u);
    EXPECT_EQ(read.counts.s, 1u);
    EXPECT_EQ(read.counts.z, 1u);
    EXPECT_TRUE(d::stampMatches(read, text));

    const std::string numbers = written.substr(written.find("size "));
    const std::string fingerprint = numbers.substr(numbers.find("fingerprint ") + 12, 16);
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = numbers;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::string unreadable[] = {
        "",
        "# a comment only\n",
        "# a comment without its end",
        numbers.substr(0, numbers.size() - 1),                 // no final newline
        numbers + "\n",                                        // a line more
        numbers + "size 1\n",                                  // a field again
        " " + numbers,                                         // text before the fields
        replaced("size ", "size  "),                           // two spaces
        replaced("size ", "size -"),                           // a sign
        replaced("size ", "size 99999999999999999999999"),     // past 64 bits
        replaced("size ", "Size "),                            // another name
        replaced(fingerprint, fingerprint.substr(1)),          // 15 digits
        replaced(fingerprint, fingerprint + "0"),              // 17 digits
        replaced(fingerprint, "0X" + fingerprint.substr(2)),   // not a digit
        replaced(" unknown 0", ""),                            // a count left out
        replaced("stress 1 unknown 0", "unknown 0 stress 1"),  // another order
        replaced("z 1\n", "z 1 \n"),                           // a space after
        replaced("z 1\n", "z 1\r\n"),                          // a carriage return
    };
    for (const std::string& s : unreadable) {
        d::LearnedStamp r = read;
        EXPECT_FALSE(d::parseLearnedStamp(s, r)) << s;
        EXPECT_EQ(r.fingerprint, read.fingerprint) << "changed by a failed read: " << s;
    }

    const auto changed = [&](auto change) {
        d::LearnedStamp s = good;
        change(s);
        return s;
    };
    const d::LearnedStamp mismatched[] = {
        changed([](d::LearnedStamp& s) { ++s.size; }),
        changed([](d::LearnedStamp& s) { s.fingerprint ^= 1; }),
        changed([&](d::LearnedStamp& s) { s.counts.stress = text.size() + 1; }),
        changed([&](d::LearnedStamp& s) { s.counts.s = s.counts.z = text.size() / 2 + 1; }),
        // Counts whose sum wraps to a small number.
        changed([](d::LearnedStamp& s) { s.counts.stress = s.counts.unknown = SIZE_MAX / 2 + 1; }),
    };
    for (const d::LearnedStamp& s : mismatched) EXPECT_FALSE(d::stampMatches(s, text));

    // Beside a file: a stamp that does not read whole, or another text's, leaves the file checked.
    const std::string path = writeLexicon("stamped_rules.txt", text);
    EXPECT_EQ(pronounce::learnedStampPath(path), tempPath("stamped_rules.checked"));
    const std::string cases[] = {replaced(fingerprint, fingerprint.substr(1)),
                                 d::formatLearnedStamp(mismatched[1], "stamped_rules.txt"), written};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const std::string each = writeLexicon("stamped_" + std::to_string(k) + ".txt", text);
        writeLexicon("stamped_" + std::to_string(k) + ".checked", cases[k]);
        const pronounce::LearnedRulesFile file = pronounce::openLearnedRules(each);
        ASSERT_TRUE(file.tables) << file.error;
        EXPECT_EQ(file.tables->stamped(), k == 2) << cases[k];
        EXPECT_EQ(file.tables->any().stress.size(), 1u);
    }
}

// Only a stamp made on purpose passes a malformed text unchecked. Its tables are still built safely: every
// malformed line passed over, each well-formed one read, whatever counts the stamp claims (under the asan
// preset for the reads).
TEST(LearnedRules, AStampedMalformedTextBuildsSafeTables) {
    namespace d = pronounce::detail;
    const std::string text =
        "stress\t\t0-\n"
        "stress\n"           // no key
        "stress\t\n"         // no label
        "stress\tab\t\n"     // an empty label
        "stress\tcd\t99e\n"  // 64 and over
        "stress\tef\t1\n"    // no quality
        "stress\tgh\t1x\n"   // another quality
        "stress\tna\t2e\n"
        "st\n"
        "u\n"
        "unknown\t\t2o\n"
        "unknown\tzz\t1E1\n"  // more after the quality
        "s\ta_e\tz\n"
        "s\tb_e\tq\n"
        "s\n"
        "z\ta_a\tdz\n"
        "z\tb_a\td\n"
        "\tstress\t\t0-\n"
        "z\ta_";  // cut short, no newline
    ASSERT_FALSE(d::checkLearnedRules(text).rejectedLines.empty());
    struct Claim {
        std::size_t stress, unknown, s, z;
    };
    const Claim claims[] = {
        {0, 0, 0, 0}, {1, 1, 1, 1}, {text.size() / 4, 0, text.size() / 4, text.size() / 2}};
    for (std::size_t k = 0; k < std::size(claims); ++k) {
        d::LearnedStamp stamp = d::stampOf(text, {});
        stamp.counts.stress = claims[k].stress;
        stamp.counts.unknown = claims[k].unknown;
        stamp.counts.s = claims[k].s;
        stamp.counts.z = claims[k].z;
        const std::string name = "malformed_stamped_" + std::to_string(k);
        const std::string path = writeLexicon(name + ".txt", text);
        writeLexicon(name + ".checked", d::formatLearnedStamp(stamp, name + ".txt"));
        const pronounce::LearnedRulesFile file = pronounce::openLearnedRules(path);
        ASSERT_TRUE(file.tables) << file.error;
        EXPECT_TRUE(file.tables->stamped());
        const d::LearnedRules& any = file.tables->any();
        const d::LearnedRules& unknown = file.tables->unknown();
        EXPECT_EQ(any.stress.size(), 2u);
        EXPECT_TRUE(any.stress.contains(""));
        EXPECT_TRUE(any.stress.contains("na"));
        EXPECT_EQ(unknown.stress.size(), 1u);
        EXPECT_TRUE(unknown.stress.contains(""));
        for (const d::LearnedRules* r : {&any, &unknown}) {
            EXPECT_EQ(r->s.size(), 1u);
            EXPECT_EQ(r->z.size(), 1u);
            EXPECT_EQ(learnedS(*r, "case", 2), 'z');
            EXPECT_EQ(learnedZ(*r, "aza", 1), 'd');
        }
        std::size_t letter = 0;
        char quality = 0;
        ASSERT_TRUE(learnedStress(any, "pena", letter, quality));
        EXPECT_EQ(letter, 1u);
        EXPECT_EQ(quality, 'e');
        std::string out;
        EXPECT_TRUE(pronounce::transcribeItalianLearned(u"pamodo", out, file.tables.get()));
    }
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
