// The system lexicon reader on small files written here in the Festival layout.
#include "pronounce/festival_lexicon.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "pronounce/pronouncer.h"
#include "temp_lexicon.h"

namespace {

using pronounce::FestivalLexicon;

std::vector<std::string> partsOfSpeech(const FestivalLexicon& lex, std::string_view word) {
    std::vector<FestivalLexicon::Entry> entries;
    lex.find(word, entries);
    std::vector<std::string> out;
    for (const auto& e : entries) out.emplace_back(e.partOfSpeech);
    return out;
}

// Sorted by the word's bytes (Latin-1: "\xE0" sorts after "z"), a word's entries adjacent, then an
// out-of-order tail as the Debian file has one.
const std::string kSorted =
    "MNCL\n"
    "(\"a\" S-FS (((a1) 1)))\n"
    "(\"a\" S-NN (((a1) 1)))\n"
    "(\"ab\" S-MS (((a1 b) 1)))\n"
    "(\"abaco\" S-MS (((a1) 1) ((b a) 0) ((k o) 0)))\n"
    "(\"ancora\" B (((a ng) 0) ((k o1) 1) ((r a) 0)))\n"
    "(\"ancora\" S-FS (((a1 ng) 1) ((k o) 0) ((r a) 0)))\n"
    "(\"ancora\" V-S3_IP (((a1 ng) 1) ((k o) 0) ((r a) 0)))\n"
    "(\"casa\" S-FS (((k a1) 1) ((s a) 0)))\n"
    "(\"citt\xE0\" S-FN (((tS i t) 0) ((t a1) 1)))\n"
    "(\"perch\xE9\" C (((p e r) 0) ((k e1) 1)))\n"
    "(\"zz\" I (((dz dz) 0)))\n";
const std::string kTail =
    "(\"\xE9\" C (((e1) 1)))\n"
    "(\"\xE8\" V-S1_IP (((E1) 1)))\n"
    "(\"\xE9\" S-NS (((e1) 1)))\n"
    "(\"\xEC\" P-MS (((i1) 1)))\n"
    "(\"\xE0\" C (((a1) 1)))\n";

TEST(FestivalLexicon, FindsEveryEntryOfAWordInTheSortedPartAndTheTail) {
    FestivalLexicon lex;
    ASSERT_TRUE(lex.open(writeLexicon("sorted.lex", kSorted + kTail))) << lex.problem();
    EXPECT_EQ(lex.problem(), "");
    // Adjacent entries, in file order; a word that is a prefix of others.
    EXPECT_EQ(partsOfSpeech(lex, "a"), (std::vector<std::string>{"S-FS", "S-NN"}));
    EXPECT_EQ(partsOfSpeech(lex, "ancora"), (std::vector<std::string>{"B", "S-FS", "V-S3_IP"}));
    EXPECT_EQ(partsOfSpeech(lex, "ab"), (std::vector<std::string>{"S-MS"}));
    EXPECT_EQ(partsOfSpeech(lex, "abaco"), (std::vector<std::string>{"S-MS"}));
    EXPECT_EQ(partsOfSpeech(lex, "casa"), (std::vector<std::string>{"S-FS"}));
    EXPECT_EQ(partsOfSpeech(lex, "zz"), (std::vector<std::string>{"I"}));
    EXPECT_EQ(partsOfSpeech(lex, "citt\xE0"), (std::vector<std::string>{"S-FN"}));
    // The tail: é twice, apart; è, ì and à once.
    EXPECT_EQ(partsOfSpeech(lex, "\xE9"), (std::vector<std::string>{"C", "S-NS"}));
    EXPECT_EQ(partsOfSpeech(lex, "\xE8"), (std::vector<std::string>{"V-S1_IP"}));
    EXPECT_EQ(partsOfSpeech(lex, "\xEC"), (std::vector<std::string>{"P-MS"}));
    EXPECT_EQ(partsOfSpeech(lex, "\xE0"), (std::vector<std::string>{"C"}));
    // Words that are not there: before the first, between, after the last, a prefix, an extension.
    for (std::string_view absent : {"", "0", "aa", "anc", "ancoraa", "b", "cas", "zzz", "\xFF", "\xE0x"})
        EXPECT_TRUE(partsOfSpeech(lex, absent).empty()) << absent;
}

TEST(FestivalLexicon, WithoutATailEveryLineIsSearched) {
    FestivalLexicon lex;
    ASSERT_TRUE(lex.open(writeLexicon("notail.lex", kSorted))) << lex.problem();
    for (std::string_view w : {"a", "ab", "abaco", "ancora", "casa", "citt\xE0", "perch\xE9", "zz"})
        EXPECT_FALSE(partsOfSpeech(lex, w).empty()) << w;
}

TEST(FestivalLexicon, UnusableFilesLeaveItClosedWithAReason) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;
    };
    const Case cases[] = {
        {"empty.lex", "", "empty file"},
        {"other.lex", "casa\tk-a1|s-a\n", "not a Festival lexicon (no MNCL first line)"},
    };
    for (const Case& c : cases) {
        FestivalLexicon lex;
        EXPECT_FALSE(lex.open(writeLexicon(c.name, c.bytes))) << c.name;
        EXPECT_FALSE(lex.isOpen());
        EXPECT_EQ(lex.problem(), c.problem);
        EXPECT_TRUE(partsOfSpeech(lex, "casa").empty());
    }
    FestivalLexicon missing;
    EXPECT_FALSE(missing.open(tempPath("no-such.lex")));
    EXPECT_EQ(missing.problem(), "No such file or directory");
    FestivalLexicon directory;
    EXPECT_FALSE(directory.open(testing::TempDir()));
    // A FIFO nobody writes to blocked open() for ever.
    const std::string fifo = tempPath("fifo.lex");
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    FestivalLexicon pipe;
    EXPECT_FALSE(pipe.open(fifo));
    EXPECT_EQ(pipe.problem(), "not a regular file");
    unlink(fifo.c_str());
}

