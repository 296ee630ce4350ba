// nlp-it on the front end's C API: opens a front end from the command line's options and runs the input
// through it, as a stream (text or SSML) or as line records.
#ifndef NLP_IT_ENGINE_COMMAND_RUN_H
#define NLP_IT_ENGINE_COMMAND_RUN_H

#include "cli.h"

namespace engine {

// The exit code; throws EngineError for the failures that carry one.
int runCommandLine(const Options& options);

}  // namespace engine

#endif  // NLP_IT_ENGINE_COMMAND_RUN_H
