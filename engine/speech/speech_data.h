// The speech stage's data files (engine/speech/data), embedded at build time.
#ifndef NLP_IT_SPEECH_SPEECH_DATA_H
#define NLP_IT_SPEECH_SPEECH_DATA_H

#include <cstddef>
#include <string_view>

namespace speech {

struct DataFile {
    std::string_view name;  // the file name, e.g. "prosody.tsv"
    std::string_view text;
};

extern const DataFile kDataFiles[];
extern const std::size_t kDataFileCount;

// The text of the data file of that name; empty for none.
inline std::string_view dataFile(std::string_view name) {
    for (std::size_t i = 0; i < kDataFileCount; ++i)
        if (kDataFiles[i].name == name) return kDataFiles[i].text;
    return {};
}

}  // namespace speech

#endif  // NLP_IT_SPEECH_SPEECH_DATA_H
