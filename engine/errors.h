// Exit codes of nlp-it (the C API's statuses) and the error that carries one up to main.
#ifndef NLP_IT_ENGINE_ERRORS_H
#define NLP_IT_ENGINE_ERRORS_H

#include <stdexcept>
#include <string>

#include "nlp_it/frontend.h"

namespace engine {

enum ExitCode : int {
    kExitOk = NLP_IT_OK,
    kExitUsage = NLP_IT_ERROR_ARGUMENT,  // bad command line
    kExitInput = NLP_IT_ERROR_INPUT,     // unreadable or malformed input, SSML or lexicon
    kExitModule = NLP_IT_ERROR_MODULE,   // the module cannot be loaded or gives no usable processor
    kExitFailure = NLP_IT_ERROR_FAILURE  // out of memory in the host library, or output cannot be written
};

class EngineError : public std::runtime_error {
  public:
    EngineError(ExitCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
    ExitCode code() const { return code_; }

  private:
    ExitCode code_;
};

}  // namespace engine

#endif  // NLP_IT_ENGINE_ERRORS_H
