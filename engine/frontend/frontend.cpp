// Opening and closing a front end, its configuration, version and data hash.
#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

#include "errors.h"
#include "frontend_internal.h"
#include "utf8.h"

#ifndef NLP_IT_VERSION
#define NLP_IT_VERSION "0.0.0"
#endif

namespace frontend {

namespace {

// Set by ThreadBinding for the length of a call; while it is null, a lookup on this thread finds
// nothing.
thread_local Worker* t_worker = nullptr;

// The module asks for pronunciations through the record it was created with; the answer comes from the
// calling thread's worker, so concurrent calls never share a cache.
int32_t lookupPronunciation(void* context, uint16_t lexiconId, const char16_t* word, char* buffer, int32_t,
                            int32_t, int32_t) {
    auto* self = static_cast<nlp_it_frontend*>(context);
    Worker* worker = t_worker;
    if (!self || !word || !worker) return 0;
    if (self->lexiconId < 0 || lexiconId != static_cast<uint16_t>(self->lexiconId)) return 0;
    return worker->host.answerModule(word, buffer);
}

// Each call gives out a new id and replaces the stored one, so lookups are answered for the id
// registered last.
int32_t registerLanguage(void* context, int32_t, int32_t) {
    auto* self = static_cast<nlp_it_frontend*>(context);
    if (!self) return -1;
    self->lexiconId = self->nextId++;
    return self->lexiconId;
}

std::string libraryDir() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&nlp_it_open), &info) == 0 || !info.dli_fname) return {};
    std::error_code ec;
    std::filesystem::path self = std::filesystem::canonical(info.dli_fname, ec);
    if (ec == std::errc::not_enough_memory) throw std::bad_alloc();  // no module found would be exit 3
    return ec ? std::string() : self.parent_path().string();
}

// The build's library uses the build's module; an installed one the module beside it, then the install
// directory's.
std::string findModule() {
    const std::string dir = libraryDir();
    std::error_code ec;
    if (!dir.empty() && std::filesystem::equivalent(dir, NLP_IT_FRONTEND_BUILD_DIR, ec))
        return NLP_IT_BUILD_MODULE;
    std::string tried;
    for (const std::string& candidate : {dir.empty() ? std::string() : dir + "/libNLP_IT.so",
                                         std::string(NLP_IT_INSTALL_LIBDIR "/libNLP_IT.so")}) {
        if (candidate.empty()) continue;
        if (std::filesystem::exists(candidate, ec)) return candidate;
        tried += "\n  " + candidate;
    }
    throw engine::EngineError(engine::kExitModule,
                              "cannot find libNLP_IT.so (set \"module\"); tried:" + tried);
}

}  // namespace

pronounce::Settings pronunciation(const nlp_it_config& c) {
    pronounce::Settings s;
    s.systemLexicon = c.systemLexicon;
    s.systemLexiconPath = c.systemLexiconPath;
    s.rules = c.rules;
    s.learnedRules = c.learnedRules;
    s.learnedRulesPath = c.learnedRulesPath;
    return s;
}

Worker::Worker(nlp_it_frontend* frontend)
    : reporter(frontend->config.verbose, messages.stream()),
      pronouncer(pronunciation(frontend->config), frontend->systemLexicon, frontend->learnedRules.tables),
      host(&frontend->lexicon, &pronouncer),
      normalizer(engine::normalize::makeNormalizer(
          {frontend->config.normalize}, frontend->module->converter(), reporter,
          [this, frontend](std::u16string_view word) {
              const std::u16string folded = engine::foldCase(word);
              return frontend->lexicon.find(folded) != nullptr || pronouncer.knows(folded);
          })) {
    host.setCitationForms(frontend->config.citation);
    host.setForeignPolicy(frontend->config.foreign);
    if (frontend->config.verbose)
        host.onLookup([this](std::u16string_view word, const char* source) {
            // Appended piece by piece: GCC 12 warns (-Wrestrict, wrongly) on "..." + std::string&& here.
            std::string note = "\"";
            note += engine::toUtf8(word);
            note += "\" from ";
            note += source;
            reporter.note(note);
        });
}

ThreadBinding::ThreadBinding(Worker& worker) : previous_(t_worker) {
    if (previous_ != &worker) worker.failuresBefore = utils_allocation_failures();
    t_worker = &worker;
}

void checkAllocations(const Worker& worker) {
    if (utils_allocation_failures() != worker.failuresBefore)
        throw engine::EngineError(engine::kExitFailure, "out of memory in the host library");
}

