/*
 * Turns one input into one format's output inside the calling process. The bytes are decoded as
 * UTF-8 and, if asked, parsed as SSML; a tree builder then feeds a sink that runs the module's
 * stages on each sentence and has the writer append to the result string. Refused input and
 * injected allocation failures come back as flags, while any other engine error aborts through
 * FUZZ_CHECK. Lexicon, services and module are shared by all calls; builder, writer and sink
 * belong to one call.
 */
#include "engine_driver.h"

#include <memory>

#include "check.h"
#include "errors.h"
#include "output/output.h"
#include "pronounce/lexicon.h"
#include "report.h"
#include "text/ssml.h"
#include "tree/host_services.h"
#include "tree/module_loader.h"
#include "tree/ssml_feed.h"
#include "tree/text_builder.h"
#include "utf8.h"
#include "utils_host.h"

namespace fuzz {

namespace {

// A few entries that differ from what the built-in rules would give, so both answers are reached.
constexpr char kLexicon[] =
    "casa\tk-a1|z-a\n"
    "citt\xc3\xa0\tts-i|t-t-a1\n"
    "gnocchi\tJ-O1-k|k-i\n";

// Members stand in order of dependence: services is given the lexicon's address, and module is
// given the services' record.
struct Host {
    engine::Lexicon lexicon;
    std::unique_ptr<engine::HostServices> services;
    std::unique_ptr<engine::LoadedModule> module;
};

Host& host(const char* modulePath) {
    // Only the first successful call uses modulePath; a later call with a different path still
    // gets the module loaded first.
    static Host* h = [modulePath] {
        auto* made = new Host;
        made->lexicon.loadText(kLexicon, "fuzz lexicon");
        made->services = std::make_unique<engine::HostServices>(&made->lexicon, true);
        made->module = std::make_unique<engine::LoadedModule>(modulePath, made->services->record());
        return made;
    }();
    return *h;
}

class Pipeline : public engine::SentenceSink {
  public:
    Pipeline(LangProcessor* processor, bool wordsOnly, engine::Writer& writer, std::string& out)
        : processor_(processor), wordsOnly_(wordsOnly), writer_(writer), out_(out) {}

    void sentence(Item* root) override {
        // The stages work on the same tree in this order. A failing one throws, so neither the
        // later stages nor the writer see a half-processed sentence.
        stage(processor_->token2Word(processor_, root), "token2Word");
        if (!wordsOnly_) {
            stage(processor_->word2Phone(processor_, root), "word2Phone");
            stage(processor_->word2Phrase(processor_, root), "word2Phrase");
        }
        writer_.sentence(root, out_);
    }

    // A stage reports lost work only when an allocation failed; nlp-it then ends with out of memory.
    static void stage(int rc, const char* name) {
        if (rc == 0) return;
        // Both conditions must hold: UTILS_BAD_ARGUMENT (-10) aborts even after a fault fired, and
        // UTILS_NO_MEMORY (-9) aborts if none did.
        FUZZ_CHECK(rc == UTILS_NO_MEMORY && utils_fault_fired(UTILS_FAULT_ALLOC) != 0, "%s result %d", name,
                   rc);
        throw engine::EngineError(engine::kExitFailure, "out of memory in a stage");
    }

  private:
    LangProcessor* processor_;
    bool wordsOnly_;
    engine::Writer& writer_;
    std::string& out_;
};

}  // namespace

EngineRun runEngine(const char* modulePath, std::string_view input, bool ssml, EngineFormat format, bool raw,
                    long failAt) {
    Host& h = host(modulePath);
    EngineRun run;
    std::u16string text;
    // Runs for SSML too, although only plain text uses the decoded result, so bad UTF-8 is refused
    // before the parser sees it.
    if (auto err = engine::decodeUtf8(input, text)) {
        run.rejected = true;
        run.message = err->reason;
        return run;
    }
    engine::SsmlDocument doc;
    if (ssml) {
        try {
            doc = engine::parseSsml(input);
        } catch (const engine::EngineError& e) {
            FUZZ_CHECK(e.code() == engine::kExitInput, "SSML refused with code %d: %s", e.code(), e.what());
            FUZZ_CHECK(e.what()[0] != 0, "SSML refused without a message");
            run.rejected = true;
            run.message = e.what();
            return run;
        }
    }
    // In the order of EngineFormat.
    static constexpr const char* kFormatNames[] = {"tree", "ipa", "json", "transcribe"};
    const engine::OutputFormat* chosen = engine::findOutputFormat(kFormatNames[static_cast<int>(format)]);
    FUZZ_CHECK(chosen != nullptr, "no output format %d", static_cast<int>(format));
    std::unique_ptr<engine::Writer> writer = chosen->make(*h.services);
    // Warnings and notes go nowhere: only what the stages and writers do is under test.
    static std::FILE* sink = std::fopen("/dev/null", "w");
    engine::Reporter reporter(false, sink != nullptr ? sink : stderr);
    LangProcessor* processor = h.module->processor();
    Pipeline pipeline(processor, chosen->wordsOnly, *writer, run.output);
    // Armed only after decoding, parsing and writer creation, so those steps never meet the
    // injected failure.
    if (failAt >= 0) utils_fault_arm(UTILS_FAULT_ALLOC, failAt, 1);
    try {
        engine::TreeBuilder builder(processor, h.module->converter(), reporter, pipeline, raw);
        writer->begin(run.output);
        if (ssml) {
            engine::feedSsml(builder, doc);
        } else {
            builder.text(text, 0, 0);
        }
        builder.finish();
        writer->end(run.output);
    } catch (const engine::EngineError& e) {
        // Running out of host memory is the one failure a well-formed input may meet.
        const bool fired = utils_fault_fired(UTILS_FAULT_ALLOC) != 0;
        // The fired state is read before this, so the check below does not depend on what
        // disarming resets.
        utils_fault_disarm_all();
        FUZZ_CHECK(fired && e.code() == engine::kExitFailure, "nlp-it failed with %d: %s", e.code(),
                   e.what());
        run.outOfMemory = true;
    }
    // A fault that was armed but never reached must not carry over into the next run.
    utils_fault_disarm_all();
    return run;
}

}  // namespace fuzz
