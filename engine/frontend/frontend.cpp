// Opening and closing a front end, its configuration, version and data hash.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

#include "errors.h"
#include "utf8.h"
#include "frontend_internal.h"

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
    // The negative case is tested first because the cast to 16 bits would turn -1 into 65535, an
    // id the module could really pass.
    if (self->lexiconId < 0 || lexiconId != static_cast<uint16_t>(self->lexiconId)) return 0;
    const std::optional<std::string_view> t = worker->host.transcribe(std::u16string_view(word));
    if (!t || t->empty()) return 0;
    if (buffer) {
        std::memcpy(buffer, t->data(), t->size());
        buffer[t->size()] = 0;
    }
    // The length leaves out the terminating zero, and a caller that passed no buffer gets it too;
    // 0 stands for no pronunciation.
    return static_cast<int32_t>(t->size());
}

// Each call gives out a new id and replaces the stored one, so lookups are answered for the id
// registered last.
int32_t registerLanguage(void* context, int32_t, int32_t) {
    auto* self = static_cast<nlp_it_frontend*>(context);
    if (!self) return -1;
    self->lexiconId = self->nextId++;
    return self->lexiconId;
}

// Asks the dynamic linker which file holds nlp_it_open and resolves symbolic links, so a linked
// library is searched for beside its real file. Empty when either step fails.
std::string libraryDir() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&nlp_it_open), &info) == 0 || !info.dli_fname) return {};
    std::error_code ec;
    std::filesystem::path self = std::filesystem::canonical(info.dli_fname, ec);
    return ec ? std::string() : self.parent_path().string();
}

// The build's library uses the build's module; an installed one the module beside it, then the install
// directory's.
std::string findModule() {
    const std::string dir = libraryDir();
    std::error_code ec;
    // Compares the directories themselves, not their spelling; a directory that cannot be examined
    // gives false and the installed places are tried.
    if (!dir.empty() && std::filesystem::equivalent(dir, NLP_IT_FRONTEND_BUILD_DIR, ec)) return NLP_IT_BUILD_MODULE;
    for (const std::string& candidate :
         {dir.empty() ? std::string() : dir + "/libNLP_IT.so", std::string(NLP_IT_INSTALL_LIBDIR "/libNLP_IT.so")}) {
        if (!candidate.empty() && std::filesystem::exists(candidate, ec)) return candidate;
    }
    return {};
}

// FNV-1a, with the running hash in `h`, so the order of the calls is part of the result.
void hashBytes(uint64_t& h, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3u;
}

void hashString(uint64_t& h, const std::string& s) {
    hashBytes(h, s.data(), s.size());
    // Adds the terminating zero as a separator; without it "ab" then "c" would hash like "a" then
    // "bc".
    hashBytes(h, "", 1);
}

void hashFile(uint64_t& h, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char buffer[1 << 16];
    while (in) {
        // The last read usually comes up short and fails the stream, but gcount still tells how
        // many bytes arrived; they are hashed before the loop ends.
        in.read(buffer, sizeof buffer);
        hashBytes(h, buffer, static_cast<std::size_t>(in.gcount()));
    }
    hashString(h, in.bad() ? "unreadable" : "");
}

}  // namespace

pronounce::Settings pronunciation(const nlp_it_config& c) {
    pronounce::Settings s;
    s.systemLexicon = c.systemLexicon;
    s.systemLexiconPath = c.systemLexiconPath;
    s.rules = c.rules;
    return s;
}

// Needs a loaded module, since the normalizer takes its converter. The user lexicon is the front
// end's and shared by its workers, while the pronouncer, the messages and the host belong to this
// worker alone.
Worker::Worker(nlp_it_frontend* frontend)
    : reporter(frontend->config.verbose, messages.stream()),
      pronouncer(pronunciation(frontend->config)),
      host(&frontend->lexicon, &pronouncer),
      normalizer(engine::normalize::makeNormalizer({frontend->config.normalize}, frontend->module->converter(),
                                                   reporter)) {
    // The callback holds `this`, so a worker must keep its address; the pool moves the unique_ptr
    // and not the worker.
    if (frontend->config.verbose)
        host.onLookup([this](std::u16string_view word, const char* source) {
            reporter.note("\"" + engine::toUtf8(word) + "\" from " + source);
        });
}

