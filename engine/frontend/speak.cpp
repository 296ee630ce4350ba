/*
 * Turns text or SSML into audio samples and lists the synthesizer plugin's voices; both jobs find
 * the plugin through the same path search. A speaking call checks its options and the voice, then
 * leases a worker, decodes the input and feeds it to a tree builder. Sentences come back through
 * the runner's visit callback, which plans their prosody and hands the segments to the
 * synthesizer. Samples, sentence count and messages end up in the caller's SpokenText, and
 * failures leave as exceptions.
 */
#include "speak.h"

#include <dlfcn.h>

#include <filesystem>

#include "call.h"
#include "errors.h"
#include "speech/prosody.h"
#include "speech/sentence_reader.h"
#include "speech/synthesizer.h"
#include "text/ssml.h"
#include "tree/ssml_feed.h"
#include "utf8.h"

#ifndef NLP_IT_SYNTHESIZER_FILE
#error "NLP_IT_SYNTHESIZER_FILE: the plugin's file name, or empty when the build has none"
#endif

namespace frontend {

namespace {

// The plugin sits beside this library, in the build tree and installed; else in the install directory.
std::string synthesizerPath(const nlp_it_frontend& fe) {
    // A configured path wins and is returned without checking that the file exists.
    if (!fe.config.synthesizer.empty()) return fe.config.synthesizer;
    const std::string file = NLP_IT_SYNTHESIZER_FILE;
    if (file.empty()) return {};
    Dl_info info{};
    std::error_code ec;
    // The address of a function in this library makes dladdr name the library's own file;
    // canonical then resolves symbolic links, so the plugin is looked for beside the real file.
    if (dladdr(reinterpret_cast<void*>(&nlp_it_speak), &info) != 0 && info.dli_fname) {
        const std::filesystem::path self = std::filesystem::canonical(info.dli_fname, ec);
        if (!ec) {
            const std::filesystem::path beside = self.parent_path() / file;
            if (std::filesystem::exists(beside, ec)) return beside.string();
        }
    }
    return std::string(NLP_IT_INSTALL_LIBDIR) + "/" + file;
}

}  // namespace

const std::string& voices(nlp_it_frontend* fe) {
    std::lock_guard<std::mutex> lock(fe->voicesMutex);
    if (!fe->voicesAsked) {
        try {
            fe->voices = speech::Synthesizer::at(synthesizerPath(*fe)).voices();
        } catch (const engine::EngineError&) {
            fe->voices.clear();
        }
        // Set after a failed load too, so a missing plugin is looked for once and then reads as an
        // empty list. Any other exception skips this line, and the next call tries again.
        fe->voicesAsked = true;
    }
    return fe->voices;
}

void speakText(nlp_it_frontend* fe, std::string_view input, const nlp_it_speech& options, SpokenText& out) {
    if (fe->status != NLP_IT_OK)
        throw engine::EngineError(static_cast<engine::ExitCode>(fe->status), fe->error);
    const speech::Synthesizer& synth = speech::Synthesizer::at(synthesizerPath(*fe));
    const speech::ProsodyModel& model = speech::ProsodyModel::standard();
    const std::string voice = options.voice && *options.voice ? options.voice : "pc";
    speech::Settings settings;
    settings.rate = options.rate;
    settings.pitch = options.pitch;
    settings.voicePitch = model.voicePitch(voice);
    // Written as a negated range so that NaN, which fails every comparison, is refused as well.
    if (!(options.rate >= 0.25 && options.rate <= 4))
        throw engine::EngineError(engine::kExitUsage, "the rate is from 0.25 to 4");
    if (!(options.pitch >= 0.5 && options.pitch <= 2))
        throw engine::EngineError(engine::kExitUsage, "the pitch is from 0.5 to 2");
    // A voice is checked before any text is read, so that a wrong name fails at once.
    synth.speak(voice, {}, out.samples, out.rate);

    WorkerLease lease(fe);
    ThreadBinding binding(lease.worker());
    Worker& worker = lease.worker();
    const std::string source = options.source ? options.source : "the input";
    std::u16string text;
    // SSML input is decoded too, although its parser takes the bytes: malformed UTF-8 is thus
    // reported the same way for both kinds.
    if (auto err = engine::decodeUtf8(input, text))
        throw engine::EngineError(engine::kExitInput, utf8Message(source, input, err->offset, err->reason));
    const bool ssml = options.ssml == NLP_IT_INPUT_SSML ||
                      (options.ssml == NLP_IT_INPUT_DETECT && engine::looksLikeSsml(input));
    engine::SsmlDocument doc;
    if (ssml) {
        doc = engine::parseSsml(input);
        for (const std::string& w : doc.warnings) worker.reporter.warn(w);
    }
    nlp_it_format format;
    nlp_it_format_init(&format);
    SentenceRunner runner(fe, format, worker, nullptr);
    std::vector<speech::Segment> segments;
    runner.visit = [&](Item* root) {
        // The plan is replaced for each sentence, and an empty one never reaches the synthesizer.
        segments = model.plan(speech::readSentence(root), settings);
        if (!segments.empty()) synth.speak(voice, segments, out.samples, out.rate);
    };
    engine::TreeBuilder builder(fe->module->processor(), fe->module->converter(), worker.reporter, runner,
                                fe->config.raw);
    builder.setNormalizer(worker.normalizer.get());
    builder.setForeignPolicy(fe->config.foreign);
    if (ssml)
        engine::feedSsml(builder, doc);
    else
        builder.plainText(text);
    // Must come before the results are read, since the builder may still hold the last sentence.
    builder.finish();
    out.sentences = runner.sentences;
    out.messages = worker.messages.take();
}

}  // namespace frontend
