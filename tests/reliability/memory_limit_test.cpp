// nlp-it under an address-space limit on generated hostile input: each input gives its complete output in
// memory that grows no faster than ordinary text's, and a limit too small for the input ends in exit 4 and
// "out of memory", never an abort and never exit 0 with output missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "reliability_support.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // the sanitizers reserve more address space than any limit here
#else
constexpr bool kSanitized = false;
#endif

struct Outcome {
    int exitCode = -1;  // 128 + signal when killed
    std::string out;
    std::string err;
    long peakKb = 0;  // the child's peak resident set
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class MemoryLimit : public ::testing::Test {
  public:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/nlp_it_memory_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    static void TearDownTestSuite() { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    static std::string file(const std::string& name, const std::string& data) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << data;
        return path;
    }

    // nlp-it --format ipa on the file, with the address space limited to `limit` bytes (0: no limit).
    // Without the system lexicon when `systemLexicon` is false: its mapped pages count in the resident figure
    // by how many of them a run's words touch, which has nothing to do with the input's size.
    static Outcome run(const std::string& input, long limit = 0, bool systemLexicon = true) {
        const std::string out = dir_ + "/out", err = dir_ + "/err";
        const pid_t pid = fork();
        if (pid == 0) {
            if (limit > 0) {
                rlimit r{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
                setrlimit(RLIMIT_AS, &r);
            }
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(o, 1);
            dup2(e, 2);
            if (systemLexicon)
                execl(NLP_IT_COMMAND, NLP_IT_COMMAND, "--format", "ipa", "-f", input.c_str(),
                      static_cast<char*>(nullptr));
            else
                execl(NLP_IT_COMMAND, NLP_IT_COMMAND, "--no-system-lexicon", "--format", "ipa", "-f",
                      input.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        Outcome r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = readAll(out);
        r.err = readAll(err);
        r.peakKb = usage.ru_maxrss;
        return r;
    }

    static std::string dir_;
};

std::string MemoryLimit::dir_;

std::string repeat(const std::string& unit, std::size_t n) {
    std::string s;
    s.reserve(unit.size() * n);
    for (std::size_t i = 0; i < n; ++i) s += unit;
    return s;
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// Ordinary Italian text of at least `bytes` bytes: the fortunes when they are installed, else a paragraph
// of prose over and over.
std::string ordinaryText(std::size_t bytes) {
    std::string text;
    const std::string dir = "/usr/share/games/fortunes/it";
    if (DIR* d = opendir(dir.c_str())) {
        std::vector<std::string> names;
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name[0] != '.' && name.find('.') == std::string::npos) names.push_back(name);
        }
        closedir(d);
        std::sort(names.begin(), names.end());
        std::string all;
        for (const std::string& name : names) {
            // Only the UTF-8 files; the others are Latin-1.
            std::string f = readAll(dir + "/" + name);
            bool utf8 = true;
            for (std::size_t i = 0; i < f.size() && utf8; ++i) {
                const auto c = static_cast<unsigned char>(f[i]);
                if (c < 0x80) continue;
                const std::size_t n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 9;
                if (n == 9 || i + n >= f.size()) utf8 = false;
                for (std::size_t k = 1; utf8 && k <= n; ++k)
                    if ((static_cast<unsigned char>(f[i + k]) & 0xC0) != 0x80) utf8 = false;
                i += utf8 ? n : 0;
            }
            if (utf8) all += f;
        }
        while (!all.empty() && text.size() < bytes) text += all;
    }
    while (text.size() < bytes)
        text +=
            "Nel mezzo del cammin di nostra vita mi ritrovai per una selva oscura, che la diritta via era "
            "smarrita. Ahi quanto a dir qual era e cosa dura esta selva selvaggia e aspra e forte.\n";
    return text.substr(0, bytes);
}

// The IPA nlp-it gives one word on its own, without the pause mark after it.
std::string ipaOf(const std::string& path) {
    std::string ipa = MemoryLimit::run(path, 0, false).out;
    ipa = ipa.substr(0, ipa.find(' '));
    return ipa.substr(0, ipa.find('\n'));
}

struct Hostile {
    const char* name;
    std::string text;
    std::string word;   // the word whose IPA is counted, or empty to count the letter 'a'
    std::size_t count;  // how often it comes in the input
};

std::vector<Hostile> hostileInputs() {
    std::vector<Hostile> inputs = {
        {"megabyte word", repeat("a", 1 << 20) + ".\n", "", 1 << 20},
        {"a million digits", repeat("7", 1000000) + ".\n", "7", 1000000},
        {"comma-joined words", repeat("parola,", 150000) + "\n", "parola", 150000},
    };
    // Every separator is checked in process (sentence_bounds_test); here one of each length in UTF-8.
    for (const char* separator : {"\u3000", "\u0085", "\u200B"})
        inputs.push_back({"words joined by a separator",
                          repeat(std::string("casa") + separator, 150000) + "\n", "casa", 150000});
    return inputs;
}

// Each input gives all its words under a limit far below what one tree of it took; its peak memory stays
// within ten times what the same number of bytes of ordinary text takes, and grows by a few bytes per input
// byte at most (a stretch without white space is read as one piece: its bytes, their UTF-16 and the copy
// being cut).
TEST_F(MemoryLimit, HostileInputsRunCompletelyInBoundedMemory) {
    if (kSanitized) GTEST_SKIP() << "address-space limits do not apply under the sanitizers";
    constexpr long kLimit = 256L << 20;
    const long footprint = run(file("tiny", "ciao\n"), 0, false).peakKb;
    std::map<std::size_t, long> ordinaryPeakKb;  // by input size
    for (const Hostile& h : hostileInputs()) {
        SCOPED_TRACE(h.name + std::string(" ") + h.text.substr(4, 3));
        const Outcome r = run(file("hostile", h.text), kLimit, false);
        EXPECT_EQ(r.exitCode, 0) << r.err.substr(0, 300);
        if (r.exitCode != 0) continue;
        if (h.word.empty())
            EXPECT_EQ(occurrences(r.out, "a"), h.count);
        else
            EXPECT_EQ(occurrences(r.out, ipaOf(file("word", h.word + "\n"))), h.count);
        long& ordinary = ordinaryPeakKb[h.text.size()];
        if (ordinary == 0) {
            // Ordinary text in one line: nlp-it streams text by lines, and keeps a line whole as it keeps a
            // hostile one.
            std::string oneLine = ordinaryText(h.text.size());
            std::replace(oneLine.begin(), oneLine.end() - 1, '\n', ' ');
            const Outcome o = run(file("ordinary", oneLine), 0, false);
            ASSERT_EQ(o.exitCode, 0) << o.err;
            ordinary = o.peakKb;
        }
        EXPECT_LE(r.peakKb, 10 * ordinary)
            << "peak " << r.peakKb << " KB, ordinary text " << ordinary << " KB";
        EXPECT_LE(r.peakKb - footprint, 16 * static_cast<long>(h.text.size()) / 1024)
            << "peak " << r.peakKb << " KB, footprint " << footprint << " KB";
    }
}

// The smallest address-space limit under which nlp-it starts and reads a word, to within `step`.
long startupLimit(const std::string& tiny, long step) {
    long low = 1L << 20, high = 1L << 30;
    while (high - low > step) {
        const long mid = (low + high) / 2;
        (MemoryLimit::run(tiny, mid).exitCode == 0 ? high : low) = mid;
    }
    return high;
}

void expectOutOfMemory(const Outcome& r) {
    EXPECT_EQ(r.exitCode, 4) << r.err.substr(0, 300);
    EXPECT_NE(r.err.find("nlp-it: error: out of memory"), std::string::npos) << r.err.substr(0, 300);
    EXPECT_EQ(r.err.find("terminate called"), std::string::npos) << r.err.substr(0, 300);
}

// A stretch without white space is read as one piece; one larger than the limit allows is out of memory,
// and nothing of it is printed.
TEST_F(MemoryLimit, PieceBeyondTheLimitIsOutOfMemory) {
    if (kSanitized) GTEST_SKIP() << "address-space limits do not apply under the sanitizers";
    const long floor = startupLimit(file("tiny", "ciao\n"), 1L << 20);
    const Outcome r = run(file("large", repeat("casa,", 6 << 20)), floor + (8L << 20));
    expectOutOfMemory(r);
    EXPECT_TRUE(r.out.empty());
}

// SSML is read whole: a document libxml2 has no memory for is out of memory too (it was a malformed
// document, exit 2, with libxml2's "Memory allocation failed").
TEST_F(MemoryLimit, SsmlBeyondTheLimitIsOutOfMemory) {
    if (kSanitized) GTEST_SKIP() << "address-space limits do not apply under the sanitizers";
    const long floor = startupLimit(file("tiny", "ciao\n"), 1L << 20);
    const std::string doc = "<speak>" + repeat("casa ", 8 << 20) + "</speak>\n";
    for (long extra : {48L << 20, 64L << 20, 80L << 20}) {
        SCOPED_TRACE(extra);
        const Outcome r = run(file("large.ssml", doc), floor + extra);
        if (r.exitCode == 0) continue;  // enough for this one
        expectOutOfMemory(r);
    }
}

// Whether the module's stages give a negative result when an allocation fails: only then can nlp-it tell
// a sentence the module cut short from a whole one. Each stage runs on the sample tree with every
// allocation from the k-th on failing, for the first few k.
bool moduleReportsFailures() {
    reliability::Module module;
    LangProcessor* p = module.processor();
    if (p == nullptr) return false;
    for (long k = 0; k < 8; ++k) {
        Item* root = reliability::sampleTree();
        utils_fault_arm(UTILS_FAULT_ALLOC, k, 1);
        const int words = p->token2Word(p, root);
        const int phones = words < 0 ? 0 : p->word2Phone(p, root);
        const bool fired = utils_fault_fired(UTILS_FAULT_ALLOC) != 0;
        utils_fault_disarm_all();
        utt_free(root);
        if (fired && words >= 0 && phones >= 0) return false;
    }
    return true;
}

// Under every limit from nlp-it's start-up needs to what the whole run needs, it either prints the whole
// output or ends with exit 4 and "out of memory": never an abort, never a cut output with exit 0.
TEST_F(MemoryLimit, EveryLimitGivesTheWholeOutputOrOutOfMemory) {
    if (kSanitized) GTEST_SKIP() << "address-space limits do not apply under the sanitizers";
    const std::string input =
        file("mixed", ordinaryText(100000) + repeat("7", 100000) + " " + repeat("parola,", 10000) + "\n");
    const Outcome whole = run(input);
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    constexpr long kStep = 256L << 10;
    const long floor = startupLimit(file("tiny", "ciao\n"), kStep);
    // Until the module reports its failures, a run it cut short ends like a whole one; what nlp-it
    // itself must do is still checked.
    const bool reportsFailures = moduleReportsFailures();
    int failed = 0, done = 0;
    for (long limit = floor; done < 3; limit += kStep) {
        SCOPED_TRACE("limit " + std::to_string(limit >> 10) + " KB");
        const Outcome r = run(input, limit);
        if (r.exitCode == 0) {
            ++done;
            if (!reportsFailures) continue;
            // Compared without printing megabytes of IPA.
            ASSERT_TRUE(r.out == whole.out)
                << "exit 0 with the output cut: " << r.out.size() << " of " << whole.out.size() << " bytes";
        } else {
            expectOutOfMemory(r);
            ++failed;
        }
    }
    EXPECT_GT(failed, 0) << "no limit was too small: the test shows nothing";
    if (!reportsFailures)
        GTEST_SKIP() << "the module does not report failed allocations: outputs not compared";
}

}  // namespace
