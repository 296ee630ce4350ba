// UTF-8 in, UTF-16 for the module; UTF-16 back to UTF-8 for printing.
#ifndef NLP_IT_ENGINE_UTF8_H
#define NLP_IT_ENGINE_UTF8_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Utf8Error {
    std::size_t offset;  // byte offset of the first byte of the bad sequence
    std::string reason;
};

// Strict decoding: overlong forms, surrogates, values above U+10FFFF and cut sequences are errors.
// Returns the error, or nullopt with `out` holding the text.
std::optional<Utf8Error> decodeUtf8(std::string_view in, std::u16string& out);

// Lone surrogates become U+FFFD.
std::string toUtf8(std::u16string_view in);
void appendUtf8(std::string& out, std::u16string_view in);
void appendUtf8(std::string& out, char32_t cp);

}  // namespace engine

#endif  // NLP_IT_ENGINE_UTF8_H
