/*
 * Converts between UTF-8 bytes and UTF-16 strings, strict in one direction and lenient in the
 * other. Decoding stops at the first malformed sequence and reports where it starts; encoding has
 * no error result and writes U+FFFD for a lone surrogate. toUtf8 goes through the string overload
 * of appendUtf8, which joins surrogate pairs and hands each code point above ASCII to the code
 * point overload. No state is kept between calls.
 */
#include "utf8.h"

namespace engine {

std::optional<Utf8Error> decodeUtf8(std::string_view in, std::u16string& out) {
    // After an error out still holds whatever was decoded before the bad sequence, so its content
    // counts only when nullopt comes back.
    out.clear();
    out.reserve(in.size());
    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    const std::size_t n = in.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            out.push_back(static_cast<char16_t>(b));
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        char32_t min;
        // C0 and C1 could only begin overlong forms, so they end up as invalid lead bytes, like F5
        // to FF. min is the smallest value that needs the length: E0 80 80 yields 0, below 0x800,
        // and is refused as overlong.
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
            // U+1F600 leaves 0xF600 here: its upper bits 0x3D give D83D, its low ten bits 0x200
            // give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += extra + 1;
    }
    return std::nullopt;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void appendUtf8(std::string& out, std::u16string_view in) {
    for (std::size_t i = 0; i < in.size(); ++i) {
        char32_t u = in[i];
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        // The bound on i + 1 sends a high surrogate at the very end to the replacement branch
        // instead of reading past the view.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = 0xFFFD;
        }
        appendUtf8(out, u);
    }
}

std::string toUtf8(std::u16string_view in) {
    std::string out;
    out.reserve(in.size() + in.size() / 2);
    appendUtf8(out, in);
    return out;
}

}  // namespace engine
