# cmake -DINPUT=<text file> -DOUTPUT=<source> -DSYMBOL=<name> -P embed_text.cmake
# Writes the text file's bytes as a C++ array, so the library needs no data file at run time.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
math(EXPR size "${hex_length} / 2")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp" "// Generated from ${name}; do not edit.
#include <cstddef>

namespace engine::output_data {
// One extra zero byte keeps the array non-empty for an empty file.
extern const unsigned char ${SYMBOL}Text[] = {${bytes}0x00};
extern const std::size_t ${SYMBOL}Size = ${size};
}  // namespace engine::output_data
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
