// Characters that never reach an output raw: the C0 and C1 controls, DEL and the line and paragraph
// separators. In a line-based output a raw one would start a new line or hide text on a terminal; the
// tree, JSON and messages show them escaped, the IPA line drops them.
#ifndef NLP_IT_ENGINE_SAFE_TEXT_H
#define NLP_IT_ENGINE_SAFE_TEXT_H

#include <string>
#include <string_view>

#include "utf8.h"

namespace engine {

constexpr bool isUnsafeInOutput(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// \n, \r and \t, else \uXXXX (the JSON form, read the same way in the tree and in messages), each byte
// handed to put(char).
template <class Put>
constexpr void putEscape(char32_t c, Put&& put) {
    constexpr char kHex[] = "0123456789abcdef";
    put('\\');
    if (c == '\n' || c == '\r' || c == '\t') {
        put(c == '\n' ? 'n' : c == '\r' ? 'r' : 't');
        return;
    }
    put('u');
    for (int shift = 12; shift >= 0; shift -= 4) put(kHex[(c >> shift) & 15]);
}

inline void appendEscape(std::string& out, char32_t c) {
    putEscape(c, [&out](char b) { out += b; });
}

// UTF-16 as UTF-8 with the unsafe characters escaped.
inline void appendEscaped(std::string& out, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        if (isUnsafeInOutput(c))
            appendEscape(out, c);
        else
            appendUtf8(out, c);
    }
}

// The same for text already in UTF-8 (messages): the unsafe characters are one byte (C0, DEL) or the
// two- and three-byte forms of C1 and of U+2028, U+2029.
inline std::string escapeUnsafe(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const auto next = [&](std::size_t k) {
            return i + k < utf8.size() ? static_cast<unsigned char>(utf8[i + k]) : 0;
        };
        if (b < 0x20 || b == 0x7F) {
            appendEscape(out, b);
        } else if (b == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) {
            appendEscape(out, next(1));
            ++i;
        } else if (b == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9)) {
            appendEscape(out, next(2) == 0xA8 ? 0x2028 : 0x2029);
            i += 2;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

}  // namespace engine

#endif  // NLP_IT_ENGINE_SAFE_TEXT_H
