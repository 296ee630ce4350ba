// nlp-it: reads text or SSML, drives the Italian module as a host speech engine does, prints the result.
#include <cstdio>
#include <new>

#include "cli.h"
#include "errors.h"
#include "host_services.h"
#include "input_file.h"
#include "lexicon.h"
#include "module_loader.h"
#include "normalizer.h"
#include "output.h"
#if NLP_IT_HAVE_PRONOUNCE
#include "pronouncer.h"
#endif
#include "report.h"
#include "ssml.h"
#include "ssml_feed.h"
#include "text_builder.h"
#include "utf8.h"

namespace engine {

namespace {

// Picks one source in a fixed order: words from the command line, then a named file, then standard
// input, which a file name of "-" also selects. The source name is set before reading and later
// goes into error messages. Arguments are joined by single spaces, so "ciao" and "mondo" become
// "ciao mondo".
std::string readInput(const Options& o, std::string& source) {
    if (!o.text.empty()) {
        source = "the arguments";
        std::string joined;
        for (std::size_t i = 0; i < o.text.size(); ++i) {
            if (i) joined += ' ';
            joined += o.text[i];
        }
        return joined;
    }
    if (!o.file.empty() && o.file != "-") {
        source = o.file;
        return readInputFile(o.file);
    }
    source = "standard input";
    return readStream(stdin, source);
}

// Standard output, written a block at a time.
class Output {
  public:
    // Shared by the writer's begin, sentence and end calls, which add to it; nothing reaches
    // stdout until a flush.
    std::string buffer;
    void flushIfLarge() {
        // The limit is 65536 bytes. It is tested only between sentences, so the buffer can exceed
        // it by the length of one sentence's output.
        if (buffer.size() >= 1 << 16) flush();
    }
    void flush() {
        // A short write counts as a failure. The buffer is cleared only after a full write.
        if (!buffer.empty() && std::fwrite(buffer.data(), 1, buffer.size(), stdout) != buffer.size())
            throw EngineError(kExitFailure, "cannot write the output");
        buffer.clear();
    }
    // Has to be called explicitly, as there is no destructor to flush what is left. The fflush
    // matters because fwrite may only have filled the C library's buffer, so a full disk can first
    // show up here.
    void close() {
        flush();
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            throw EngineError(kExitFailure, "cannot write the output");
    }
};

// Runs the module's stages on each sentence the builder finishes and prints it.
class Pipeline : public SentenceSink {
  public:
    Pipeline(LangProcessor* processor, HostServices& host, bool wordsOnly, Writer& writer, Output& out)
        : processor_(processor), host_(host), wordsOnly_(wordsOnly), writer_(writer), out_(out) {}

    // Called by the tree builder for each finished sentence. The stages work in turn on the same
    // tree, and the writer sees it only after they have all succeeded.
    void sentence(Item* root) override {
        // A negative result says the stage lost work to a failed allocation: printing the rest would pass a
        // cut sentence off as complete.
        if (processor_->token2Word(processor_, root) < 0) moduleOutOfMemory("token to word");
        // A format that prints only words needs neither phones nor phrases, so both later stages
        // are skipped.
        if (!wordsOnly_) {
            if (processor_->word2Phone(processor_, root) < 0) moduleOutOfMemory("word to phone");
            if (processor_->word2Phrase(processor_, root) < 0) moduleOutOfMemory("word to phrase");
        }
        // Pronunciation lookups happen inside the stages, through the host's record, so their
        // failure is asked for here, before the sentence is written.
        if (host_.takeOutOfMemory())
            throw EngineError(kExitFailure, "out of memory while looking up a pronunciation");
        writer_.sentence(root, out_.buffer);
        out_.flushIfLarge();
    }

  private:
    [[noreturn]] static void moduleOutOfMemory(const char* stage) {
        throw EngineError(kExitFailure, std::string("out of memory in the module's ") + stage + " stage");
    }

