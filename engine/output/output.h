// The output formats: an indented tree, one IPA line per sentence, or one JSON document.
#ifndef NLP_IT_ENGINE_OUTPUT_H
#define NLP_IT_ENGINE_OUTPUT_H

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "nlp_it.h"
#include "tree/host_services.h"

namespace engine {

class Writer {
  public:
    virtual ~Writer() = default;
    virtual void begin(std::string&) {}
    // Appends the sentence below `root` to `out`.
    virtual void sentence(Item* root, std::string& out) = 0;
    virtual void end(std::string&) {}
    // A format that records what made it (the version and the data hash) says so, and is told before begin().
    virtual bool recordsOrigin() const { return false; }
    virtual void setOrigin(std::string_view /*version*/, std::string_view /*data*/) {}
};

// The JSON document's first line, up to its sentences: {"version":"...","data":"...","sentences":[
std::string jsonDocumentHead(std::string_view version, std::string_view data);

// An output format of nlp-it. A new format is a writer and one entry in the table of output.cpp.
struct OutputFormat {
    // Literals, so that the C API hands out their data() as C strings.
    std::string_view name;         // as --format names it
    std::string_view description;  // for --help
    bool wordsOnly;                // only token-to-word runs before the writer gets the sentence
    // Null for a format the front end writes from its IPA line (ids).
    std::unique_ptr<Writer> (*make)(HostServices& host);
};

// Every format, the default first.
std::span<const OutputFormat> outputFormats();
// Null for a name no format has.
const OutputFormat* findOutputFormat(std::string_view name);

std::unique_ptr<Writer> makeTreeWriter();
std::unique_ptr<Writer> makeIpaWriter();
std::unique_ptr<Writer> makeJsonWriter();
// The words to be read aloud, one line per sentence, with the marks of its phrases.
std::unique_ptr<Writer> makeTextWriter();
// word<TAB>transcription for each word in Italian, as the host's lookup gives it.
std::unique_ptr<Writer> makeTranscribeWriter(HostServices& host);

}  // namespace engine

#endif  // NLP_IT_ENGINE_OUTPUT_H
