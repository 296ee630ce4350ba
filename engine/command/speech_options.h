// The options of nlp-it for speech: a wave file through Festival's Italian voices.
#ifndef NLP_IT_ENGINE_COMMAND_SPEECH_OPTIONS_H
#define NLP_IT_ENGINE_COMMAND_SPEECH_OPTIONS_H

#include <string>

namespace CLI {
class App;
}

namespace engine {

struct SpeechOptions {
    std::string wav;  // the file to write; "-" for standard output; empty: no speech
    std::string voice = "pc";
    double rate = 1;
    double pitch = 1;
};

void addSpeechOptions(CLI::App& app, SpeechOptions& options);

}  // namespace engine

#endif  // NLP_IT_ENGINE_COMMAND_SPEECH_OPTIONS_H
