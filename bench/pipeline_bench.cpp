// The whole front end over the fortunes-it corpus, as nlp-it runs it in process (the module loaded with
// dlopen, tree building, scanning, converters, pronunciation, the three stages, the IPA line of each
// sentence), against espeak-ng's text-to-phonemes front end on the same text. nlp-it runs twice: as it comes
// (the system lexicon, when installed, before the rules) and with the built-in rules alone.
// One binary, one run, one thread; the counting allocator of bench_heap.cpp measures the heap of each.
#include <benchmark/benchmark.h>
#include <espeak-ng/speak_lib.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench_heap.h"
#include "bench_support.h"
#include "normalize/normalizer.h"
#include "output/output.h"
#include "pronounce/lexicon.h"
#include "pronounce/pronouncer.h"
#include "ratio_reporter.h"
#include "report.h"
#include "tree/host_services.h"
#include "tree/module_loader.h"
#include "tree/text_builder.h"

namespace {

// What nlp-it does with each sentence the builder finishes (--format ipa, written to memory).
class StageSink : public engine::SentenceSink {
  public:
    StageSink(LangProcessor* processor, engine::Writer& writer) : processor_(processor), writer_(writer) {}
    void sentence(Item* root) override {
        processor_->token2Word(processor_, root);
        processor_->word2Phone(processor_, root);
        processor_->word2Phrase(processor_, root);
        out_.clear();
        writer_.sentence(root, out_);
        if (sentences == 0) first = out_;
        bytes += out_.size();
        ++sentences;
    }
    size_t bytes = 0;
    size_t sentences = 0;
    std::string first;

  private:
    LangProcessor* processor_;
    engine::Writer& writer_;
    std::string out_;
};

struct Ours {
    engine::Lexicon lexicon;
    std::unique_ptr<pronounce::Pronouncer> pronouncer;
    engine::Reporter reporter{false};
    std::unique_ptr<engine::HostServices> host;
    std::unique_ptr<engine::LoadedModule> module;
    std::unique_ptr<engine::Writer> writer;
};

struct Context {
    std::string utf8;
    std::u16string text;
    std::u16string doubled;  // the corpus twice, for linearity
    size_t characters = 0;
    Ours ours;                 // as nlp-it comes
    Ours rulesOnly;            // --no-system-lexicon
    size_t oursInitBytes = 0;  // heap the front end holds once set up, before any text
    size_t rulesOnlyInitBytes = 0;
    size_t espeakInitBytes = 0;
};

Context* ctx = nullptr;

struct PassResult {
    size_t outputBytes;
    size_t sentences;
    std::string first;  // the first sentence's or clause's phonemes, shown before timing
};

// Each pass is a cold text: it starts without the transcriptions the host kept from the pass before, nor
// the system lexicon's answers the pronouncer kept.
PassResult pass(Ours& ours, bool normalize = true, const std::u16string* text = nullptr) {
    ours.host->clearCache();
    ours.pronouncer->forgetLookups();
    StageSink sink(ours.module->processor(), *ours.writer);
    engine::TreeBuilder builder(ours.module->processor(), ours.module->converter(), ours.reporter, sink,
                                false);
    const auto normalizer =
        engine::normalize::makeNormalizer({normalize}, ours.module->converter(), ours.reporter);
    builder.setNormalizer(normalizer.get());
    builder.plainText(text ? *text : ctx->text);
    builder.finish();
    return {sink.bytes, sink.sentences, sink.first};
}
PassResult oursPass() {
    return pass(ctx->ours);
}
PassResult rulesOnlyPass() {
    return pass(ctx->rulesOnly);
}
// The normalizer's cost: the same front end without it, and linearity: the corpus twice over.
PassResult noNormalizePass() {
    return pass(ctx->ours, false);
}
PassResult doubledPass() {
    return pass(ctx->ours, true, &ctx->doubled);
}

// espeak-ng answers one clause per call and moves the text pointer on, to NULL at the end.
PassResult espeakPass() {
    const void* at = ctx->utf8.c_str();
    size_t bytes = 0, clauses = 0;
    std::string first;
    while (at != nullptr) {
        const char* phonemes = espeak_TextToPhonemes(&at, espeakCHARS_UTF8, 0x02 /* IPA */);
        if (phonemes != nullptr) {
            bytes += std::strlen(phonemes);
            if (clauses == 0) first = phonemes;
        }
        ++clauses;
    }
    return {bytes, clauses, first};
}

// The heap peak of one pass above the level before it; the timed passes follow.
template <class Pass>
void run(benchmark::State& state, const char* side, Pass pass, size_t initBytes, size_t copies = 1) {
    bench::resetHeapPeak();
    const size_t before = bench::heapFigures().current;
    PassResult first = pass();
    const size_t passPeak = bench::heapFigures().peak - before;
    if (first.outputBytes == 0) {
        state.SkipWithError("no phonemes came out");
        return;
    }
    std::fprintf(stderr, "pipeline_bench: %s begins \"%.100s\"\n", side, first.first.c_str());
    for (auto _ : state) {
        PassResult r = pass();
        benchmark::DoNotOptimize(r.outputBytes);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ctx->characters * copies));
    state.counters["peak_heap_bytes"] = static_cast<double>(initBytes + passPeak);
    state.counters["pass_heap_bytes"] = static_cast<double>(passPeak);
    state.counters["init_heap_bytes"] = static_cast<double>(initBytes);
    state.counters["output_bytes"] = static_cast<double>(first.outputBytes);
    state.counters["units_out"] = static_cast<double>(first.sentences);
}

