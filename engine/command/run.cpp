/*
 * Turns the parsed command line into a run of the front end: open() passes the settings to a
 * config, then runCommandLine checks the status and the option combinations, fills one
 * nlp_it_format and hands the input to speech, line records, a single stream or paragraph jobs.
 * Small handle structs own the library's objects, so a thrown EngineError frees them on its way
 * up. In a single stream, blocks go from InputReader into nlp_it_stream_feed, and results come
 * back through writeOut into StandardOutput.
 */
#include "run.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>

#include "errors.h"
#include "input_reader.h"
#include "line_records.h"
#include "module_path.h"
#include "nlp_it/frontend.h"
#include "paragraph_jobs.h"
#include "speak_command.h"
#include "standard_output.h"

namespace engine {

namespace {

struct FrontendHandle {
    nlp_it_frontend* fe;
    ~FrontendHandle() { nlp_it_close(fe); }
};

// The command looks for the module as before the library existed: the build's command uses the build's
// module, a command elsewhere looks in the install locations beside it.
std::string defaultModule() {
    const std::vector<std::string> candidates = defaultModulePaths();
    std::string tried;
    for (const std::string& c : candidates) {
        std::error_code ec;
        // With an error_code, a path that cannot be examined counts as absent instead of throwing,
        // so the search goes on and the path is listed in the error.
        if (std::filesystem::exists(c, ec)) return c;
        tried += "\n  " + c;
    }
    throw EngineError(kExitModule, "cannot find libNLP_IT.so (give --module PATH); tried:" + tried);
}

nlp_it_frontend* open(const Options& o) {
    nlp_it_config* config = nlp_it_config_new();
    if (!config) throw EngineError(kExitFailure, "out of memory");
    struct Free {
        nlp_it_config* c;
        ~Free() { nlp_it_config_free(c); }
    } guard{config};
    auto set = [&](const char* key, const std::string& value) {
        const nlp_it_status status = nlp_it_config_set(config, key, value.c_str());
        if (status == NLP_IT_ERROR_FAILURE) throw std::bad_alloc();
        if (status != NLP_IT_OK)
            throw EngineError(kExitUsage, std::string("bad setting ") + key + " " + value);
    };
    set("module", o.module.empty() ? defaultModule() : o.module);
    for (const std::string& path : o.lexicons) set("lexicon", path);
    set("rules", o.noRules ? "off" : "on");
    // Switching the lexicon off wins over a path given for it; with neither, the key stays unset
    // and the library's default holds. The learned rules below work alike.
    if (o.noSystemLexicon)
        set("system-lexicon", "off");
    else if (!o.systemLexicon.empty())
        set("system-lexicon", o.systemLexicon);
    if (o.noLearnedRules)
        set("learned-rules", "off");
    else if (!o.learnedRules.empty())
        set("learned-rules", o.learnedRules);
    set("normalize", o.noNormalize ? "off" : "on");
    set("typography", o.raw ? "off" : "on");
    set("verbose", o.verbose ? "on" : "off");
    set("citation", o.citation ? "on" : "off");
    set("foreign", o.foreign);
    // Null means no memory. Other failures leave an object whose status and error text
    // runCommandLine reads.
    nlp_it_frontend* fe = nlp_it_open(config);
    if (!fe) throw EngineError(kExitFailure, "out of memory");
    return fe;
}

// True when an IPA setting differs from its default in RecordOptions, so the literals here must
// change with those. A word separator of "_" gives true, and runCommandLine then leaves
// output_name unset for --format ipa.
bool customIpa(const RecordOptions& r) {
    return !r.phoneSeparator.empty() || r.syllableSeparator != "." || r.wordSeparator != " " || r.noStress ||
           r.noPauses || r.preservePunctuation;
}

struct PhonemeMapHandle {
    nlp_it_phoneme_map* map;
    ~PhonemeMapHandle() { nlp_it_phoneme_map_free(map); }
};

struct StreamContext {
    StandardOutput* out;
};

// The stream's output callback; context is the StreamContext of runStream. The EngineError of a
// failed write becomes the return value 1, so that it does not travel through the C API.
int writeOut(void* context, const char* bytes, size_t length) {
    try {
        static_cast<StreamContext*>(context)->out->write(std::string_view(bytes, length));
        return 0;
    } catch (const EngineError&) {
        return 1;
    }
}

void message(void*, const char* text) {
    printMessages(text);
}

void runStream(nlp_it_frontend* fe, const nlp_it_format& format, InputReader& input, StandardOutput& out) {
    // Declared before the guard, so the stream is closed while the context given to its callbacks
    // still exists.
    StreamContext context{&out};
    nlp_it_stream* stream = nlp_it_stream_open(fe, &format, writeOut, message, &context);
    if (!stream) throw EngineError(kExitFailure, "out of memory");
    struct Close {
        nlp_it_stream* s;
        ~Close() { nlp_it_stream_close(s); }
    } guard{stream};
    std::string block;
    // An empty feed gets a status before any input is read; if it is an error, the loop is
    // skipped.
    nlp_it_status status = nlp_it_stream_feed(stream, nullptr, 0);
    while (status == NLP_IT_OK) {
        // read() appends, as runSpeech relies on, so without the clear earlier blocks would be fed
        // again.
        block.clear();
        if (!input.read(block)) break;
        status = nlp_it_stream_feed(stream, block.data(), block.size());
    }
    if (status == NLP_IT_OK) status = nlp_it_stream_finish(stream);
    if (status != NLP_IT_OK) {
        const std::string error = nlp_it_stream_error(stream);
        // The output of the sentences before the error goes out: it stays valid.
        try {
            // A write failure here is swallowed so that the stream's own error is the one
            // reported.
            out.flush();
        } catch (const EngineError&) {
        }
        throw EngineError(static_cast<ExitCode>(status), error);
    }
}

}  // namespace

int runCommandLine(const Options& o) {
    const RecordOptions& r = o.records;
    FrontendHandle handle{open(o)};
    nlp_it_frontend* fe = handle.fe;
    // Even the version needs an open front end, as the data hash comes from it. The lines are
    // printed before the status is checked, so a front end that failed to open still shows them
    // and then gives its exit code.
    if (r.version) {
        std::printf("nlp-it %s\ndata %s\n", nlp_it_version(), nlp_it_data_hash(fe));
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            throw EngineError(kExitFailure, "cannot write the output");
        if (nlp_it_frontend_status(fe) != NLP_IT_OK)
            throw EngineError(static_cast<ExitCode>(nlp_it_frontend_status(fe)), nlp_it_frontend_error(fe));
        return kExitOk;
    }
    if (nlp_it_frontend_status(fe) != NLP_IT_OK)
        throw EngineError(static_cast<ExitCode>(nlp_it_frontend_status(fe)), nlp_it_frontend_error(fe));
    printMessages(nlp_it_frontend_messages(fe));

    if (!o.speech.wav.empty()) {
        if (r.lines) throw EngineError(kExitUsage, "--wav speaks the whole text: it takes no --lines");
        InputReader input(o);
        runSpeech(fe, o, input);
        return kExitOk;
    }
    if (r.lines && o.format != "ipa" && o.format != "json" && o.format != "ids" && o.format != "text")
        throw EngineError(
            kExitUsage,
            "--lines prints one line per record: --format ipa, json, ids or text, not " + o.format);
    if (o.format == "ids" && o.voiceConfig.empty())
        throw EngineError(kExitUsage, "--format ids needs --voice-config FILE (a piper voice's .onnx.json)");
    if (!o.voiceConfig.empty() && o.format != "ids" && !(r.lines && o.format == "json"))
        throw EngineError(kExitUsage,
                          "--voice-config is for --format ids (or the IDs of --lines --format json)");
    // The notation is the IPA line's: the other formats show the tree's own phone names.
    const bool ipaLine = o.format == "ipa" || o.format == "ids" || (r.lines && o.format == "json");
    if (!o.notation.empty() && !ipaLine)
        throw EngineError(
            kExitUsage, "--notation is for --format ipa or ids (or --lines --format json), not " + o.format);
    // Without a notation, a voice config counts as espeak: --format ids with --voice-config and
    // --tie passes, while --format ipa with just --tie is refused.
    const bool espeak = o.notation == "espeak" || (o.notation.empty() && !o.voiceConfig.empty());
    if ((o.tie || o.syllables) && !espeak)
        throw EngineError(kExitUsage,
                          std::string(o.tie ? "--tie" : "--syllables") + " is for --notation espeak");
    // Stays null without a voice config. The format borrows this pointer, so the handle must
    // outlive the runs below.
    PhonemeMapHandle phonemeMap{nullptr};
    if (!o.voiceConfig.empty()) {
        phonemeMap.map = nlp_it_phoneme_map_load(o.voiceConfig.c_str());
        if (!phonemeMap.map) throw EngineError(kExitFailure, "out of memory");
        if (nlp_it_phoneme_map_status(phonemeMap.map) != NLP_IT_OK)
            throw EngineError(static_cast<ExitCode>(nlp_it_phoneme_map_status(phonemeMap.map)),
                              nlp_it_phoneme_map_error(phonemeMap.map));
    }
    if (r.skipBad && !r.lines)
        throw EngineError(kExitUsage, "--skip-bad works on line records: give --lines");

    nlp_it_format format;
    // Defaults first, then the options over them. The separators point into the option strings,
    // which must stay unchanged while the format is in use.
    nlp_it_format_init(&format);
    format.phone_separator = r.phoneSeparator.c_str();
    format.syllable_separator = r.syllableSeparator.c_str();
    format.word_separator = r.wordSeparator.c_str();
    format.stress = !r.noStress;
    format.pauses = !r.noPauses;
    format.punctuation = r.preservePunctuation;
    if (!o.notation.empty()) format.notation = o.notation.c_str();
    format.tie = o.tie;
    format.syllables = o.syllables;
    format.phoneme_map = phonemeMap.map;

    InputReader input(o);
    format.source = input.name().c_str();
    StandardOutput out;
    if (r.lines) {
        format.ssml = o.ssml ? NLP_IT_INPUT_SSML : NLP_IT_INPUT_TEXT;
        format.words = o.format == "json";
        if (o.format == "text") format.output = NLP_IT_OUTPUT_TEXT;
        runLineRecords(fe, format, o, input, out);
    } else {
        // A document is SSML when it says so at its start; a line only with --ssml.
        format.ssml = o.ssml ? NLP_IT_INPUT_SSML : NLP_IT_INPUT_DETECT;
        // nlp-it's own writer for each format; the IPA lines with the separators asked for.
        if (!(o.format == "ipa" && customIpa(r))) format.output_name = o.format.c_str();
        if (r.jobs == 1)
            runStream(fe, format, input, out);
        else
            runParagraphJobs(fe, format, r.jobs, r.jobBytes, input, out);
    }
    // StandardOutput has no destructor that writes: up to 65535 bytes may still be in its buffer
    // and would be lost without this call, which also reports a failed write.
    out.close();
    return kExitOk;
}

}  // namespace engine
