// nlp-it --wav: the text spoken through the front end into a WAV file or standard output.
#ifndef NLP_IT_ENGINE_COMMAND_SPEAK_COMMAND_H
#define NLP_IT_ENGINE_COMMAND_SPEAK_COMMAND_H

#include "input_reader.h"
#include "nlp_it/frontend.h"

namespace engine {

struct Options;

// Throws EngineError: kExitUsage when there is no synthesizer or no such voice.
void runSpeech(nlp_it_frontend* frontend, const Options& options, InputReader& input);

}  // namespace engine

#endif  // NLP_IT_ENGINE_COMMAND_SPEAK_COMMAND_H
