// The data tables embedded in the engine, one for each row of engine/data_manifest.cmake, in its order.
#ifndef NLP_IT_ENGINE_DATA_FILES_H
#define NLP_IT_ENGINE_DATA_FILES_H

#include <cstddef>
#include <span>
#include <string_view>

namespace engine {

struct DataFile {
    std::string_view path;  // below engine/, e.g. "pronounce/corrections.txt"
    std::string_view text;
};

extern const DataFile kDataFiles[];
extern const std::size_t kDataFileCount;

inline std::span<const DataFile> dataFiles() {
    return {kDataFiles, kDataFileCount};
}

// The text of the embedded file at that path; empty when the manifest has no such row.
inline std::string_view dataFile(std::string_view path) {
    for (const DataFile& f : dataFiles())
        if (f.path == path) return f.text;
    return {};
}

}  // namespace engine

#endif  // NLP_IT_ENGINE_DATA_FILES_H
