// The one-shot calls: a text (or many, on threads) in, a result out.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>
#include <thread>

#include "call.h"
#include "errors.h"
#include "speak.h"
#include "text/ssml.h"
#include "tree/ssml_feed.h"
#include "utf8.h"

// Owns everything the accessors below return pointers to, so those pointers last until
// nlp_it_result_free. Phonemizing and speaking share it: samples and rate are filled only by
// speech, and ipa, output, words and ids only by phonemizing.
struct nlp_it_result {
    nlp_it_status status = NLP_IT_OK;
    std::string error;
    std::string messages;
    std::string ipa;
    std::string output;
    std::size_t sentences = 0;
    std::vector<frontend::WordOut> words;
    std::vector<int64_t> ids;
    std::vector<int16_t> samples;  // of nlp_it_speak
    int rate = 0;
};

namespace frontend {

namespace {

// Drops whatever was already filled in, so a failed result never shows half an answer. The IDs,
// for example, may have been partly appended when a missing separator symbol ends the call.
// messages is left as it is.
void fail(nlp_it_result& r, nlp_it_status status, std::string message) {
    r.status = status;
    r.error = std::move(message);
    r.ipa.clear();
    r.output.clear();
    r.words.clear();
    r.ids.clear();
    r.samples.clear();
    r.rate = 0;
    r.sentences = 0;
}

// Decodes the input, feeds it to the worker's tree builder with a SentenceRunner as receiver, then
// joins the runner's lines into the result. Any exception ends as a status and message in r, so C
// callers and the threads of nlp_it_phonemize_many never see one. A front end that failed to set
// up passes its own error on.
void run(nlp_it_frontend* fe, std::string_view input, const nlp_it_format& format, nlp_it_result& r) {
    if (fe->status != NLP_IT_OK) return fail(r, fe->status, fe->error);
    try {
        // The order of these locals matters: they are destroyed in reverse, so the thread binding
        // ends before the worker is given back.
        WorkerLease lease(fe);
        ThreadBinding binding(lease.worker());
        Worker& worker = lease.worker();
        const engine::Reporter& reporter = worker.reporter;
        const std::string source = format.source ? format.source : "the input";
        std::u16string text;
        if (auto err = engine::decodeUtf8(input, text))
            throw engine::EngineError(engine::kExitInput,
                                      utf8Message(source, input, err->offset, err->reason));
        // 1 forces SSML, a negative value lets the input decide, and anything else means plain
        // text.
        const bool ssml = format.ssml == 1 || (format.ssml < 0 && engine::looksLikeSsml(input));
        engine::SsmlDocument doc;
        if (ssml) {
            doc = engine::parseSsml(input);
            for (const std::string& w : doc.warnings) reporter.warn(w);
        }
        std::unique_ptr<SourceSpans> spans;
        // Built only when words are wanted. It must outlive the runner, which holds a bare pointer
        // to it, and so is declared first.
        if (format.words) spans = std::make_unique<SourceSpans>(text, fe->config.raw, ssml);
        SentenceRunner runner(fe, format, lease.worker(), spans.get());
        // Each sentence's IPA line, for the result's IPA, unless the caller leaves it out: a tree call over
        // the first 200 KB of fortunes-it runs 420.8 M instructions without it, 481.4 M with it (JSON 518.9
        // M and 579.4 M).
        runner.keepLines =
            format.ipa && format.output != NLP_IT_OUTPUT_TRANSCRIBE && format.output != NLP_IT_OUTPUT_TEXT;
        // The worker's builder and its emptied tree serve call after call: made anew, the builder, the first
        // block of its tree (zeroed) and their frees cost 31 M instructions of 341 M in nlp-it --lines
        // --format ipa over the first 200 KB of fortunes-it (a call a line; 294 M kept, the IPA writer too).
        if (worker.builder)
            worker.builder->reset(runner);
        else
            worker.builder = std::make_unique<engine::TreeBuilder>(
                fe->module->processor(), fe->module->converter(), reporter, runner, fe->config.raw);
        engine::TreeBuilder& builder = *worker.builder;
        builder.setNormalizer(worker.normalizer.get());
        builder.setForeignPolicy(fe->config.foreign);
        runner.begin();
        if (ssml)
            engine::feedSsml(builder, doc);
        else
            builder.plainText(text);
        builder.finish();
        runner.end();
        checkAllocations(worker);
        const RenderOptions& options = runner.options();
        // Text in another language under the remove policy takes the whole record with it, as phonemizer's
        // remove-utterance does.
        if (runner.removed) {
            // The call still succeeds, with an empty result: no lines means no IPA, and so no
            // trailing separator and no IDs.
            runner.lines.clear();
            runner.output.clear();
            runner.words.clear();
            runner.sentences = 0;
        }
        // Empty lines are skipped so that they leave no doubled separator: "a", "" and "b" with
        // separator " " give "a b", and "a b " when strip is off.
        for (const std::string& line : runner.lines) {
            if (line.empty()) continue;
            if (!r.ipa.empty()) r.ipa += options.wordSeparator;
            r.ipa += line;
        }
        if (!options.strip && !r.ipa.empty()) r.ipa += options.wordSeparator;
        // Each sentence's phonemes were found in the map; what joins them may still be missing.
        if (format.phoneme_map && format.phoneme_map->map && !r.ipa.empty())
            if (const auto missing = format.phoneme_map->map->append(r.ipa, r.ids))
                throw engine::EngineError(engine::kExitInput, "the voice has no phoneme ID for " +
                                                                  engine::describePhoneme(missing->symbol) +
                                                                  " (the word separator)");
        r.output = std::move(runner.output);
        r.words = std::move(runner.words);
        r.sentences = runner.sentences;
        r.messages = worker.messages.take();
        r.status = NLP_IT_OK;
    } catch (...) {
        // The result is cleared and marked here, in the catch, so the function returns normally
        // whatever was thrown.
        std::string error;
        const nlp_it_status status = caughtStatus(error);
        fail(r, status, std::move(error));
    }
}

constexpr const char* kUnsetFormat = "the format's size is unset: initialise it with nlp_it_format_init";

}  // namespace

}  // namespace frontend

