// Exit codes of nlp-it and the error that carries one up to main.
#ifndef NLP_IT_ENGINE_ERRORS_H
#define NLP_IT_ENGINE_ERRORS_H

#include <stdexcept>
#include <string>

namespace engine {

enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 1,   // bad command line
    kExitInput = 2,   // unreadable or malformed input, SSML or lexicon
    kExitModule = 3,  // the module cannot be loaded or gives no usable processor
    kExitFailure = 4  // out of memory in the host library, or output cannot be written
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
