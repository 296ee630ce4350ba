// Text written straight into a string's own bytes: the string is grown ahead and cut to what was written
// at the end, every character is a table's eight bytes stored at once, and the room is checked once for a
// run of them. The JSON and tree writers write a document many times the size of their input this way.
#ifndef NLP_IT_ENGINE_OUTPUT_CURSOR_H
#define NLP_IT_ENGINE_OUTPUT_CURSOR_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "safe_text.h"

namespace engine {

// A character's bytes in a quoted text, at most six, and their count: the quote and the backslash after
// a backslash, the characters that never reach an output raw as appendEscape writes them, any other as
// UTF-8.
struct EscapedChar {
    char bytes[7];
    uint8_t size;
};

constexpr EscapedChar escapedChar(char32_t c) {
    EscapedChar e{};
    const auto add = [&e](char b) { e.bytes[e.size++] = b; };
    if (c == '"' || c == '\\') {
        add('\\');
        add(static_cast<char>(c));
    } else if (isUnsafeInOutput(c)) {
        putEscape(c, add);
    } else {
        encodeUtf8(c, add);
    }
    return e;
}

// Every unit below U+0800: tags, names and IPA letters.
inline constexpr uint32_t kEscapedUnits = 0x800;
inline constexpr auto kEscapedUnit = [] {
    std::array<EscapedChar, kEscapedUnits> table{};
    for (uint32_t c = 0; c < kEscapedUnits; ++c) table[c] = escapedChar(c);
    return table;
}();

// Where the next byte goes and how far it may go before the string must grow.
struct CursorPlace {
    char* to;
    const char* limit;
};

// Every step writes at most kCursorStep bytes, so one check of the room covers it.
inline constexpr std::size_t kCursorStep = 64;

// The string grown ahead and the place at the same offset in it. Out of line and apart from the cursor,
// so that the place's fields stay in registers across byte stores, which may alias anything else.
CursorPlace growOutput(std::string& out, char* to);

class OutputCursor {
  public:
    explicit OutputCursor(std::string& out) : out_(out), at_(growOutput(out, out.data() + out.size())) {}
    OutputCursor(const OutputCursor&) = delete;
    OutputCursor& operator=(const OutputCursor&) = delete;
    // Only ever shorter: nothing to fail. What was grown ahead and not written goes.
    ~OutputCursor() { out_.resize(static_cast<std::size_t>(at_.to - out_.data())); }

    template <std::size_t N>
    void put(const char (&text)[N]) {
        static_assert(N - 1 <= kCursorStep);
        room();
        std::memcpy(at_.to, text, N - 1);
        at_.to += N - 1;
    }
    void put(char c) {
        room();
        *at_.to++ = c;
    }
    // Room for kCursorStep bytes, which write() then uses without a check of its own; a text's runs
    // (putUnits, putUtf8) leave room for kCloseBytes after them.
    static constexpr std::size_t kCloseBytes = 4;
    void room() {
        if (at_.to > at_.limit) at_ = growOutput(out_, at_.to);
    }
    template <std::size_t N>
    void write(const char (&text)[N]) {
        std::memcpy(at_.to, text, N - 1);
        at_.to += N - 1;
    }

    // Where the cursor is, as an offset in the string (growing moves the bytes), and the byte before it.
    std::size_t offset() const { return static_cast<std::size_t>(at_.to - out_.data()); }
    char back() const { return at_.to[-1]; }

    // Up to 24 bytes, within the room of the last check.
    void write(const char (&bytes)[24], std::size_t size) {
        std::memcpy(at_.to, bytes, sizeof bytes);
        at_.to += size;
    }

    // Bytes as they are, up to the terminator, and n times a byte.
    void putBytes(const char* text) {
        for (;;) {
            room();
            for (std::size_t k = 0; k < kCursorStep; ++k) {
                if (text[k] == 0) {
                    at_.to += k;
                    return;
                }
                at_.to[k] = text[k];
            }
            at_.to += kCursorStep;
            text += kCursorStep;
        }
    }
    void putBytes(std::string_view text) {
        for (char c : text) put(c);
    }
    void putRepeated(std::size_t n, char c) {
        for (; n > 0; --n) put(c);
    }

    // UTF-16 up to the terminator: with Quoted the quote and the backslash escaped, always the characters
    // that never reach an output raw; a lone surrogate becomes U+FFFD, as toUtf8 has it. Written in runs
    // of kRun characters with one check of the room before each: a run takes at most kRun * 8 bytes,
    // which leaves room for the few bytes that close the text.
    static constexpr int kRun = 7;
    static_assert(kRun * sizeof(EscapedChar) + kCloseBytes <= kCursorStep);
    template <bool Quoted>
    [[gnu::always_inline]] void putUnits(const char16_t* u) {
        for (;;) {
            room();
            for (int k = 0; k < kRun; ++k) {
                const char16_t unit = *u++;
                if (unit == 0) return;
                if (!Quoted && (unit == '"' || unit == '\\')) {
                    *at_.to++ = static_cast<char>(unit);
                    continue;
                }
                if (unit < kEscapedUnits) {
                    store(kEscapedUnit[unit]);
                    continue;
                }
                char32_t c = unit;
                if (unit >= 0xD800 && unit <= 0xDFFF) {
                    if (unit <= 0xDBFF && *u >= 0xDC00 && *u <= 0xDFFF)
                        c = 0x10000 + ((c - 0xD800) << 10) + (*u++ - 0xDC00);
                    else
                        c = 0xFFFD;
                }
                store(escapedChar(c));
            }
        }
    }
    // UTF-8 up to the terminator, in the same runs: its ASCII escaped by `table`, its other bytes as
    // they are.
    [[gnu::always_inline]] void putUtf8(const char* text, const std::array<EscapedChar, 256>& table) {
        for (;;) {
            room();
            for (int k = 0; k < kRun; ++k) {
                const auto b = static_cast<unsigned char>(*text++);
                if (b == 0) return;
                store(table[b]);
            }
        }
    }

  private:
    void store(const EscapedChar& e) {
        std::memcpy(at_.to, &e, sizeof e);
        at_.to += e.size;
    }

    std::string& out_;
    CursorPlace at_;
};

}  // namespace engine

#endif  // NLP_IT_ENGINE_OUTPUT_CURSOR_H
