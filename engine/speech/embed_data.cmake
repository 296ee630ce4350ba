# cmake "-DINPUTS=a.tsv;b.txt" -DOUTPUT=<source> -P embed_data.cmake
# Writes each data file's bytes as a C++ array under its file name, so nothing is read at run time.
set(arrays "")
set(entries "")
set(index 0)
foreach(input IN LISTS INPUTS)
    file(READ "${input}" hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    get_filename_component(name "${input}" NAME)
    string(APPEND arrays "const unsigned char kData${index}[] = {${bytes}0x00};\n")
    string(APPEND entries "    {\"${name}\", {reinterpret_cast<const char*>(kData${index}), ${size}}},\n")
    math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from engine/speech/data; do not edit.
#include \"speech_data.h\"

namespace speech {
namespace {
${arrays}}  // namespace

const DataFile kDataFiles[] = {
${entries}};
const std::size_t kDataFileCount = ${index};
}  // namespace speech
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
