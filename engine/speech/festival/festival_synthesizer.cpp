// The synthesizer plugin: segments with durations and pitch targets in, the Italian diphone voices of
// Festival out. This file and the library built from it link Festival (GPL-2+): see docs/speech.md.
//
// Festival keeps its interpreter, its voices and the current utterance in process-wide state and is not
// thread-safe; its interpreter also checks its stack against the thread it started on. So every call runs
// on one thread of the plugin's own, one at a time, and the interpreter starts there, on the first call.
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include <festival/festival.h>

#include "synthesizer_abi.h"

namespace {

struct Voice {
    const char* name;      // as --voice names it
    const char* location;  // Festival's name of the voice's folder
    const char* select;    // the Scheme call that makes it the current voice
};

constexpr Voice kVoices[] = {
    {"pc", "pc_diphone", "(voice_pc_diphone)"},
    {"lp", "lp_diphone", "(voice_lp_diphone)"},
};

// Every call is a job for the Festival thread; the caller waits for it, and callers take turns.
class FestivalThread {
  public:
    template <class Job>
    void run(Job&& job) {
        std::lock_guard<std::mutex> turn(callers_);
        std::unique_lock<std::mutex> lock(mutex_);
        if (!started_) {
            std::thread([this] { loop(); }).detach();
            started_ = true;
        }
        std::function<void()> f = [&] { job(); };
        job_ = &f;
        ++posted_;
        wake_.notify_all();
        done_.wait(lock, [this] { return finished_ == posted_; });
        job_ = nullptr;
    }

  private:
    void loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return finished_ != posted_; });
            std::function<void()>* f = job_;
            lock.unlock();
            (*f)();
            lock.lock();
            finished_ = posted_;
            done_.notify_all();
        }
    }

    std::mutex callers_, mutex_;
    std::condition_variable wake_, done_;
    std::function<void()>* job_ = nullptr;
    unsigned long long posted_ = 0, finished_ = 0;
    bool started_ = false;
};

// Never destroyed: the thread runs until the process ends, as Festival's state lives until then.
FestivalThread& festivalThread() {
    static FestivalThread* t = new FestivalThread();
    return *t;
}

bool gStarted = false;
const Voice* gCurrent = nullptr;
std::string gInstalled;  // the names of the voices found, for voices()

const Voice* findVoice(const char* name) {
    if (!name) return nullptr;
    for (const Voice& v : kVoices)
        if (std::strcmp(v.name, name) == 0) return &v;
    return nullptr;
}

bool installed(const Voice& v) {
    LISP locations = siod_get_lval("voice-locations", nullptr);
    return siod_assoc_str(v.location, locations) != NIL;
}

// Under the lock.
void start() {
    if (gStarted) return;
    // The heap size Festival's own command uses; its init files find the voices installed.
    festival_initialize(1, 210000);
    gStarted = true;
    for (const Voice& v : kVoices) {
        if (!installed(v)) continue;
        if (!gInstalled.empty()) gInstalled += ' ';
        gInstalled += v.name;
    }
}

void copyMessage(char* message, std::size_t size, const std::string& text) {
    if (!message || size == 0) return;
    std::snprintf(message, size, "%s", text.c_str());
}

// Festival's reader takes phone names as symbols: only letters and digits pass, so that no name can
// reach the interpreter as code.
bool plainName(const char* p) {
    if (!p || !*p) return false;
    for (; *p; ++p)
        if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '#'))
            return false;
    return true;
}

void appendNumber(std::string& out, double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", v);
    out += buffer;
}

// (set! nlp_it_utt (utt.synth (Utterance Segments ((name seconds (offset hz) ...) ...))))
bool utteranceText(const nlp_it_synth_segment* segments, std::size_t count, std::string& out,
                   std::string& bad) {
    out = "(set! nlp_it_utt (utt.synth (Utterance Segments (";
    for (std::size_t i = 0; i < count; ++i) {
        const nlp_it_synth_segment& s = segments[i];
        if (!plainName(s.phone)) {
            bad = s.phone ? s.phone : "(none)";
            return false;
        }
        out += '(';
        out += s.phone;
        out += ' ';
        appendNumber(out, s.seconds > 0.001 ? s.seconds : 0.001);
        for (std::size_t t = 0; t < s.target_count; ++t) {
            out += " (";
            appendNumber(out, s.targets[t].offset);
            out += ' ';
            appendNumber(out, s.targets[t].hz);
            out += ')';
        }
        out += ')';
    }
    out += "))))";
    return true;
}

