# cmake -DINPUT=<text file> -DOUTPUT=<source> [-DSYMBOL=<name> -DHEADER=<header>] -P embed_text.cmake
# Writes the text file's bytes as a C++ array, so the binary needs no data file at run time.
if(NOT SYMBOL)
    set(SYMBOL kStressExceptions)
    set(HEADER stress_exceptions_data.h)
endif()
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    "
       bytes "${bytes}")
math(EXPR size "${hex_length} / 2")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp" "// Generated from ${name}; do not edit.
#include \"${HEADER}\"

namespace pronounce::detail {
// One extra zero byte keeps the array non-empty for an empty file.
extern const unsigned char ${SYMBOL}Text[] = {
    ${bytes}0x00};
extern const std::size_t ${SYMBOL}Size = ${size};
}  // namespace pronounce::detail
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