// 40000 words of 1.2 MB or more: dozens of blocks, read only as look-ups reach them, lines across their
// edges. `prefix` before each number: a long one makes every block's first eight bytes the same.
std::string numberedWords(const std::string& prefix, int step) {
    std::string big = "MNCL\n";
    for (int i = 0; i < 40000; ++i)
        big += "(\"" + prefix + std::to_string(100000 + step * i) + "\" S-FS (((p a1) 1)))\n";
    return big;
}

TEST(FestivalLexicon, EveryWordIsFoundAcrossTheBlocksReadOnDemand) {
    // A word before the first entry, between two and after the last is not found.
    for (const std::string prefix : {"p", "precipitevolissimevol"}) {
        FestivalLexicon lex;
        ASSERT_TRUE(lex.open(writeLexicon("blocks.lex", numberedWords(prefix, 2))));
        for (int i = 0; i < 40000; ++i) {
            const std::string word = prefix + std::to_string(100000 + 2 * i);
            ASSERT_EQ(partsOfSpeech(lex, word), (std::vector<std::string>{"S-FS"})) << word;
            ASSERT_TRUE(partsOfSpeech(lex, prefix + std::to_string(100001 + 2 * i)).empty()) << word;
        }
        for (const std::string& absent :
             {std::string("a"), std::string("z"), prefix, prefix + "1", prefix + "2"})
            EXPECT_TRUE(partsOfSpeech(lex, absent).empty()) << absent;
    }
}

TEST(FestivalLexicon, AWordsEntriesAcrossManyBlocksAreAllFound) {
    // 3000 entries of one word, about six blocks, between two others.
    std::string text = "MNCL\n(\"a\" S-FS (((a1) 1)))\n";
    for (int i = 0; i < 3000; ++i)
        text += "(\"casa\" S-" + std::to_string(1000 + i) + " (((k a1) 1) ((s a) 0)))\n";
    text += "(\"casale\" S-MS (((k a) 0) ((s a1) 1) ((l e) 0)))\n(\"casb\" S-MS (((k a1 s b) 1)))\n";
    FestivalLexicon lex;
    ASSERT_TRUE(lex.open(writeLexicon("many.lex", text)));
    const std::vector<std::string> found = partsOfSpeech(lex, "casa");
    ASSERT_EQ(found.size(), 3000u);
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(found[i], "S-" + std::to_string(1000 + i));
    EXPECT_EQ(partsOfSpeech(lex, "casale"), (std::vector<std::string>{"S-MS"}));
    EXPECT_EQ(partsOfSpeech(lex, "casb"), (std::vector<std::string>{"S-MS"}));
    EXPECT_EQ(partsOfSpeech(lex, "a"), (std::vector<std::string>{"S-FS"}));
    EXPECT_TRUE(partsOfSpeech(lex, "cas").empty());
}