const char* voices() {
    bool ok = true;
    festivalThread().run([&] {
        try {
            start();
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    });
    return ok ? gInstalled.c_str() : "";
}

int synthesizeHere(const char* name, const nlp_it_synth_segment* segments, std::size_t count,
                   nlp_it_synth_wave* out, char* message, std::size_t size) {
    try {
        start();
        const Voice* v = findVoice(name);
        if (!v || !installed(*v)) {
            copyMessage(message, size,
                        std::string("no Italian voice ") + (name ? name : "") +
                            " installed (installed: " + (gInstalled.empty() ? "none" : gInstalled) + ")");
            return NLP_IT_SYNTH_BAD_ARGUMENT;
        }
        if (gCurrent != v) {
            if (!festival_eval_command(v->select)) {
                copyMessage(message, size, std::string("Festival cannot load the voice ") + v->name);
                return NLP_IT_SYNTH_FAILURE;
            }
            gCurrent = v;
        }
        if (count == 0) return NLP_IT_SYNTH_OK;
        std::string text, bad;
        if (!utteranceText(segments, count, text, bad)) {
            copyMessage(message, size, "not a phone name: " + bad);
            return NLP_IT_SYNTH_BAD_ARGUMENT;
        }
        if (!festival_eval_command(text.c_str())) {
            copyMessage(message, size, "Festival could not synthesize the utterance");
            return NLP_IT_SYNTH_FAILURE;
        }
        EST_Utterance* utt = utterance(siod_get_lval("nlp_it_utt", nullptr));
        EST_Relation* rel = utt ? utt->relation("Wave") : nullptr;
        EST_Item* head = rel ? rel->head() : nullptr;
        EST_Wave* w = head ? wave(head->f("wave")) : nullptr;
        if (!w) {
            copyMessage(message, size, "Festival made no wave");
            return NLP_IT_SYNTH_FAILURE;
        }
        const std::size_t n = static_cast<std::size_t>(w->num_samples());
        auto* samples = static_cast<int16_t*>(std::malloc((n ? n : 1) * sizeof(int16_t)));
        if (!samples) {
            copyMessage(message, size, "out of memory");
            return NLP_IT_SYNTH_FAILURE;
        }
        for (std::size_t i = 0; i < n; ++i) samples[i] = w->a_no_check(static_cast<int>(i));
        *out = nlp_it_synth_wave{samples, n, w->sample_rate()};
        // The utterance is Festival's garbage now; the variable lets go of it.
        festival_eval_command("(set! nlp_it_utt nil)");
        return NLP_IT_SYNTH_OK;
    } catch (const std::bad_alloc&) {
        copyMessage(message, size, "out of memory");
        return NLP_IT_SYNTH_FAILURE;
    }
}

int synthesize(const char* name, const nlp_it_synth_segment* segments, std::size_t count,
               nlp_it_synth_wave* out, char* message, std::size_t size) {
    if (!out || (!segments && count > 0)) return NLP_IT_SYNTH_BAD_ARGUMENT;
    *out = nlp_it_synth_wave{nullptr, 0, 16000};
    int rc = NLP_IT_SYNTH_FAILURE;
    try {
        festivalThread().run([&] { rc = synthesizeHere(name, segments, count, out, message, size); });
    } catch (const std::exception&) {
        copyMessage(message, size, "cannot start the synthesizer's thread");
        return NLP_IT_SYNTH_FAILURE;
    }
    return rc;
}

void freeWave(nlp_it_synth_wave* wave) {
    if (!wave) return;
    std::free(wave->samples);
    *wave = nlp_it_synth_wave{nullptr, 0, 0};
}

const nlp_it_synth_api kApi = {NLP_IT_SYNTH_ABI_VERSION, voices, synthesize, freeWave};

}  // namespace

extern "C" __attribute__((visibility("default"))) const nlp_it_synth_api* nlp_it_synthesizer(void) {
    return &kApi;
}