extern "C" {

// The structure is reset first, so fields not named below, such as phoneme_map, start out null or
// zero. The size set here is what lets the calls tell an initialised format from one that never
// was.
void nlp_it_format_init(nlp_it_format* format) {
    if (!format) return;
    *format = nlp_it_format{};
    format->size = sizeof(nlp_it_format);
    format->output = NLP_IT_OUTPUT_IPA;
    format->ssml = NLP_IT_INPUT_TEXT;
    format->phone_separator = "";
    format->syllable_separator = ".";
    format->word_separator = " ";
    format->stress = 1;
    format->pauses = 1;
    format->punctuation = 0;
    format->strip = 1;
    format->words = 0;
    format->source = "the input";
    format->output_name = nullptr;
    format->punctuation_marks = nullptr;
    format->ipa = 1;
}

// Except for a null result pointer or a failed allocation, the caller gets a result object even on
// failure, with the reason in it, and must free it. Null text is accepted when length is 0 and
// read as empty text.
nlp_it_status nlp_it_phonemize(nlp_it_frontend* frontend, const char* text, size_t length,
                               const nlp_it_format* format, nlp_it_result** result) {
    if (!result) return NLP_IT_ERROR_ARGUMENT;
    *result = new (std::nothrow) nlp_it_result();
    if (!*result) return NLP_IT_ERROR_FAILURE;
    if (!frontend || (!text && length > 0)) {
        frontend::fail(**result, NLP_IT_ERROR_ARGUMENT, "no front end or no text");
        return (*result)->status;
    }
    nlp_it_format own;
    if (!frontend::readFormat(format, own)) {
        frontend::fail(**result, NLP_IT_ERROR_ARGUMENT, frontend::kUnsetFormat);
        return (*result)->status;
    }
    frontend::run(frontend, std::string_view(text ? text : "", length), own, **result);
    return (*result)->status;
}

// Phonemizes count texts on several threads, with results[i] belonging to texts[i] whichever
// thread made it. One failing text does not stop the others; the return value is the status of the
// first failure in input order, and the caller frees the results in either case.
nlp_it_status nlp_it_phonemize_many(nlp_it_frontend* frontend, const char* const* texts,
                                    const size_t* lengths, size_t count, const nlp_it_format* format,
                                    int jobs, nlp_it_result** results) {
    if (!results || (count > 0 && (!texts || !lengths))) return NLP_IT_ERROR_ARGUMENT;
    // Slots are nulled before anything can fail, so the caller can free the whole array and the
    // check at the end can recognise a slot without a result.
    for (size_t i = 0; i < count; ++i) results[i] = nullptr;
    nlp_it_format f;
    if (!frontend::readFormat(format, f)) {
        // Each text gets its own failed result, so a caller reading errors by index finds the
        // reason at any of them.
        for (size_t i = 0; i < count; ++i) {
            results[i] = new (std::nothrow) nlp_it_result();
            if (!results[i]) return NLP_IT_ERROR_FAILURE;
            frontend::fail(*results[i], NLP_IT_ERROR_ARGUMENT, frontend::kUnsetFormat);
        }
        return NLP_IT_ERROR_ARGUMENT;
    }
    // The shared counter gives each index to exactly one thread, so no two write the same slot and
    // no lock is needed. With three texts and two threads, whichever finishes first takes index 2.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            nlp_it_phonemize(frontend, texts[i], lengths[i], &f, &results[i]);
    };
    // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1.
    size_t threads = jobs > 0 ? static_cast<size_t>(jobs) : std::max(1u, std::thread::hardware_concurrency());
    // No more threads than texts. With count 0 this gives 0: no thread starts, and work() below
    // returns at once.
    threads = std::min(threads, count);
    std::vector<std::thread> pool;
    try {
        // Starts at 1 because the calling thread works too: jobs of 4 starts three threads. This
        // is also why all texts are done even if no thread could be started.
        for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    } catch (const std::exception&) {
        // Fewer threads than asked: the ones there do the work.
    }
    work();
    // Must come before the results are read, and before return, since the threads use this
    // function's locals by reference.
    for (std::thread& t : pool) t.join();
    for (size_t i = 0; i < count; ++i) {
        if (!results[i]) return NLP_IT_ERROR_FAILURE;
        if (results[i]->status != NLP_IT_OK) return results[i]->status;
    }
    return NLP_IT_OK;
}