    LangProcessor* processor_;
    HostServices& host_;
    bool wordsOnly_;
    Writer& writer_;
    Output& out_;
};

int run(int argc, char** argv) {
    Options options;
    // A negative code means carry on; zero or more ends the program with that exit code.
    if (int code = parseCommandLine(argc, argv, options); code >= 0) return code;
    Reporter reporter(options.verbose);

    Lexicon lexicon;
    for (const std::string& path : options.lexicons) lexicon.loadFile(path);

    std::string source;
    const std::string input = readInput(options, source);
    std::u16string text;
    // The whole input is checked before the module is loaded, so malformed bytes fail early, in
    // SSML as well as in plain text.
    if (auto err = decodeUtf8(input, text))
        throw EngineError(kExitInput, "malformed UTF-8 in " + source + " at byte " +
                                          std::to_string(err->offset) + ": " + err->reason);
    // The option forces SSML; without it the input itself decides.
    const bool ssml = options.ssml || looksLikeSsml(input);
    SsmlDocument doc;
    if (ssml) {
        doc = parseSsml(input);
        for (const std::string& w : doc.warnings) reporter.warn(w);
    }

#if NLP_IT_HAVE_PRONOUNCE
    pronounce::Settings pronunciation;
    pronunciation.systemLexicon = !options.noSystemLexicon;
    pronunciation.systemLexiconPath = options.systemLexicon;
    pronunciation.rules = !options.noRules;
    pronounce::Pronouncer pronouncer(pronunciation);
    HostServices host(&lexicon, &pronouncer);
#else
    HostServices host(&lexicon, false);
#endif
    // The module keeps using the host's record, so the host is declared first and, by reverse
    // destruction, outlives it. The lexicon precedes the host for the same reason.
    LoadedModule module(options.module, host.record());
    reporter.note("module " + module.path());
#if NLP_IT_HAVE_PRONOUNCE
    reporter.note(pronouncer.note());
#endif
    if (!options.noRules && !HostServices::rulesAvailable())
        reporter.note("no built-in pronunciation rules; words outside the lexicons get no transcription");
    if (options.verbose)
        host.onLookup([&reporter](std::u16string_view word, const char* source) {
            reporter.note("\"" + toUtf8(word) + "\" from " + source);
        });

    const OutputFormat* format = findOutputFormat(options.format);
    if (!format) throw EngineError(kExitUsage, "no output format " + options.format);
    std::unique_ptr<Writer> writer = format->make(host);
    Output out;
    Pipeline pipeline(module.processor(), host, format->wordsOnly, *writer, out);
    {
        TreeBuilder builder(module.processor(), module.converter(), reporter, pipeline, options.raw);
        const auto normalizer =
            normalize::makeNormalizer({!options.noNormalize}, module.converter(), reporter);
        builder.setNormalizer(normalizer.get());
        writer->begin(out.buffer);
        if (ssml) {
            feedSsml(builder, doc);
        } else {
            builder.plainText(text);
        }
        // Finishing can still send sentences through the pipeline, so it has to come before the
        // writer's end, just as begin comes before any text is fed.
        builder.finish();
        writer->end(out.buffer);
    }
    // Closing before the success code is returned lets a failed last write change the exit status.
    out.close();
    return kExitOk;
}

}  // namespace

}  // namespace engine

// Turns exceptions into exit codes. The order of the handlers matters: bad_alloc derives from
// std::exception and would be caught by the general handler if that came first.
int main(int argc, char** argv) {
    try {
        return engine::run(argc, argv);
    } catch (const engine::EngineError& e) {
        // Pushes out what stdio already holds, so that it comes before the error message when both
        // streams go to the same place.
        std::fflush(stdout);
        std::fprintf(stderr, "nlp-it: error: %s\n", e.what());
        // Engine errors carry their own exit code, which keeps a usage or input error distinct
        // from a general failure.
        return e.code();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "nlp-it: error: out of memory\n");
        return engine::kExitFailure;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nlp-it: error: %s\n", e.what());
        return engine::kExitFailure;
    }
}