ThreadBinding::~ThreadBinding() {
    t_worker = previous_;
}

// A thread takes back the worker it used last, without a lock: that worker's pronunciation cache (2 MB)
// is still in the thread's core. A worker passed from thread to thread made the cache look-ups miss, and the
// pool's mutex taken twice a call woke threads up; the two cost the pipeline a fifth of its CPU time at
// eight threads on short lines.
namespace {

std::atomic<uint64_t> g_serials{0};

struct LastWorker {
    uint64_t serial = 0;  // of its front end
    Worker* worker = nullptr;
};
thread_local LastWorker t_last;

bool take(Worker& w) {
    return !w.busy.exchange(true, std::memory_order_acquire);
}

}  // namespace

uint64_t newSerial() {
    return ++g_serials;
}

WorkerLease::WorkerLease(nlp_it_frontend* frontend) {
    // Workers live as long as their front end, and a serial is never reused: a match is this front end's.
    if (t_last.serial == frontend->serial && take(*t_last.worker)) {
        worker_ = t_last.worker;
    } else {
        std::lock_guard<std::mutex> lock(frontend->poolMutex);
        for (const auto& w : frontend->workers)
            if (take(*w)) {
                worker_ = w.get();
                break;
            }
        if (!worker_) {
            frontend->workers.reserve(frontend->workers.size() + 1);
            frontend->workers.push_back(std::make_unique<Worker>(frontend));
            worker_ = frontend->workers.back().get();
            worker_->busy.store(true, std::memory_order_relaxed);
        }
        t_last = {frontend->serial, worker_};
    }
    worker_->messages.take();  // nothing left from another call
}

WorkerLease::~WorkerLease() {
    worker_->busy.store(false, std::memory_order_release);
}

bool readFormat(const nlp_it_format* format, nlp_it_format& out) {
    nlp_it_format_init(&out);
    if (!format) return true;
    if (format->size < offsetof(nlp_it_format, output) + sizeof(format->output)) return false;
    std::memcpy(static_cast<void*>(&out), format, std::min(format->size, sizeof out));
    out.size = sizeof out;
    return true;
}

RenderOptions renderOptions(const nlp_it_format& f) {
    RenderOptions o;
    o.phoneSeparator = f.phone_separator ? f.phone_separator : "";
    o.syllableSeparator = f.syllable_separator ? f.syllable_separator : ".";
    o.wordSeparator = f.word_separator ? f.word_separator : " ";
    o.stress = f.stress != 0;
    o.pauses = f.pauses != 0;
    o.punctuation = f.punctuation != 0;
    if (f.punctuation_marks) {
        o.someMarks = true;
        // Marks that are not UTF-8 keep nothing of themselves.
        if (engine::decodeUtf8(f.punctuation_marks, o.marks)) o.marks.clear();
    }
    o.strip = f.strip != 0;
    // Phoneme IDs are for piper's voices, which read espeak-ng's symbols.
    const bool ids = f.output == NLP_IT_OUTPUT_IDS || f.phoneme_map != nullptr ||
                     (f.output_name && std::string_view(f.output_name) == "ids");
    const std::string_view notation = f.notation ? f.notation : ids ? "espeak" : "nlp-it";
    if (notation == "espeak")
        o.notation = Notation::Espeak;
    else if (notation != "nlp-it")
        throw engine::EngineError(engine::kExitUsage,
                                  "no notation " + std::string(notation) + " (nlp-it or espeak)");
    o.tie = f.tie != 0;
    o.syllables = f.syllables != 0;
    return o;
}

const std::string& cachedDataHash(const nlp_it_frontend& frontend) {
    std::lock_guard<std::mutex> lock(frontend.hashMutex);
    if (frontend.hash.empty()) frontend.hash = dataHash(frontend);
    return frontend.hash;
}

nlp_it_status caughtStatus(std::string& error) noexcept {
    const auto say = [&](const char* text) {
        try {
            error = text;
        } catch (...) {
            error.clear();  // no memory even for the message
        }
    };
    try {
        throw;
    } catch (const engine::EngineError& e) {
        say(e.what());
        return statusOf(e.code());
    } catch (const pronounce::LexiconReadError& e) {
        say(e.what());
        return NLP_IT_ERROR_INPUT;
    } catch (const std::bad_alloc&) {
        say("out of memory");
        return NLP_IT_ERROR_FAILURE;
    } catch (const std::exception& e) {
        say(e.what());
        return NLP_IT_ERROR_FAILURE;
    } catch (...) {
        say("an unknown failure");
        return NLP_IT_ERROR_FAILURE;
    }
}