nlp_it_status nlp_it_result_status(const nlp_it_result* result) {
    return result ? result->status : NLP_IT_ERROR_ARGUMENT;
}

const char* nlp_it_result_error(const nlp_it_result* result) {
    return result ? result->error.c_str() : "no result";
}

const char* nlp_it_result_messages(const nlp_it_result* result) {
    return result ? result->messages.c_str() : "";
}

// A null result reads as an empty string, never as a null pointer. The length is also given
// because the text's size is known without a scan.
const char* nlp_it_result_ipa(const nlp_it_result* result, size_t* length) {
    if (length) *length = result ? result->ipa.size() : 0;
    return result ? result->ipa.c_str() : "";
}

// Without IDs the pointer is null and the count 0, whether the result is null, failed or was made
// without a phoneme map.
const int64_t* nlp_it_result_ids(const nlp_it_result* result, size_t* count) {
    const bool any = result && !result->ids.empty();
    if (count) *count = any ? result->ids.size() : 0;
    return any ? result->ids.data() : nullptr;
}

const char* nlp_it_result_output(const nlp_it_result* result, size_t* length) {
    if (length) *length = result ? result->output.size() : 0;
    return result ? result->output.c_str() : "";
}

size_t nlp_it_result_sentence_count(const nlp_it_result* result) {
    return result ? result->sentences : 0;
}

size_t nlp_it_result_word_count(const nlp_it_result* result) {
    return result ? result->words.size() : 0;
}

void nlp_it_word_init(nlp_it_word* word) {
    if (!word) return;
    *word = nlp_it_word{};
    word->size = sizeof(nlp_it_word);
}