TEST(FestivalLexicon, LinesLongerThanTheSearchStepsAreFound) {
    // A look-up steps through marks a few hundred bytes apart and asks for at most a few KB ahead: lines
    // that pass over several marks (which then share their next line) or over all that is asked for
    // ahead are found, and so are their neighbours.
    for (std::size_t pad : {std::size_t{300}, std::size_t{700}, std::size_t{5000}}) {
        std::string text = "MNCL\n";
        for (int i = 0; i < 400; ++i) {
            const std::string filler(i % 3 == 0 ? pad : 10, 'a');
            text += "(\"w" + std::to_string(1000 + 2 * i) + "\" S-FS (((" + filler + ") 1)))\n";
        }
        FestivalLexicon lex;
        ASSERT_TRUE(lex.open(writeLexicon("long-lines.lex", text)));
        for (int i = 0; i < 400; ++i) {
            ASSERT_EQ(partsOfSpeech(lex, "w" + std::to_string(1000 + 2 * i)),
                      (std::vector<std::string>{"S-FS"}))
                << pad << " " << i;
            ASSERT_TRUE(partsOfSpeech(lex, "w" + std::to_string(1001 + 2 * i)).empty()) << pad << " " << i;
        }
        EXPECT_TRUE(partsOfSpeech(lex, "w0999").empty());
        EXPECT_TRUE(partsOfSpeech(lex, "w2000").empty());
    }
}