void pipelineOurs(benchmark::State& state) {
    run(state, "nlp-it", oursPass, ctx->oursInitBytes);
}
void pipelineRulesOnly(benchmark::State& state) {
    run(state, "nlp-it --no-system-lexicon", rulesOnlyPass, ctx->rulesOnlyInitBytes);
}
void pipelineNoNormalize(benchmark::State& state) {
    run(state, "nlp-it --no-normalize", noNormalizePass, ctx->oursInitBytes);
}
void pipelineDoubled(benchmark::State& state) {
    run(state, "nlp-it on the corpus twice", doubledPass, ctx->oursInitBytes, 2);
}
void pipelineEspeak(benchmark::State& state) {
    run(state, "espeak-ng", espeakPass, ctx->espeakInitBytes);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    Context context;
    ctx = &context;
    context.utf8 = bench::joinFortunes(bench::loadFortunes());
    context.text = bench::toUtf16(context.utf8);
    context.characters = bench::countCodePoints(context.text);
    context.doubled = context.text + u"\n\n" + context.text;

    size_t level = bench::heapFigures().current;
    auto setUp = [](Ours& ours, bool systemLexicon) {
        pronounce::Settings settings;
        settings.systemLexicon = systemLexicon;
        ours.pronouncer = std::make_unique<pronounce::Pronouncer>(settings);
        if (systemLexicon && !ours.pronouncer->hasSystemLexicon())
            std::fprintf(stderr, "pipeline_bench: %s\n", ours.pronouncer->note().c_str());
        ours.host = std::make_unique<engine::HostServices>(&ours.lexicon, ours.pronouncer.get());
        ours.module = std::make_unique<engine::LoadedModule>(NLP_IT_MODULE_PATH, ours.host->record());
        ours.writer = engine::makeIpaWriter();
    };
    setUp(context.ours, true);
    context.oursInitBytes = bench::heapFigures().current - level;
    level = bench::heapFigures().current;
    setUp(context.rulesOnly, false);
    context.rulesOnlyInitBytes = bench::heapFigures().current - level;

    level = bench::heapFigures().current;
    if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) < 0 ||
        espeak_SetVoiceByName("it") != EE_OK) {
        std::fprintf(stderr, "pipeline_bench: espeak-ng has no Italian voice (install espeak-ng-data)\n");
        return 2;
    }
    context.espeakInitBytes = bench::heapFigures().current - level;

    benchmark::AddCustomContext("corpus_characters", std::to_string(context.characters));
    benchmark::RegisterBenchmark("pipeline/nlp_it", pipelineOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("pipeline/nlp_it_rules_only", pipelineRulesOnly)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("pipeline/nlp_it_no_normalize", pipelineNoNormalize)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("pipeline/nlp_it_corpus_twice", pipelineDoubled)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("pipeline/espeak_ng", pipelineEspeak)->Unit(benchmark::kMillisecond);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios({
        {"espeak-ng / nlp-it (everything on)", "pipeline/espeak_ng", "pipeline/nlp_it"},
        {"espeak-ng / nlp-it --no-system-lexicon", "pipeline/espeak_ng", "pipeline/nlp_it_rules_only"},
        {"espeak-ng / nlp-it --no-normalize", "pipeline/espeak_ng", "pipeline/nlp_it_no_normalize"},
        {"nlp-it: the corpus twice / once (2.00x is linear)", "pipeline/nlp_it_corpus_twice",
         "pipeline/nlp_it"},
    });
    benchmark::Shutdown();

    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "pipeline_bench: process peak resident set %ld KiB (both front ends together)\n",
                 usage.ru_maxrss);
    espeak_Terminate();
    return 0;
}
