// The same text gives the same bytes however it arrives: whole in one call, through the C API's stream in
// pieces of random sizes and of 65,536 bytes, from a file, through a pipe written in random sizes, and
// shared out over 1, 2 and 7 jobs. The texts are random mixes of corpus lines, symbols, digits and every
// kind of space and line break, the kind of input that found words lost at a cut.
//
// NLP_IT_CUTS_BYTES sets how many bytes of mixes are compared (default 1 MB, 300 KB under the sanitizers;
// the reliability script compares 10 MB);
// NLP_IT_CUTS_SEED the first seed. A difference is reported with its seed and the text kept in a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/utf8.h"
#include "nlp_it/frontend.h"
#include "run_command.h"

namespace {

const std::string kCommand = NLP_IT_COMMAND;

std::vector<std::string> corpusLines() {
    std::vector<std::string> lines;
    std::u16string check;
    for (const std::string& path : fortuneFiles()) {
        const std::string text = readFile(path);
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            start = end + 1;
            if (line.empty() || line == "%" || engine::decodeUtf8(line, check)) continue;
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// Pieces that stand at cuts in the findings: numbers that read across their neighbours, Roman numerals
// after a word, a dash opening a sentence, ordinals, symbols, phone numbers.
const char* const kPieces[] = {
    "alla",
    "atto",
    "III",
    "XIII",
    "Leone",
    "2023/24",
    "+39 333 1234567",
    "- Bene, grazie.",
    "h9hpensiero",
    "dit.hobby",
    "riportera'",
    "=\u00AA]\u00B0",
    "%",
    "1\u00B0",
    "3\u00AA",
    "10:30",
    "1.234,50",
    "\u20AC 2.000",
    "5 km",
    "p. es.",
    "ecc.",
    "S.p.A.",
    "12",
    "007",
    "1999",
    "-",
    "...",
    "!",
    "?",
    "\"",
    "'",
    "(",
    ")",
    "[",
    "]",
    "/",
    "&",
    "@",
    "#",
    "*",
    "+",
    "<",
    ">",
    "\u2026",
    "\u00AB",
    "\u00BB",
    "\u2013",
    "\u2019",
    "n.",
    "art.",
    "Sig.",
    "XIX-XX",
    "1080p",
    "4k",
    "\u00BD",
};
const char* const kSpaces[] = {" ",      " ",      " ",      "  ",     "\t", "\u00A0",
                               "\u2003", "\u3000", "\u200B", "\u202F", "\v", "\f"};
const char* const kBreaks[] = {"\n",     "\n",   "\r\n",  "\r",       "\u0085",    "\u2028",
                               "\u2029", "\n\n", "\n \n", "\r\n\r\n", "\n\u00A0\n"};

std::string mix(std::mt19937& rng, const std::vector<std::string>& corpus, std::size_t bytes) {
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    std::string text;
    while (text.size() < bytes) {
        switch (pick(10)) {
            case 0:
            case 1:
            case 2:
            case 3:
                if (!corpus.empty()) text += corpus[pick(corpus.size())];
                break;
            case 4:
            case 5:
                text += kPieces[pick(std::size(kPieces))];
                break;
            case 6: {
                const std::size_t n = 1 + pick(pick(4) == 0 ? 40 : 6);
                for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('0' + pick(10));
                break;
            }
            case 7:
                // What starts a paragraph or a line is where a reader's look back or the cutter's state
                // could cross a cut.
                text += kBreaks[pick(std::size(kBreaks))];
                if (pick(2) == 0) text += kPieces[pick(std::size(kPieces))];
                break;
            default:
                break;
        }
        text += pick(6) == 0 ? kBreaks[pick(std::size(kBreaks))] : kSpaces[pick(std::size(kSpaces))];
    }
    return text;
}

nlp_it_format treeFormat() {
    nlp_it_format f;
    nlp_it_format_init(&f);
    f.output_name = "tree";
    return f;
}

struct Frontend {
    Frontend() {
        nlp_it_config* c = nlp_it_config_new();
        handle = nlp_it_open(c);
        nlp_it_config_free(c);
    }
    ~Frontend() { nlp_it_close(handle); }
    nlp_it_frontend* handle;
};

std::string whole(nlp_it_frontend* fe, const std::string& text) {
    const nlp_it_format f = treeFormat();
    nlp_it_result* r = nullptr;
    EXPECT_EQ(nlp_it_phonemize(fe, text.data(), text.size(), &f, &r), NLP_IT_OK) << nlp_it_result_error(r);
    size_t n = 0;
    const char* p = nlp_it_result_output(r, &n);
    std::string out(p, n);
    nlp_it_result_free(r);
    return out;
}

int collect(void* context, const char* bytes, size_t length) {
    static_cast<std::string*>(context)->append(bytes, length);
    return 0;
}

// `next` gives each piece's size.
template <class Next>
std::string streamed(nlp_it_frontend* fe, const std::string& text, Next next) {
    const nlp_it_format f = treeFormat();
    std::string out;
    nlp_it_stream* s = nlp_it_stream_open(fe, &f, collect, nullptr, &out);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = std::min(next(), text.size() - at);
        EXPECT_EQ(nlp_it_stream_feed(s, text.data() + at, n), NLP_IT_OK) << nlp_it_stream_error(s);
        at += n;
    }
    EXPECT_EQ(nlp_it_stream_finish(s), NLP_IT_OK) << nlp_it_stream_error(s);
    nlp_it_stream_close(s);
    return out;
}

// nlp-it reading its standard input from a pipe that is written in random sizes, with pauses, so that its
// reads return pieces of those sizes.
std::string throughPipe(const std::string& text, unsigned seed) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[0]), close(in[1]), close(out[0]), close(out[1]);
        execl(kCommand.c_str(), kCommand.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    std::thread writer([&] {
        std::mt19937 rng(seed);
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t n =
                std::min<std::size_t>(1 + rng() % (rng() % 4 == 0 ? 70000 : 5000), text.size() - at);
            const ssize_t w = write(in[1], text.data() + at, n);
            if (w <= 0) break;
            at += static_cast<std::size_t>(w);
            if (rng() % 8 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        close(in[1]);
    });
    std::string result;
    char buffer[65536];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    writer.join();
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        result += "\n[exit status " + std::to_string(status) + "]";
    return result;
}

std::size_t firstDifference(const std::string& a, const std::string& b) {
    const auto m = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<std::size_t>(m.first - a.begin());
}

TEST(Cuts, TheOutputDoesNotDependOnHowTheInputIsCutOrSharedOut) {
    const std::vector<std::string> corpus = corpusLines();
    ASSERT_FALSE(corpus.empty()) << "no Italian fortunes (scripts/install-deps.sh installs fortunes-it)";
    const char* bytesSetting = std::getenv("NLP_IT_CUTS_BYTES");
    const char* seedSetting = std::getenv("NLP_IT_CUTS_SEED");
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr std::size_t kDefaultBytes = 300000;  // the sanitizers' runs are several times slower
#else
    constexpr std::size_t kDefaultBytes = 1000000;
#endif
    const std::size_t total = bytesSetting ? std::strtoul(bytesSetting, nullptr, 10) : kDefaultBytes;
    unsigned seed = seedSetting ? static_cast<unsigned>(std::strtoul(seedSetting, nullptr, 10)) : 1;
    Frontend fe;
    std::size_t compared = 0, differences = 0;
    while (compared < total && differences < 3) {
        std::mt19937 rng(seed);
        // Sizes around the 64 KiB piece and job, so that cuts fall everywhere in the mixes.
        const std::string text = mix(rng, corpus, 150000 + rng() % 150000);
        const std::string expected = whole(fe.handle, text);
        const std::string file = uniqueTempPath("cuts-" + std::to_string(seed) + ".txt");
        writeFile(file, text);
        struct Variant {
            std::string name;
            std::string out;
        };
        std::vector<Variant> variants;
        std::mt19937 sizes(seed * 7919u);
        variants.push_back({"stream, random pieces", streamed(fe.handle, text, [&] {
                                return static_cast<std::size_t>(1 +
                                                                sizes() % (sizes() % 3 == 0 ? 100000 : 4100));
                            })});
        variants.push_back(
            {"stream, 65536-byte pieces", streamed(fe.handle, text, [] { return std::size_t{65536}; })});
        variants.push_back({"pipe, random writes", throughPipe(text, seed)});
        for (const char* jobs : {"1", "2", "7"}) {
            const CommandResult r = runCommand({kCommand, "--jobs", jobs, "-f", file}, "");
            variants.push_back(
                {std::string("-f, --jobs ") + jobs,
                 r.exitCode == 0 ? r.out : r.out + "[exit " + std::to_string(r.exitCode) + "] " + r.err});
        }
        bool same = true;
        for (const Variant& v : variants) {
            if (v.out == expected) continue;
            same = false;
            const std::size_t at = firstDifference(expected, v.out);
            const std::size_t from = at > 300 ? at - 300 : 0;
            ADD_FAILURE() << v.name << " differs from the whole text's output at byte " << at << " (seed "
                          << seed << ", text kept in " << file << ")\nwhole: ..."
                          << expected.substr(from, 600) << "\n"
                          << v.name << ": ..." << v.out.substr(from, 600);
        }
        if (same) unlink(file.c_str());
        differences += !same;
        compared += text.size();
        ++seed;
    }
    std::printf("%zu bytes of mixes compared in %zu ways, %zu texts differed\n", compared, std::size_t{6},
                differences);
}

}  // namespace
