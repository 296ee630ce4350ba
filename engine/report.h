// Messages on standard error: warnings always, notes only with -v.
#ifndef NLP_IT_ENGINE_REPORT_H
#define NLP_IT_ENGINE_REPORT_H

#include <cstdio>
#include <string>

namespace engine {

class Reporter {
  public:
    explicit Reporter(bool verbose, std::FILE* stream = stderr) : verbose_(verbose), stream_(stream) {}
    bool verbose() const { return verbose_; }
    void warn(const std::string& message) const {
        std::fprintf(stream_, "nlp-it: warning: %s\n", message.c_str());
    }
    void note(const std::string& message) const {
        if (verbose_) std::fprintf(stream_, "nlp-it: %s\n", message.c_str());
    }

  private:
    bool verbose_;
    std::FILE* stream_;
};

}  // namespace engine

#endif  // NLP_IT_ENGINE_REPORT_H
