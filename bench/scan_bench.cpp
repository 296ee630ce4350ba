// Scanning the fortunes-it corpus: the module's legal-length scan and tokenizer, driven as a host drives
// them, against ICU's word break iterator for Italian and against a floor of one class-table look-up
// per code unit. One binary, one run, the same text for all three.
#include <benchmark/benchmark.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

struct Context {
    std::u16string text;
    LangProcessor* processor = nullptr;
    std::unique_ptr<icu::BreakIterator> words;
    icu::UnicodeString icuText;
    std::vector<uint8_t> classes;  // 64K entries: the token class of each code unit
};

Context* ctx = nullptr;

// The host's loop: ask how much is acceptable, cut that stretch into tokens, skip what is not.
size_t scanWithModule(LangProcessor* p, const char16_t* text, size_t length) {
    const char16_t* at = text;
    const char16_t* end = text + length;
    size_t tokens = 0;
    while (at < end) {
        int32_t legal = p->getLegalLen(p, at);
        if (legal == 0) break;
        if (legal < 0) {
            at += -legal;
            continue;
        }
        const char16_t* stop = at + legal;
        while (at < stop) {
            TokenType type;
            int32_t n = p->getToken(p, at, &type);
            if (n <= 0) break;
            at += n;
            tokens += 1 + static_cast<size_t>(type);
        }
    }
    return tokens;
}

void moduleScan(benchmark::State& state) {
    size_t tokens = 0;
    for (auto _ : state) {
        tokens = scanWithModule(ctx->processor, ctx->text.c_str(), ctx->text.size());
        benchmark::DoNotOptimize(tokens);
    }
    if (tokens == 0) state.SkipWithError("the module cut no token");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ctx->text.size()));
}

// Every boundary with its rule status: the break iterator's counterpart of a token and its type.
void icuWordBreak(benchmark::State& state) {
    size_t tokens = 0;
    for (auto _ : state) {
        ctx->words->setText(ctx->icuText);
        tokens = 0;
        for (int32_t b = ctx->words->first(); b != icu::BreakIterator::DONE; b = ctx->words->next())
            tokens += 1 + static_cast<size_t>(ctx->words->getRuleStatus());
        benchmark::DoNotOptimize(tokens);
    }
    if (tokens == 0) state.SkipWithError("ICU found no boundary");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ctx->text.size()));
}

// The floor: one look-up per unit, and a count of where the class changes.
void classTable(benchmark::State& state) {
    const uint8_t* table = ctx->classes.data();
    const char16_t* text = ctx->text.c_str();
    const size_t length = ctx->text.size();
    size_t changes = 0;
    for (auto _ : state) {
        changes = 0;
        uint8_t previous = 0xFF;
        for (size_t i = 0; i < length; ++i) {
            uint8_t c = table[text[i]];
            changes += c != previous;
            previous = c;
        }
        benchmark::DoNotOptimize(changes);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * length));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    Context context;
    ctx = &context;
    context.text = bench::toUtf16(bench::joinFortunes(bench::loadFortunes()));
    bench::PlainHost host;
    Lang* lang = bench::createLang(&host.record);
    context.processor = lang->processors[0];

    UErrorCode status = U_ZERO_ERROR;
    context.words.reset(icu::BreakIterator::createWordInstance(icu::Locale("it"), status));
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "scan_bench: ICU word break iterator for Italian: %s\n", u_errorName(status));
        return 2;
    }
    context.icuText =
        icu::UnicodeString(false, context.text.c_str(), static_cast<int32_t>(context.text.size()));

    // The table is the module's own verdict on each unit, taken before timing.
    context.classes.resize(65536);
    for (uint32_t u = 1; u < 65536; ++u) {
        const char16_t one[2] = {static_cast<char16_t>(u), 0};
        TokenType type;
        context.processor->getToken(context.processor, one, &type);
        context.classes[u] = static_cast<uint8_t>(type);
    }

    std::fprintf(stderr, "scan_bench: corpus of %zu code units\n", context.text.size());
    benchmark::AddCustomContext("corpus_code_units", std::to_string(context.text.size()));
    benchmark::RegisterBenchmark("scan/nlp_it", moduleScan)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("scan/icu_word_break", icuWordBreak)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("scan/class_table", classTable)->Unit(benchmark::kMillisecond);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    lang->destroy(lang);
    return 0;
}
