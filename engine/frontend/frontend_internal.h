// The objects behind the C API's handles.
#ifndef NLP_IT_FRONTEND_INTERNAL_H
#define NLP_IT_FRONTEND_INTERNAL_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ipa_render.h"
#include "messages.h"
#include "nlp_it/frontend.h"
#include "normalize/normalizer.h"
#include "output/output.h"
#include "output/phoneme_ids.h"
#include "pronounce/lexicon.h"
#include "pronounce/pronouncer.h"
#include "report.h"
#include "tree/host_services.h"
#include "tree/module_loader.h"
#include "tree/text_builder.h"

struct nlp_it_config {
    std::string module;
    std::vector<std::string> lexicons;
    bool rules = true;
    bool systemLexicon = true;
    std::string systemLexiconPath;  // empty: the standard path
    bool learnedRules = true;
    std::string learnedRulesPath;  // empty: the default place
    bool normalize = true;
    bool raw = false;
    bool verbose = false;
    bool citation = false;  // every word keeps its dictionary stress, function words too
    engine::ForeignPolicy foreign = engine::ForeignPolicy::kRead;
    std::string synthesizer;  // the speech plugin; empty: the standard places
};

namespace frontend {

// A key of nlp_it_config_set, one row of the table in settings.cpp: its line for help, and how its value
// changes the configuration (NLP_IT_ERROR_ARGUMENT for a value it does not take).
struct Setting {
    const char* key;
    const char* description;
    nlp_it_status (*apply)(nlp_it_config& config, const std::string& value);
};
std::span<const Setting> settings();

// What one call needs of its own, kept from call to call: the pronunciation sources and their cache (the
// host's lookup keeps its answers there), the normalizer, and where their messages go.
struct Worker {
    explicit Worker(nlp_it_frontend* frontend);
    MessageBuffer messages;
    engine::Reporter reporter;
    pronounce::Pronouncer pronouncer;
    engine::HostServices host;
    std::unique_ptr<engine::normalize::Normalizer> normalizer;
    std::atomic<bool> busy{false};  // leased to a call
    // The calling thread's count of failed host allocations when the current step began: a step that
    // ends with a higher count lost something, whatever the module made of the failure.
    unsigned long failuresBefore = 0;
    // Kept for the worker's next call, emptied, not made again, so that a short text pays only for its own
    // words (what that pays: phonemize.cpp). The lease keeps them to one call at a time.
    std::unique_ptr<engine::Writer> ipaWriter;
    std::unique_ptr<engine::TreeBuilder> builder;  // last: it is freed before what it refers to
};

// Throws EngineError(out of memory) when a host allocation failed on this thread during the worker's step.
void checkAllocations(const Worker& worker);

// A worker taken from the front end's pool for one call or stream, and given back.
class WorkerLease {
  public:
    explicit WorkerLease(nlp_it_frontend* frontend);
    ~WorkerLease();
    WorkerLease(const WorkerLease&) = delete;
    WorkerLease& operator=(const WorkerLease&) = delete;
    Worker& worker() { return *worker_; }

  private:
    Worker* worker_ = nullptr;
};

// The module's pronunciation lookup reaches the worker through the calling thread, for this scope.
class ThreadBinding {
  public:
    explicit ThreadBinding(Worker& worker);
    ~ThreadBinding();
    ThreadBinding(const ThreadBinding&) = delete;
    ThreadBinding& operator=(const ThreadBinding&) = delete;

  private:
    Worker* previous_;
};

// A number for each front end opened, never 0 and never given twice.
uint64_t newSerial();

// The format's IPA options; a notation it does not know is an EngineError of a bad argument.
RenderOptions renderOptions(const nlp_it_format& format);
// The caller's format as this library's structure: the defaults, overlaid with the first `size` bytes the
// caller's structure has. False (and `out` the defaults) when its size is unset.
bool readFormat(const nlp_it_format* format, nlp_it_format& out);
// "fnv1a64:" and 16 hex digits: the hash of the data and options the front end runs on (data_hash.cpp).
std::string dataHash(const nlp_it_frontend& frontend);
// The front end's hash, computed once; throws std::bad_alloc when out of memory.
const std::string& cachedDataHash(const nlp_it_frontend& frontend);
// Releases what a stream holds of its front end; the stream then reports that the front end was closed.
void detachStream(nlp_it_stream* stream);
nlp_it_status statusOf(int exitCode);
// Called in a catch (...) block: the status and message of the exception being handled, the one mapping of
// the engine's errors onto the C API's statuses (out of memory is std::bad_alloc only).
nlp_it_status caughtStatus(std::string& error) noexcept;

}  // namespace frontend

struct nlp_it_frontend {
    nlp_it_status status = NLP_IT_OK;
    std::string error;
    std::string notes;
    nlp_it_config config;
    engine::Lexicon lexicon;
    HostInterface record{};
    int32_t lexiconId = -1;
    int32_t nextId = 1;
    std::unique_ptr<engine::LoadedModule> module;
    pronounce::SystemLexicon systemLexicon;    // opened once, read by every worker
    pronounce::LearnedRulesFile learnedRules;  // likewise

    uint64_t serial = 0;   // tells this front end from one opened later at the same address
    std::mutex poolMutex;  // guards the growth of `workers`
    std::vector<std::unique_ptr<frontend::Worker>> workers;  // all made so far, each busy or free

    // Streams opened on this front end and not closed: closing the front end detaches them first.
    std::mutex streamsMutex;
    std::vector<nlp_it_stream*> streams;

    // Computed on first use under the mutex (not call_once: an exception thrown there unwinds through
    // pthread_once, which aborts when out of memory).
    mutable std::mutex hashMutex;  // the hash is made on first request, from a const handle too
    mutable std::string hash;

    std::mutex voicesMutex;
    bool voicesAsked = false;
    std::string voices;  // the synthesizer's, for nlp_it_voices
};

struct nlp_it_phoneme_map {
    nlp_it_status status = NLP_IT_OK;
    std::string error;
    std::optional<engine::PhonemeIdMap> map;
};

#endif  // NLP_IT_FRONTEND_INTERNAL_H
