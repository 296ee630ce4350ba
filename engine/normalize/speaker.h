// Every number word of the normalizer comes from here: the module's converters through its registry.
#ifndef NLP_IT_ENGINE_NORMALIZE_SPEAKER_H
#define NLP_IT_ENGINE_NORMALIZE_SPEAKER_H

#include <string>

#include "utils_host.h"

namespace engine::normalize {

class Speaker {
  public:
    explicit Speaker(HConverter* converter);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    bool available() const { return converter_ != nullptr; }
    // The words of converter `name` ("xn", "xord", "xnd", "xmonth") on `input`, or of say-as `kind`;
    // UTF-8. False when the converter fails or gives nothing.
    bool run(const char* name, const std::string& input, std::string& words);
    bool sayAs(const char* kind, const std::string& input, std::string& words);

    // The last call that failed since clear(): "converter on input (code)".
    const std::string& failure() const { return failure_; }
    void clear() { failure_.clear(); }

  private:
    bool finish(int rc, const char* what, const std::string& input, std::string& words);

    HConverter* converter_;
    CStr* out_;
    std::string failure_;
};

}  // namespace engine::normalize

#endif  // NLP_IT_ENGINE_NORMALIZE_SPEAKER_H
