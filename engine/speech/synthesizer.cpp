/*
 * Loads a synthesizer plugin with dlopen, keeps one Synthesizer per path and turns segments into
 * 16-bit samples through the plugin's table of C functions. at() has to come first: it alone makes
 * the object, and only once the table's version matches. speak() has pieces() split long input and
 * passes each piece on to speakPiece(), which converts milliseconds to seconds, calls the plugin
 * and appends the samples to the caller's vector. Failures come out as EngineError.
 */
#include "synthesizer.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

#include "errors.h"
#include "synthesizer_abi.h"

namespace speech {

namespace {

// The class stores the table as const void*, so its header does not need the ABI header; at() has
// checked the version before any cast here.
const nlp_it_synth_api& api(const void* p) {
    return *static_cast<const nlp_it_synth_api*>(p);
}

}  // namespace

Synthesizer& Synthesizer::at(const std::string& path) {
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<Synthesizer>> loaded;
    // Held through the whole load, so two threads asking for the same path cannot both load it.
    // Entries are not erased, which keeps the returned references valid.
    std::lock_guard<std::mutex> guard(lock);
    if (auto it = loaded.find(path); it != loaded.end()) return *it->second;
    if (path.empty())
        throw engine::EngineError(engine::kExitUsage,
                                  "speech needs the Festival synthesizer, which this build lacks (Festival's "
                                  "development files were not found when it was built: install festival-dev "
                                  "and build again)");
    // Clears an older error, so that the dlerror() below speaks of this dlopen.
    dlerror();
    // The plugin stays loaded until the process ends: Festival cannot be shut down and started again.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* why = dlerror();
        throw engine::EngineError(engine::kExitUsage, "cannot load the speech synthesizer " + path + ": " +
                                                          (why ? why : "unknown error"));
    }
    auto entry = reinterpret_cast<nlp_it_synth_entry>(dlsym(handle, NLP_IT_SYNTH_ENTRY));
    const nlp_it_synth_api* table = entry ? entry() : nullptr;
    // A table of another version may be laid out differently, so abi is checked before another
    // member is used. A failed load stores nothing, and the next call tries again.
    if (!table || table->abi != NLP_IT_SYNTH_ABI_VERSION)
        throw engine::EngineError(engine::kExitUsage, "the speech synthesizer " + path +
                                                          " is not one of this version (rebuild it)");
    auto made = std::unique_ptr<Synthesizer>(new Synthesizer(table));
    Synthesizer& s = *made;
    loaded.emplace(path, std::move(made));
    return s;
}

std::string Synthesizer::voices() const {
    const char* v = api(api_).voices();
    return v ? v : "";
}

namespace {

// Festival's interpreter has a fixed heap: a sentence without end (a word of thousands of letters read one
// by one) is handed over in pieces of at most this many segments, cut in the middle of a silence where one
// comes, so that nothing is heard of the cut.
constexpr std::size_t kPieceSegments = 400;

// With 250 segments in the piece, a silence of 300 ms ends it with 150 ms and starts the next with
// 150 ms. If no silence comes before 400, 10 ms of silence is added on both sides of the cut.
std::vector<std::vector<Segment>> pieces(const std::vector<Segment>& segments) {
    std::vector<std::vector<Segment>> out(1);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        std::vector<Segment>& piece = out.back();
        const bool full = piece.size() >= kPieceSegments;
        // A silence that ends the input stays whole; cutting it would leave a last piece of
        // silence alone.
        const bool cut = s.phone == "#" && piece.size() >= kPieceSegments / 2 && i + 1 < segments.size();
        if (cut) {
            piece.push_back({"#", s.ms / 2, {}});
            out.push_back({{"#", s.ms / 2, {}}});
        } else if (full) {
            piece.push_back({"#", 10, {}});
            out.push_back({{"#", 10, {}}, s});
        } else {
            piece.push_back(s);
        }
    }
    return out;
}

}  // namespace

void Synthesizer::speak(const std::string& voice, const std::vector<Segment>& segments,
                        std::vector<int16_t>& samples, int& rate) const {
    if (segments.size() <= kPieceSegments) return speakPiece(voice, segments, samples, rate);
    for (const std::vector<Segment>& piece : pieces(segments)) speakPiece(voice, piece, samples, rate);
}

void Synthesizer::speakPiece(const std::string& voice, const std::vector<Segment>& segments,
                             std::vector<int16_t>& samples, int& rate) const {
    std::vector<nlp_it_synth_segment> in;
    std::vector<nlp_it_synth_target> targets;
    in.reserve(segments.size());
    std::size_t total = 0;
    for (const Segment& s : segments) total += s.targets.size();
    // The segments below keep pointers into this vector, so it must not reallocate while it fills.
    targets.reserve(total);
    for (const Segment& s : segments) {
        const std::size_t first = targets.size();
        for (const Target& t : s.targets) targets.push_back({t.offsetMs / 1000, t.hz});
        in.push_back({s.phone.c_str(), s.ms / 1000, nullptr, s.targets.size()});
        in.back().targets = s.targets.empty() ? nullptr : targets.data() + first;
    }
    nlp_it_synth_wave wave{};
    char message[512] = {0};
    const int rc = api(api_).synthesize(voice.c_str(), in.data(), in.size(), &wave, message, sizeof message);
    // Set up before the status is checked, so the plugin gets its wave back on an error and also
    // when the insert throws.
    struct Free {
        const nlp_it_synth_api& a;
        nlp_it_synth_wave& w;
        ~Free() { a.free_wave(&w); }
    } guard{api(api_), wave};
    if (rc != NLP_IT_SYNTH_OK)
        throw engine::EngineError(rc == NLP_IT_SYNTH_BAD_ARGUMENT ? engine::kExitUsage : engine::kExitFailure,
                                  message[0] ? message : "the speech synthesizer failed");
    if (wave.count) samples.insert(samples.end(), wave.samples, wave.samples + wave.count);
    if (wave.rate > 0) rate = wave.rate;
}

}  // namespace speech
