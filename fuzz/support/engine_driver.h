// Drives nlp-it's input paths the way its command does, without a process of its own: UTF-8 text or
// SSML in, trees built by the host, the module's stages, one of the output formats.
#ifndef NLP_IT_FUZZ_ENGINE_DRIVER_H
#define NLP_IT_FUZZ_ENGINE_DRIVER_H

#include <string>
#include <string_view>

namespace fuzz {

enum class EngineFormat { Tree, Ipa, Json, Transcribe };

struct EngineRun {
    bool rejected = false;     // the input was refused with nlp-it's input error (bad UTF-8 or SSML)
    bool outOfMemory = false;  // nlp-it gave up with its out-of-memory error
    std::string message;       // the refusal's message
    std::string output;
};

// `modulePath` is loaded once, on the first call. `raw` skips the typographic mapping. With `failAt` at 0
// or above, the host allocator fails from that call on while the trees are built and processed.
EngineRun runEngine(const char* modulePath, std::string_view input, bool ssml, EngineFormat format, bool raw,
                    long failAt = -1);

}  // namespace fuzz

#endif  // NLP_IT_FUZZ_ENGINE_DRIVER_H
