# cmake -DROOT=<engine dir> "-DFILES=a/x.tsv;b/y.txt" -DOUTPUT=<source> -P embed_data.cmake
# Writes each data file's bytes as a C++ array under its path, so that nothing is read at run time.
set(arrays "")
set(entries "")
set(index 0)
foreach(file IN LISTS FILES)
    file(READ "${ROOT}/${file}" hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    # One extra zero byte keeps the array non-empty for an empty file.
    string(APPEND arrays "const unsigned char kData${index}[] = {${bytes}0x00};\n")
    string(APPEND entries "    {\"${file}\", {reinterpret_cast<const char*>(kData${index}), ${size}}},\n")
    math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from the files of engine/data_manifest.cmake; do not edit.
#include \"data_files.h\"

namespace engine {
namespace {
${arrays}}  // namespace

const DataFile kDataFiles[] = {
${entries}};
const std::size_t kDataFileCount = ${index};
}  // namespace engine
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
