// Messages on standard error: warnings always, notes only with -v. They quote the input, so its control
// characters and line separators are shown escaped: a message is one line.
#ifndef NLP_IT_ENGINE_REPORT_H
#define NLP_IT_ENGINE_REPORT_H

#include <cstdio>
#include <string>

#include "safe_text.h"

namespace engine {

class Reporter {
  public:
    explicit Reporter(bool verbose, std::FILE* stream = stderr) : verbose_(verbose), stream_(stream) {}
    bool verbose() const { return verbose_; }
    void warn(const std::string& message) const {
        std::fprintf(stream_, "nlp-it: warning: %s\n", escapeUnsafe(message).c_str());
    }
    void note(const std::string& message) const {
        if (verbose_) std::fprintf(stream_, "nlp-it: %s\n", escapeUnsafe(message).c_str());
    }

  private:
    bool verbose_;
    std::FILE* stream_;
};

}  // namespace engine

#endif  // NLP_IT_ENGINE_REPORT_H
