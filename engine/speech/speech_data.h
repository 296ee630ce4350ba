// The speech stage's data files (engine/speech/data), embedded at build time.
#ifndef NLP_IT_SPEECH_SPEECH_DATA_H
#define NLP_IT_SPEECH_SPEECH_DATA_H

#include <cstddef>
#include <string_view>

#include "data_files.h"

namespace speech {

// The text of the data file of that name in speech/data/; empty for none.
inline std::string_view dataFile(std::string_view name) {
    for (const engine::DataFile& f : engine::dataFiles())
        if (f.path.starts_with("speech/data/") && f.path.substr(12) == name) return f.text;
    return {};
}

}  // namespace speech

#endif  // NLP_IT_SPEECH_SPEECH_DATA_H