// Fills the caller's structure with one word; its strings belong to the result and must not be
// used after that is freed. word->size has to be set beforehand, as nlp_it_word_init does.
nlp_it_status nlp_it_result_word(const nlp_it_result* result, size_t index, nlp_it_word* word) {
    if (!result || !word || index >= result->words.size()) return NLP_IT_ERROR_ARGUMENT;
    // The least accepted size reaches to the end of the text field, so a structure that was zeroed
    // but not initialised is refused.
    if (word->size < offsetof(nlp_it_word, text) + sizeof(word->text)) return NLP_IT_ERROR_ARGUMENT;
    const frontend::WordOut& w = result->words[index];
    nlp_it_word full{};
    // The copy below overwrites the caller's size field too; putting the same value back lets one
    // structure be reused for word after word.
    full.size = word->size;
    full.text = w.text.c_str();
    full.ipa = w.ipa.c_str();
    full.transcription = w.transcription.c_str();
    full.begin_byte = w.span.beginByte;
    full.end_byte = w.span.endByte;
    full.begin_char = w.span.beginChar;
    full.end_char = w.span.endChar;
    full.pause = static_cast<nlp_it_pause>(w.pause);
    // A caller built against an older, shorter structure gets the fields it knows.
    std::memcpy(static_cast<void*>(word), &full, std::min(word->size, sizeof full));
    return NLP_IT_OK;
}

// The values follow the declaration order of nlp_it_speech, so a change in the order of its fields
// must be repeated here.
void nlp_it_speech_init(nlp_it_speech* speech) {
    if (!speech) return;
    *speech = nlp_it_speech{sizeof(nlp_it_speech), "pc", 1.0, 1.0, NLP_IT_INPUT_TEXT, "the input"};
}

size_t nlp_it_speech_size(void) {
    return sizeof(nlp_it_speech);
}

// Same contract as nlp_it_phonemize: a result object comes back even on failure. A null speech
// means the defaults of nlp_it_speech_init.
nlp_it_status nlp_it_speak(nlp_it_frontend* frontend, const char* text, size_t length,
                           const nlp_it_speech* speech, nlp_it_result** result) {
    if (!result) return NLP_IT_ERROR_ARGUMENT;
    *result = new (std::nothrow) nlp_it_result();
    if (!*result) return NLP_IT_ERROR_FAILURE;
    nlp_it_result& r = **result;
    if (!frontend || (!text && length > 0)) {
        frontend::fail(r, NLP_IT_ERROR_ARGUMENT, "no front end or no text");
        return r.status;
    }
    // The size must match exactly, unlike that of nlp_it_word, because the whole structure is read
    // from here on.
    if (speech && speech->size != sizeof(nlp_it_speech)) {
        frontend::fail(
            r, NLP_IT_ERROR_ARGUMENT,
            "the nlp_it_speech is of another version of this library (set it with nlp_it_speech_init)");
        return r.status;
    }
    nlp_it_speech fallback;
    nlp_it_speech_init(&fallback);
    try {
        frontend::SpokenText spoken;
        frontend::speakText(frontend, std::string_view(text ? text : "", length), speech ? *speech : fallback,
                            spoken);
        r.samples = std::move(spoken.samples);
        r.rate = spoken.rate;
        r.sentences = spoken.sentences;
        r.messages = std::move(spoken.messages);
        r.status = NLP_IT_OK;
    } catch (...) {
        std::string error;
        const nlp_it_status status = frontend::caughtStatus(error);
        frontend::fail(r, status, std::move(error));
    }
    return r.status;
}

// The rate decides whether there is speech. A phonemized or failed result has rate 0 and gives
// nothing; a spoken one without samples still reports its rate, with a count of 0 and a null
// pointer.
const int16_t* nlp_it_result_samples(const nlp_it_result* result, size_t* count, int* rate) {
    const bool has = result && result->rate > 0;
    if (count) *count = has ? result->samples.size() : 0;
    if (rate) *rate = has ? result->rate : 0;
    return has && !result->samples.empty() ? result->samples.data() : nullptr;
}

const char* nlp_it_voices(nlp_it_frontend* frontend) {
    if (!frontend) return "";
    try {
        // An exception must not leave a C function, so a failure reads as an empty list.
        return frontend::voices(frontend).c_str();
    } catch (const std::exception&) {
        return "";
    }
}

// Null is allowed. Every pointer obtained from the result ends with it.
void nlp_it_result_free(nlp_it_result* result) {
    delete result;
}

}  // extern "C"
