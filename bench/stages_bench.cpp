// The three utterance stages on trees of 1,000, 10,000 and 100,000 words. Each iteration gets a fresh tree
// (built outside the timed region) so every run does a stage's first-call work; the counter ns_per_word
// should stay flat as the tree grows.
//
// Every size is timed on equal terms. Before each timed run the caches are flushed by writing a buffer
// larger than the last-level cache, so that a small tree is read from memory as a large one must be,
// rather than from the caches it was just built through. The process keeps the memory it frees
// (mallopt), as a host that runs the stages over and over does, so that the kernel's zeroing of fresh
// pages is not timed as the stage's own work.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "nlp_it.h"
#include "utils_host.h"

namespace {

const char16_t* const kNames[] = {u"il",     u"tre",    u"marzo",   u"alle", u"ore",  u"dieci", u"della",
                                  u"strada", u"perché", u"quattro", u"casa", u"mare", u"sono",  u"l'acqua"};
constexpr size_t kNameCount = sizeof(kNames) / sizeof(kNames[0]);

// Transcriptions picked by name length: cheap for the host, so the figures are the stage's own.
const char* const kTranscriptions[] = {"a",        "i-l",         "t-r-e1",       "m-a1-r|ts-o",
                                       "a1-l|l-e", "d-j-E1|tS-i", "s-t-r-a1|d-a", "p-e-r|k-e1"};

int32_t lookup(void*, uint16_t, const char16_t* word, char* buffer, int32_t, int32_t, int32_t) {
    size_t length = 0;
    while (word[length] != 0) ++length;
    const char* text = kTranscriptions[length % (sizeof(kTranscriptions) / sizeof(kTranscriptions[0]))];
    const size_t size = std::strlen(text);
    if (buffer != nullptr) std::memcpy(buffer, text, size + 1);
    return static_cast<int32_t>(size);
}

int32_t registerLanguage(void*, int32_t, int32_t) {
    return 1;
}

class Module {
  public:
    Module() {
        host_.lookupPronunciation = lookup;
        host_.registerLanguage = registerLanguage;
        lang_ = LangCreate(&host_, nullptr, nullptr);
        if (lang_ == nullptr || lang_->processorCount < 1 || lang_->processors[0] == nullptr) {
            std::fprintf(stderr, "LangCreate gave no processor\n");
            std::exit(1);
        }
    }
    ~Module() { lang_->destroy(lang_); }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    LangProcessor* processor() const { return lang_->processors[0]; }

  private:
    HostInterface host_{};
    Lang* lang_;
};

enum class Shape {
    Tokens,     // text tokens with their leaves, digit tokens, punctuation: token to word's input
    Words,      // the same with a word below every text token, breaks now and then
    EmptyNames  // words of which most have empty names: runs far longer than 128 words
};

void addLeaf(Item* owner, const char16_t* text) {
    item_set_wstring(item_add_daughter(owner, nullptr), "text", text);
}

// A tree of `words` words in sentences of about a dozen, each closed by punctuation.
Item* buildTree(size_t words, Shape shape) {
    Item* root = utt_create();
    Item* sentence = nullptr;
    for (size_t i = 0; i < words; ++i) {
        if (i % 12 == 0) {
            sentence = item_add_daughter(root, nullptr);
            item_set_wstring(sentence, "tag", u"sentence");
        }
        Item* token = item_add_daughter(sentence, nullptr);
        item_set_wstring(token, "tag", TokenTagName());
        const char16_t* name = shape == Shape::EmptyNames && i % 50 != 0 ? u"" : kNames[i % kNameCount];
        if (shape == Shape::Tokens && i % 20 == 7) {
            item_set_wstring(token, "type", u"digit");
            addLeaf(token, u"7");
        } else {
            item_set_wstring(token, "type", u"text");
            addLeaf(token, name);
        }
        if (shape != Shape::Tokens) {
            Item* word = item_add_daughter(token, nullptr);
            item_set_wstring(word, "tag", WordTagName());
            item_set_wstring(word, "name", name);
        }
        if (i % 12 == 11 || i % 5 == 2) {
            Item* mark = item_add_daughter(sentence, nullptr);
            item_set_wstring(mark, "tag", TokenTagName());
            item_set_wstring(mark, "type", u"punc");
            addLeaf(mark, i % 12 == 11 ? u"." : u"-");
        }
        if (shape != Shape::Tokens && i % 97 == 96) {
            Item* pause = item_add_daughter(sentence, nullptr);
            item_set_wstring(pause, "tag", BreakTagName());
            item_set_wstring(pause, "time", u"300ms");
        }
    }
    return root;
}

// Twice the last-level cache, and no less than 64 MiB where the system does not say.
size_t flushBytes() {
    const long reported = sysconf(_SC_LEVEL3_CACHE_SIZE);
    return std::max(size_t{64} << 20, reported > 0 ? 2 * static_cast<size_t>(reported) : 0);
}

void flushCaches() {
    static const size_t bytes = flushBytes();
    static char* buffer = static_cast<char*>(std::malloc(bytes));
    static unsigned char round = 0;
    ++round;
    for (size_t at = 0; at < bytes; at += 64) buffer[at] = static_cast<char>(round + at);
    benchmark::ClobberMemory();
}

void runStage(benchmark::State& state, Shape shape, StageFn LangProcessor::*slot) {
    Module module;
    LangProcessor* processor = module.processor();
    const auto words = static_cast<size_t>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        Item* root = buildTree(words, shape);
        flushCaches();
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize((processor->*slot)(processor, root));
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        seconds += elapsed.count();
        utt_free(root);
    }
    state.counters["words"] = static_cast<double>(words);
    state.counters["ns_per_word"] = seconds * 1e9 / (static_cast<double>(state.iterations()) * words);
}

void BM_Token2Word(benchmark::State& state) {
    runStage(state, Shape::Tokens, &LangProcessor::token2Word);
}
void BM_Word2Phone(benchmark::State& state) {
    runStage(state, Shape::Words, &LangProcessor::word2Phone);
}
void BM_Word2Phrase(benchmark::State& state) {
    runStage(state, Shape::Words, &LangProcessor::word2Phrase);
}
void BM_Word2PhraseEmptyNames(benchmark::State& state) {
    runStage(state, Shape::EmptyNames, &LangProcessor::word2Phrase);
}

// A fixed number of runs per size: each run costs a cache flush besides the stage, which would make a
// timed minimum take minutes for the small trees.
void registerStage(const char* name, void (*fn)(benchmark::State&)) {
    for (auto [words, runs] : {std::pair{1000, 30}, std::pair{10000, 10}, std::pair{100000, 5}})
        benchmark::RegisterBenchmark(name, fn)->Arg(words)->Iterations(runs)->UseManualTime()->Unit(
            benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    // Freed memory stays with the process: no chunk goes back to the kernel between iterations.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerStage("BM_Token2Word", BM_Token2Word);
    registerStage("BM_Word2Phone", BM_Word2Phone);
    registerStage("BM_Word2Phrase", BM_Word2Phrase);
    registerStage("BM_Word2PhraseEmptyNames", BM_Word2PhraseEmptyNames);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
