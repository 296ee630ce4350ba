// The one UTF-8 codec of nlp-it, its tests, the fuzz targets and the benchmarks: UTF-8 in, UTF-16 for the
// module; UTF-16 back to UTF-8 for printing. Header-only so that every one of them can include it without
// linking the engine (outside engine/ it is included as "engine/utf8.h").
#ifndef NLP_IT_ENGINE_UTF8_H
#define NLP_IT_ENGINE_UTF8_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Utf8Error {
    std::size_t offset;  // byte offset of the first byte of the bad sequence
    std::string reason;
};

// What a malformed UTF-8 message adds when `bytes`, malformed at `errorAt`, look like Windows-1252 (or
// Latin-1) instead: every byte is a Windows-1252 character (it leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D
// undefined), none of the bytes above 0x7F forms a UTF-8 sequence, as they do in UTF-8 text with one bad
// byte, and the bad byte is no UTF-8 sequence cut short (a lead byte and some of its continuation bytes).
inline std::string windows1252Hint(std::string_view bytes, std::size_t errorAt) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    if (errorAt + 1 < bytes.size() && s[errorAt] >= 0xC2 && (s[errorAt + 1] & 0xC0) == 0x80) return {};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = s[i];
        if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) return {};
        const std::size_t extra = c >= 0xC2 && c <= 0xDF   ? 1
                                  : c >= 0xE0 && c <= 0xEF ? 2
                                  : c >= 0xF0 && c <= 0xF4 ? 3
                                                           : 0;
        if (extra == 0) continue;
        bool sequence = i + extra < bytes.size();
        for (std::size_t k = 1; sequence && k <= extra; ++k) sequence = (s[i + k] & 0xC0) == 0x80;
        if (sequence) return {};
    }
    return "; the bytes read as Windows-1252: give --encoding cp1252 (or latin1)";
}

// Strict decoding: overlong forms, surrogates, values above U+10FFFF and cut sequences are errors.
// Decodes into `*d`, which has room for in.size() units (no sequence gives more units than it has bytes);
// `*d` ends past the last unit written, also on an error.
inline std::optional<Utf8Error> decodeUtf8Into(std::string_view in, char16_t*& d) {
    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    const std::size_t n = in.size();
    std::size_t i = 0;
    while (i < n) {
        // Sixteen ASCII bytes at a time, widened in place (the compiler vectorizes the copy): Italian text is
        // mostly ASCII (fortunes-it all but 48 of its 1.6 M bytes).
        while (i + 16 <= n) {
            std::uint64_t half[2];
            std::memcpy(half, s + i, 16);
            if ((half[0] | half[1]) & 0x8080808080808080u) break;
            for (int k = 0; k < 16; ++k) d[k] = s[i + k];
            d += 16;
            i += 16;
        }
        if (i == n) break;
        const unsigned char b = s[i];
        if (b < 0x80) {
            *d++ = b;
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        char32_t min;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1, cp = b & 0x1F, min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2, cp = b & 0x0F, min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3, cp = b & 0x07, min = 0x10000;
        } else if (b >= 0x80 && b <= 0xBF) {
            return Utf8Error{i, "unexpected continuation byte"};
        } else {
            return Utf8Error{i, "invalid lead byte"};
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n) return Utf8Error{i, "sequence cut short by the end of the input"};
            const unsigned char c = s[i + k];
            if ((c & 0xC0) != 0x80) return Utf8Error{i, "missing continuation byte"};
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < min) return Utf8Error{i, "overlong encoding"};
        if (cp >= 0xD800 && cp <= 0xDFFF) return Utf8Error{i, "encoded surrogate"};
        if (cp > 0x10FFFF) return Utf8Error{i, "code point above U+10FFFF"};
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *d++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *d++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *d++ = static_cast<char16_t>(cp);
        }
        i += extra + 1;
    }
    return std::nullopt;
}

// Returns the error, or nullopt with `out` holding the text (on an error, what came before it). The units
// go into the string's own buffer, sized once and cut to length after: appending each run of ASCII made a
// temporary string of it (nlp-it over fortunes-it: 1912.4 M to 1907.4 M instructions).
inline std::optional<Utf8Error> decodeUtf8(std::string_view in, std::u16string& out) {
    out.resize(in.size());
    char16_t* d = out.data();
    const std::optional<Utf8Error> error = decodeUtf8Into(in, d);
    out.resize(static_cast<std::size_t>(d - out.data()));
    return error;
}

// The code point that starts at text[i], advancing i past it; a lone surrogate becomes U+FFFD.
inline char32_t nextCodePoint(std::u16string_view text, std::size_t& i) {
    char32_t u = text[i++];
    if (u < 0xD800 || u > 0xDFFF) return u;
    if (u <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        return 0x10000 + ((u - 0xD800) << 10) + (text[i++] - 0xDC00);
    return 0xFFFD;
}

// One code point as UTF-8 bytes, each handed to put(char).
template <class Put>
constexpr void encodeUtf8(char32_t cp, Put&& put) {
    if (cp < 0x80) {
        put(static_cast<char>(cp));
    } else if (cp < 0x800) {
        put(static_cast<char>(0xC0 | (cp >> 6)));
        put(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        put(static_cast<char>(0xE0 | (cp >> 12)));
        put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        put(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        put(static_cast<char>(0xF0 | (cp >> 18)));
        put(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        put(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

inline void appendUtf8(std::string& out, char32_t cp) {
    encodeUtf8(cp, [&](char c) { out.push_back(c); });
}

// Lone surrogates become U+FFFD.
inline void appendUtf8(std::string& out, std::u16string_view in) {
    for (std::size_t i = 0; i < in.size();) appendUtf8(out, nextCodePoint(in, i));
}

inline std::string toUtf8(std::u16string_view in) {
    std::string out;
    out.reserve(in.size() + in.size() / 2);
    appendUtf8(out, in);
    return out;
}

}  // namespace engine

#endif  // NLP_IT_ENGINE_UTF8_H