// The worker bound before is remembered and put back at the end, so bindings may nest on one
// thread as long as they end in reverse order.
ThreadBinding::ThreadBinding(Worker& worker) : previous_(t_worker) {
    t_worker = &worker;
}

ThreadBinding::~ThreadBinding() {
    t_worker = previous_;
}

// Takes an idle worker or makes one. The lock covers just the pool, so opening a new worker's
// sources does not hold up other threads, and the pool grows to as many workers as were on lease
// at once.
WorkerLease::WorkerLease(nlp_it_frontend* frontend) : frontend_(frontend) {
    {
        std::lock_guard<std::mutex> lock(frontend->poolMutex);
        if (!frontend->idle.empty()) {
            worker_ = std::move(frontend->idle.back());
            frontend->idle.pop_back();
        }
    }
    if (!worker_) worker_ = std::make_unique<Worker>(frontend);
    worker_->messages.take();  // nothing left from another call
}

WorkerLease::~WorkerLease() {
    std::lock_guard<std::mutex> lock(frontend_->poolMutex);
    // Growing the pool can throw, and an exception leaving a destructor would end the program.
    try {
        frontend_->idle.push_back(std::move(worker_));
    } catch (...) {
        // Without room to keep it the worker is simply freed.
    }
}

// A null separator takes the default while an empty one is kept: a null syllable_separator gives
// ".", an empty string puts nothing between syllables.
RenderOptions renderOptions(const nlp_it_format& f) {
    RenderOptions o;
    o.phoneSeparator = f.phone_separator ? f.phone_separator : "";
    o.syllableSeparator = f.syllable_separator ? f.syllable_separator : ".";
    o.wordSeparator = f.word_separator ? f.word_separator : " ";
    o.stress = f.stress != 0;
    o.pauses = f.pauses != 0;
    o.punctuation = f.punctuation != 0;
    o.strip = f.strip != 0;
    return o;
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

// An unknown key falls through to the argument error at the end. Lexicons add up in the order
// given; for the other keys the last valid value counts.
nlp_it_status nlp_it_config_set(nlp_it_config* config, const char* key, const char* value) {
    if (!config || !key || !value) return NLP_IT_ERROR_ARGUMENT;
    const std::string k = key, v = value;
    // Any value but "on" or "off" is refused and leaves the field as it was.
    auto flag = [&](bool& field) {
        if (v != "on" && v != "off") return NLP_IT_ERROR_ARGUMENT;
        field = v == "on";
        return NLP_IT_OK;
    };
    try {
        if (k == "module") {
            config->module = v;
            return NLP_IT_OK;
        }
        if (k == "lexicon") {
            config->lexicons.push_back(v);
            return NLP_IT_OK;
        }
        if (k == "rules") return flag(config->rules);
        if (k == "normalize") return flag(config->normalize);
        if (k == "system-lexicon") {
            // Three cases: "off" disables the lexicon, "on" enables it with an empty path, which
            // stands for the standard place, and anything else enables it and is taken as the
            // path.
            config->systemLexicon = v != "off";
            config->systemLexiconPath = v == "off" || v == "on" ? std::string() : v;
            return NLP_IT_OK;
        }
        if (k == "verbose") return flag(config->verbose);
        if (k == "typography") {
            // The key is the opposite of `raw`, so the flag works on an inverted copy. A bad value
            // leaves the copy alone, and turning it back gives `raw` its old value.
            bool mapped = !config->raw;
            const nlp_it_status s = flag(mapped);
            config->raw = !mapped;
            return s;
        }
    } catch (const std::bad_alloc&) {
        return NLP_IT_ERROR_FAILURE;
    }
    return NLP_IT_ERROR_ARGUMENT;
}

// Returns null when the front end itself cannot be allocated. Failures after that are stored as
// status and error text in the object returned, which the caller still has to close.
nlp_it_frontend* nlp_it_open(const nlp_it_config* config) {
    auto* self = new (std::nothrow) nlp_it_frontend();
    if (!self) return nullptr;
    try {
        if (config) self->config = *config;
        // User lexicons are read before the module is loaded, so when both are bad the lexicon's
        // error is the one reported.
        for (const std::string& path : self->config.lexicons) self->lexicon.loadFile(path);
        // The record is filled in before the module receives its address, because the callbacks
        // need it complete. It is a member of the front end, so it lasts as long as the module
        // does.
        self->record.context = self;
        self->record.lookupPronunciation = &frontend::lookupPronunciation;
        self->record.reserved = nullptr;
        self->record.registerLanguage = &frontend::registerLanguage;
        std::string path = self->config.module;
        if (path.empty()) path = frontend::findModule();
        self->module = std::make_unique<engine::LoadedModule>(path, &self->record);
        // The first worker made now: its pronunciation sources are opened once, and what became of them
        // is known before the first call.
        auto first = std::make_unique<frontend::Worker>(self);
        if (self->config.verbose) {
            self->notes = "module " + self->module->path() + "\n";
            if (!first->pronouncer.note().empty()) self->notes += first->pronouncer.note() + "\n";
        }
        // The first WorkerLease takes this worker instead of opening the sources again.
        self->idle.push_back(std::move(first));
    } catch (const engine::EngineError& e) {
        self->status = frontend::statusOf(e.code());
        self->error = e.what();
    } catch (const std::bad_alloc&) {
        self->status = NLP_IT_ERROR_FAILURE;
        self->error = "out of memory";
    } catch (const std::exception& e) {
        self->status = NLP_IT_ERROR_FAILURE;
        self->error = e.what();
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
    // The order matters: the workers' normalizers were built on the module's converter, so they go
    // first, and the module was given the address of a record inside the front end, so it goes
    // before the delete. Every lease must have ended, since it hands its worker back to this pool.
    frontend->idle.clear();
    frontend->module.reset();
    delete frontend;
}

const char* nlp_it_version(void) {
    return NLP_IT_VERSION;
}

const char* nlp_it_module_path(const nlp_it_frontend* frontend) {
    return frontend && frontend->module ? frontend->module->path().c_str() : "";
}

const char* nlp_it_data_hash(nlp_it_frontend* frontend) {
    if (!frontend) return "";
    // Computed at the first call and kept, so threads asking together wait for one result, and
    // files changed later do not alter it. The files are read whole, which makes the first call
    // the slow one.
    std::call_once(frontend->hashOnce, [frontend] {
        uint64_t h = 0xCBF29CE484222325u;
        frontend::hashString(h, NLP_IT_VERSION);
        // Without a module, as after a failed opening, this piece is left out and a hash still
        // comes back.
        if (frontend->module) frontend::hashFile(h, frontend->module->path());
        Dl_info info{};
        // The library's own file counts as data too, so another build of it can change the hash.
        if (dladdr(reinterpret_cast<void*>(&nlp_it_open), &info) != 0 && info.dli_fname)
            frontend::hashFile(h, info.dli_fname);
        frontend::hashString(h, frontend->config.rules ? "rules" : "no rules");
        frontend::hashString(h, frontend->config.raw ? "raw" : "typography");
        frontend::hashString(h, frontend->config.normalize ? "normalize" : "no normalizer");
        if (frontend->config.systemLexicon) {
            // An empty path means the standard place, as nlp_it_config_set leaves it for "on".
            const std::string path = frontend->config.systemLexiconPath.empty()
                                         ? pronounce::FestivalLexicon::kStandardPath
                                         : frontend->config.systemLexiconPath;
            frontend::hashFile(h, path);
        }
        // Hashed in the order given, so the same lexicons in another order give another hash.
        for (const std::string& path : frontend->config.lexicons) frontend::hashFile(h, path);
        // The prefix takes 8 characters, the digits 16 and the final zero 1: 25 of the 32 bytes.
        char text[32];
        std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(h));
        frontend->hash = text;
    });
    // The pointer belongs to the front end and holds until nlp_it_close.
    return frontend->hash.c_str();
}

}  // extern "C"