TEST(FestivalLexicon, ThreadsShareOneLexiconFromItsFirstLookUp) {
    // Every block is read and learnt by whichever thread comes first; none sees a half-learnt one.
    FestivalLexicon lex;
    ASSERT_TRUE(lex.open(writeLexicon("shared.lex", numberedWords("p", 1))));
    std::vector<int> wrong(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&lex, &wrong, t] {
            std::vector<FestivalLexicon::Entry> entries;
            for (int k = 0; k < 40000; ++k) {
                const int i = (k * 7919 + t * 5003) % 40000;  // each thread in another order
                entries.clear();
                if (!lex.find("p" + std::to_string(100000 + i), entries) || entries.size() != 1) ++wrong[t];
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong, std::vector<int>(8, 0));
}

TEST(FestivalLexicon, TheFingerprintNamesTheFilesSampledLines) {
    // Asked before any look-up or after many, it is the same; a copy has the same one; a changed line at a
    // 32 KB point or a changed header gives another.
    const std::string text = numberedWords("p", 1);
    FestivalLexicon fresh, used, copy, changed;
    ASSERT_TRUE(fresh.open(writeLexicon("fp-fresh.lex", text)));
    ASSERT_TRUE(used.open(writeLexicon("fp-used.lex", text)));
    ASSERT_TRUE(copy.open(writeLexicon("fp-copy.lex", text)));
    std::string edited = text;
    const std::size_t line = edited.find("\n(", 32 * 1024) + 1;  // the first whole line after 32 KB
    edited[edited.find("S-FS", line)] = 'V';
    ASSERT_TRUE(changed.open(writeLexicon("fp-changed.lex", edited)));
    for (int i = 0; i < 40000; i += 97) partsOfSpeech(used, "p" + std::to_string(100000 + i));
    EXPECT_EQ(fresh.fingerprint(), used.fingerprint());
    EXPECT_EQ(fresh.fingerprint(), copy.fingerprint());
    EXPECT_EQ(fresh.fingerprint(), fresh.fingerprint());
    EXPECT_NE(fresh.fingerprint(), changed.fingerprint());
}

TEST(FestivalLexicon, BytesOfOtherShapesAreSearchedSafely) {
    // Under a Festival header, bytes that are no lexicon: every search ends, finds only lines of the word as
    // the file has them, and reads nothing past the file's end (which the ASan build would see).
    std::string random = "MNCL\n";
    uint32_t state = 12345;
    const char alphabet[] = "(\"\n ab\xE0";
    for (int i = 0; i < 300000; ++i) {
        state = state * 1103515245u + 12345u;
        random += alphabet[(state >> 16) % (sizeof alphabet - 1)];
    }
    std::string noQuotes = "MNCL\n", openOnly = "MNCL\n";
    for (int i = 0; i < 20000; ++i) {
        noQuotes += "(\"w" + std::to_string(100000 + i) + " S-FS (((p a1) 1)))\n";
        openOnly += "(\"\n(\n\"\n";
    }
    for (const std::string& text : {random, noQuotes, openOnly, std::string("MNCL\n(\"a\"\n("),
                                    std::string("MNCL\n\n\n(\"a\" S-FS (((a1) 1)))\n")}) {
        FestivalLexicon lex;
        ASSERT_TRUE(lex.open(writeLexicon("shapes.lex", text)));
        for (std::string_view w : {"a", "ab", "b", "w100000", "w119999", "\xE0", "zzz"}) {
            std::vector<FestivalLexicon::Entry> entries;
            lex.find(w, entries);
            // Only lines of the word itself, as the file has them.
            for (const auto& e : entries) {
                const std::string line = "\n(\"" + std::string(w) + "\" " + std::string(e.partOfSpeech) +
                                         " " + std::string(e.syllables) + ")\n";
                EXPECT_NE(text.find(line), std::string::npos) << line;
            }
        }
    }
    // Windows line ends: the same lexicon.
    std::string crlf;
    for (std::size_t at = 0; at < kSorted.size();) {
        const std::size_t nl = kSorted.find('\n', at);
        crlf += kSorted.substr(at, nl - at) + "\r\n";
        at = nl + 1;
    }
    FestivalLexicon lex;
    ASSERT_TRUE(lex.open(writeLexicon("crlf.lex", crlf)));
    EXPECT_EQ(partsOfSpeech(lex, "ancora"), (std::vector<std::string>{"B", "S-FS", "V-S3_IP"}));
    EXPECT_EQ(partsOfSpeech(lex, "zz"), (std::vector<std::string>{"I"}));
}

TEST(FestivalLexicon, AFileCutShortWhileInUseIsAnErrorNamingIt) {
    // Mapped, the pages past the new end raised SIGBUS on the next look-up there. Read as look-ups reach
    // it, what was read stays, and a part no longer there is an error naming the file.
    std::string big = "MNCL\n";
    for (int i = 0; i < 40000; ++i) big += "(\"p" + std::to_string(100000 + i) + "\" S-FS (((p a1) 1)))\n";
    const std::string path = writeLexicon("shrinking.lex", big);
    FestivalLexicon lex;
    ASSERT_TRUE(lex.open(path));
    EXPECT_EQ(partsOfSpeech(lex, "p120000"), (std::vector<std::string>{"S-FS"}));
    ASSERT_EQ(truncate(path.c_str(), 6), 0);
    EXPECT_EQ(partsOfSpeech(lex, "p120000"), (std::vector<std::string>{"S-FS"}));
    // Its neighbour: the same blocks, read before the cut.
    EXPECT_EQ(partsOfSpeech(lex, "p120001"), (std::vector<std::string>{"S-FS"}));
    try {
        partsOfSpeech(lex, "p110000");
        ADD_FAILURE() << "no error";
    } catch (const pronounce::LexiconReadError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

TEST(FestivalLexicon, OpeningIsLinearWhateverTheLineLengths) {
    // Every sample point inside one long line scanned to its end again: a 512 MB line took minutes.
    const std::string path = writeLexicon(
        "long-line.lex", "MNCL\n(\"a\" " + std::string(96 << 20, 'x') + ")\n" + kSorted.substr(5));
    FestivalLexicon lex;
    ASSERT_TRUE(lex.open(path));
    EXPECT_EQ(partsOfSpeech(lex, "casa"), (std::vector<std::string>{"S-FS"}));
    unlink(path.c_str());
}

TEST(FestivalLexicon, ATruncatedFileKeepsItsWholeLines) {
    // Cut in the middle of the casa line: the words before it are found, casa and after are not.
    const std::string cut = kSorted.substr(0, kSorted.find("(\"casa\"") + 12);
    FestivalLexicon lex;
    ASSERT_TRUE(lex.open(writeLexicon("cut.lex", cut)));
    EXPECT_EQ(lex.problem(), "truncated: its last line is incomplete and left out");
    EXPECT_EQ(partsOfSpeech(lex, "ancora").size(), 3u);
    EXPECT_TRUE(partsOfSpeech(lex, "casa").empty());
    EXPECT_TRUE(partsOfSpeech(lex, "zz").empty());
    // Only the header, cut: nothing to find, no crash.
    FestivalLexicon header;
    ASSERT_TRUE(header.open(writeLexicon("header.lex", "MNCL\n(\"ca")));
    EXPECT_TRUE(partsOfSpeech(header, "ca").empty());
}

TEST(FestivalLexicon, Latin1KeysFromTheHostsUtf16) {
    std::string key;
    ASSERT_TRUE(pronounce::toLatin1(u"citt\u00E0", key));
    EXPECT_EQ(key, "citt\xE0");
    ASSERT_TRUE(pronounce::toLatin1(u"perch\u00E9", key));
    EXPECT_EQ(key, "perch\xE9");
    // Beyond Latin-1 (œ, a Greek letter) no key: no entry can match.
    EXPECT_FALSE(pronounce::toLatin1(u"\u0153uvre", key));
    EXPECT_FALSE(pronounce::toLatin1(u"\u03B1", key));

    // Through the whole lookup: the UTF-16 word finds the Latin-1 entry.
    pronounce::Settings settings;
    settings.systemLexiconPath = writeLexicon("latin1.lex", kSorted + kTail);
    settings.corrections = false;
    settings.rules = false;
    pronounce::Pronouncer p(settings);
    std::string out;
    EXPECT_EQ(p.transcribe(u"citt\u00E0", out), pronounce::Source::kSystemLexicon);
    EXPECT_EQ(out, "tS-i-t|t-a1");
    EXPECT_EQ(p.transcribe(u"\u00E8", out), pronounce::Source::kSystemLexicon);
    EXPECT_EQ(out, "E1");
    EXPECT_EQ(p.transcribe(u"\u0153uvre", out), pronounce::Source::kNone);
}

TEST(FestivalLexicon, AWordAskedAgainGetsTheSameAnswer) {
    // The second time a pronouncer is asked, the answer it kept; a fresh one searches. Both agree for
    // words in the lexicon, found through a written accent, derived, ruled, foreign, and after the kept
    // answers are forgotten.
    pronounce::Settings settings;
    settings.systemLexiconPath = writeLexicon("again.lex", kSorted + kTail);
    pronounce::Pronouncer warm(settings);
    const std::u16string words[] = {u"casa",   u"ancora",  u"\u00E0ncora", u"anc\u00F3ra", u"citt\u00E0",
                                    u"citta",  u"casette", u"perch\u00E9", u"perche'",     u"zz",
                                    u"\u00E8", u"abaco",   u"bistecca",    u"weekend",     u"\u0153uvre"};
    for (int round = 0; round < 3; ++round) {
        if (round == 2) warm.forgetLookups();
        for (const std::u16string& word : words) {
            pronounce::Pronouncer cold(settings);
            std::string expected, got;
            const pronounce::Source source = cold.transcribe(word, expected);
            EXPECT_EQ(warm.transcribe(word, got), source) << "round " << round;
            EXPECT_EQ(got, expected) << "round " << round;
        }
    }
}

TEST(FestivalLexicon, TheRulesTakeOverWithoutAUsableFile) {
    for (const std::string& path : {tempPath("no-such.lex"), writeLexicon("bad.lex", "x\n")}) {
        pronounce::Settings settings;
        settings.systemLexiconPath = path;
        pronounce::Pronouncer p(settings);
        EXPECT_FALSE(p.hasSystemLexicon());
        EXPECT_NE(p.note().find("no system lexicon: " + path), std::string::npos) << p.note();
        std::string out;
        EXPECT_EQ(p.transcribe(u"casa", out), pronounce::Source::kRules);
        EXPECT_FALSE(out.empty());
    }
}

}  // namespace
