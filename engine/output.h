// The output formats: an indented tree, one IPA line per sentence, or one JSON document.
#ifndef NLP_IT_ENGINE_OUTPUT_H
#define NLP_IT_ENGINE_OUTPUT_H

#include <memory>
#include <string>

#include "host_services.h"
#include "nlp_it.h"

namespace engine {

class Writer {
  public:
    virtual ~Writer() = default;
    virtual void begin(std::string&) {}
    // Appends the sentence below `root` to `out`.
    virtual void sentence(Item* root, std::string& out) = 0;
    virtual void end(std::string&) {}
};

std::unique_ptr<Writer> makeTreeWriter();
std::unique_ptr<Writer> makeIpaWriter();
std::unique_ptr<Writer> makeJsonWriter();
// word<TAB>transcription for each word in Italian, as the host's lookup gives it.
std::unique_ptr<Writer> makeTranscribeWriter(HostServices& host);

}  // namespace engine

#endif  // NLP_IT_ENGINE_OUTPUT_H