// Meant for the codes of errors: any code without a case of its own, kExitOk included, becomes a
// general failure.
nlp_it_status statusOf(int exitCode) {
    switch (exitCode) {
        case engine::kExitUsage:
            return NLP_IT_ERROR_ARGUMENT;
        case engine::kExitInput:
            return NLP_IT_ERROR_INPUT;
        case engine::kExitModule:
            return NLP_IT_ERROR_MODULE;
        default:
            return NLP_IT_ERROR_FAILURE;
    }
}

}  // namespace frontend

extern "C" {

nlp_it_config* nlp_it_config_new(void) {
    return new (std::nothrow) nlp_it_config();
}

void nlp_it_config_free(nlp_it_config* config) {
    delete config;
}

nlp_it_status nlp_it_config_set(nlp_it_config* config, const char* key, const char* value) {
    if (!config || !key || !value) return NLP_IT_ERROR_ARGUMENT;
    try {
        for (const frontend::Setting& setting : frontend::settings())
            if (std::string_view(setting.key) == key) return setting.apply(*config, value);
    } catch (const std::bad_alloc&) {
        return NLP_IT_ERROR_FAILURE;
    }
    return NLP_IT_ERROR_ARGUMENT;
}

nlp_it_frontend* nlp_it_open(const nlp_it_config* config) {
    auto* self = new (std::nothrow) nlp_it_frontend();
    if (!self) return nullptr;
    try {
        self->serial = frontend::newSerial();
        if (config) self->config = *config;
        for (const std::string& path : self->config.lexicons) self->lexicon.loadFile(path);
        self->record.context = self;
        self->record.lookupPronunciation = &frontend::lookupPronunciation;
        self->record.reserved = nullptr;
        self->record.registerLanguage = &frontend::registerLanguage;
        std::string path = self->config.module;
        if (path.empty()) path = frontend::findModule();
        self->module = std::make_unique<engine::LoadedModule>(path, &self->record);
        self->systemLexicon = pronounce::openSystemLexicon(frontend::pronunciation(self->config));
        if (self->config.rules && self->config.learnedRules) {
            self->learnedRules = pronounce::openLearnedRules(self->config.learnedRulesPath);
            if (!self->learnedRules.error.empty())
                throw engine::EngineError(engine::kExitInput, self->learnedRules.error);
        }
        // The first worker made now, so that what became of the pronunciation sources is known before the
        // first call.
        auto first = std::make_unique<frontend::Worker>(self);
        if (self->config.verbose) {
            self->notes = "module " + self->module->path() + "\n";
            if (!first->pronouncer.note().empty()) self->notes += first->pronouncer.note() + "\n";
            if (!self->learnedRules.note.empty()) self->notes += self->learnedRules.note + "\n";
        }
        self->workers.push_back(std::move(first));
    } catch (...) {
        self->status = frontend::caughtStatus(self->error);
    }
    return self;
}

nlp_it_status nlp_it_frontend_status(const nlp_it_frontend* frontend) {
    return frontend ? frontend->status : NLP_IT_ERROR_ARGUMENT;
}

const char* nlp_it_frontend_error(const nlp_it_frontend* frontend) {
    return frontend ? frontend->error.c_str() : "no front end";
}

const char* nlp_it_frontend_messages(const nlp_it_frontend* frontend) {
    return frontend ? frontend->notes.c_str() : "";
}

void nlp_it_close(nlp_it_frontend* frontend) {
    if (!frontend) return;
    // A stream left open would otherwise use the workers and the module freed below.
    for (nlp_it_stream* s : frontend->streams) frontend::detachStream(s);
    frontend->streams.clear();
    frontend->workers.clear();
    frontend->module.reset();
    delete frontend;
}

const char* nlp_it_version(void) {
    return NLP_IT_VERSION;
}

size_t nlp_it_format_size(void) {
    return sizeof(nlp_it_format);
}

size_t nlp_it_word_size(void) {
    return sizeof(nlp_it_word);
}

const char* nlp_it_module_path(const nlp_it_frontend* frontend) {
    return frontend && frontend->module ? frontend->module->path().c_str() : "";
}

const char* nlp_it_data_hash(const nlp_it_frontend* frontend) {
    if (!frontend) return "";
    try {
        return frontend::cachedDataHash(*frontend).c_str();
    } catch (...) {
        return "";  // out of memory: no hash rather than an exception through a C caller
    }
}

}  // extern "C"
