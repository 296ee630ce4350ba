# cmake "-DINPUTS=a.tsv;b.tsv" -DOUTPUT=<source> -P embed_tables.cmake
# Writes each table's bytes as a C++ array with its file name, so nlp-it needs no data file at run time.
set(arrays "")
set(entries "")
set(index 0)
foreach(input IN LISTS INPUTS)
    file(READ "${input}" hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    get_filename_component(name "${input}" NAME_WE)
    string(APPEND arrays "const unsigned char kTable${index}[] = {${bytes}0x00};\n")
    string(APPEND entries "    {\"${name}\", reinterpret_cast<const char*>(kTable${index}), ${size}},\n")
    math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from engine/normalize/data/*.tsv; do not edit.
#include \"tables.h\"

namespace engine::normalize {
namespace {
${arrays}}  // namespace

const EmbeddedTable kEmbeddedTables[] = {
${entries}};
const std::size_t kEmbeddedTableCount = ${index};
}  // namespace engine::normalize
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
