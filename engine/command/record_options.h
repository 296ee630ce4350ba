// The options of nlp-it for corpora: record mode, identifiers, separators, threads, version.
#ifndef NLP_IT_ENGINE_COMMAND_RECORD_OPTIONS_H
#define NLP_IT_ENGINE_COMMAND_RECORD_OPTIONS_H

#include <cstddef>
#include <string>

namespace CLI {
class App;
}

namespace engine {

struct RecordOptions {
    bool lines = false;  // every input line one record, one output line
    bool id = false;     // each line "id<SEP>text"; the id is printed before the result
    std::string idSeparator = "\t";
    int jobs = 1;                    // worker threads; 0: all cores
    std::size_t jobBytes = 4 << 20;  // plain text with --jobs: a longer paragraph runs between the jobs
    std::string phoneSeparator;
    std::string syllableSeparator = ".";
    std::string wordSeparator = " ";
    bool noStress = false;
    bool noPauses = false;
    bool preservePunctuation = false;
    bool skipBad = false;  // a line of malformed UTF-8 gives an empty result and a warning
    bool version = false;
};

void addRecordOptions(CLI::App& app, RecordOptions& options);

}  // namespace engine

#endif  // NLP_IT_ENGINE_COMMAND_RECORD_OPTIONS_H
