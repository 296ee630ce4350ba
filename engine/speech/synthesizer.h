// The synthesizer plugin as the front end sees it: loaded once per process on first use, then shared by
// every thread (the plugin serialises the calls: Festival's state is the process's).
#ifndef NLP_IT_SPEECH_SYNTHESIZER_H
#define NLP_IT_SPEECH_SYNTHESIZER_H

#include <cstdint>
#include <string>
#include <vector>

#include "speech_plan.h"

namespace speech {

class Synthesizer {
  public:
    // The plugin at `path`, loaded on the first call. Throws engine::EngineError with kExitUsage when it
    // cannot be loaded (this build has none, or its file is missing): speech is then not to be had.
    static Synthesizer& at(const std::string& path);

    // The names of the voices installed, separated by spaces.
    std::string voices() const;
    // Appends the segments' samples; sets the rate. Throws engine::EngineError: kExitUsage for a voice
    // that is not installed, kExitFailure when the synthesizer fails or memory runs out.
    void speak(const std::string& voice, const std::vector<Segment>& segments, std::vector<int16_t>& samples,
               int& rate) const;

  private:
    explicit Synthesizer(const void* api) : api_(api) {}
    void speakPiece(const std::string& voice, const std::vector<Segment>& segments,
                    std::vector<int16_t>& samples, int& rate) const;
    const void* api_;
};

}  // namespace speech

#endif  // NLP_IT_SPEECH_SYNTHESIZER_H
