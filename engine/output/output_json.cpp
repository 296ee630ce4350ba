// The whole tree, every item with every feature in the order it was set, as one JSON document:
// {"version": "...", "data": "...", "sentences": [ {"features": {...}, "daughters": [...]}, ... ]}. Written
// as it is walked, so that a sentence costs no more memory than its text.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "output.h"
#include "safe_text.h"
#include "utf8.h"
#include "utils_host.h"

namespace engine {

namespace {

// Printable ASCII but the quote and the backslash: written as it is.
constexpr auto kPlain = [] {
    std::array<bool, 128> plain{};
    for (char32_t c = 0x20; c < 0x7F; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

// A character's bytes in a JSON string, escaped or as UTF-8, at most six, and their count.
struct JsonBytes {
    char bytes[7];
    uint8_t size;
};

constexpr JsonBytes jsonBytes(char32_t c) {
    constexpr char kHex[] = "0123456789abcdef";
    JsonBytes e{};
    const auto add = [&e](char b) { e.bytes[e.size++] = b; };
    if (c < 0x80 && kPlain[c]) {
        add(static_cast<char>(c));
    } else if (c == '"' || c == '\\') {
        add('\\');
        add(static_cast<char>(c));
    } else if (isUnsafeInOutput(c)) {
        // Beyond what JSON requires (C0): DEL, C1 and the separators too, which break lines elsewhere.
        add('\\');
        if (c == '\n' || c == '\r' || c == '\t') {
            add(c == '\n' ? 'n' : c == '\r' ? 'r' : 't');
        } else {
            add('u');
            for (int shift = 12; shift >= 0; shift -= 4) add(kHex[(c >> shift) & 15]);
        }
    } else if (c < 0x800) {
        add(static_cast<char>(0xC0 | (c >> 6)));
        add(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        add(static_cast<char>(0xE0 | (c >> 12)));
        add(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        add(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        add(static_cast<char>(0xF0 | (c >> 18)));
        add(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        add(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        add(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return e;
}

// Every unit below U+0800 (tags, names and IPA letters), and every byte of a UTF-8 feature name, whose
// bytes from 0x80 on are copied as they are.
constexpr uint32_t kTableUnits = 0x800;
constexpr auto kUnitBytes = [] {
    std::array<JsonBytes, kTableUnits> table{};
    for (uint32_t c = 0; c < kTableUnits; ++c) table[c] = jsonBytes(c);
    return table;
}();
constexpr auto kNameBytes = [] {
    std::array<JsonBytes, 256> table{};
    for (uint32_t b = 0; b < 256; ++b)
        table[b] = b < 0x80 ? jsonBytes(b) : JsonBytes{{static_cast<char>(b)}, 1};
    return table;
}();

// Where the next byte goes and how far it may go before the string must grow.
struct Cursor {
    char* to;
    const char* limit;
};

// Every step writes at most kStep bytes, so one check of the room covers it.
constexpr std::size_t kStep = 64;

// The string grown ahead and the cursor at the same place in it. Out of line and apart from the cursor,
// so that the cursor's fields stay in registers across byte stores, which may alias anything else.
[[gnu::noinline]] Cursor grow(std::string& out, char* to) {
    const auto used = static_cast<std::size_t>(to - out.data());
    out.resize(used + 4096);
    return Cursor{out.data() + used, out.data() + out.size() - kStep};
}

// One sentence written straight into the string's own bytes: the string is grown ahead and cut to what
// was written at the end, and every character is a table's eight bytes stored at once. Through a pointer
// read back from the string on every step this cost --format json 1,910 M of its 3,775 M instructions
// over the whole of fortunes-it; this form 1,133 M.
class JsonSentence {
  public:
    explicit JsonSentence(std::string& out) : out_(out), at_(grow(out, out.data() + out.size())) {}
    JsonSentence(const JsonSentence&) = delete;
    JsonSentence& operator=(const JsonSentence&) = delete;
    // Only ever shorter: nothing to fail. What was grown ahead and not written goes.
    ~JsonSentence() { out_.resize(static_cast<std::size_t>(at_.to - out_.data())); }

    template <std::size_t N>
    void put(const char (&text)[N]) {
        static_assert(N - 1 <= kStep);
        room();
        std::memcpy(at_.to, text, N - 1);
        at_.to += N - 1;
    }

    // Inlined into the walk, so that the cursor is the walk's own and stays in registers.
    [[gnu::always_inline]] void features(Item* item) {
        put("{\"features\":{");
        const int n = item_feat_count(item);
        for (int i = 0; i < n; ++i) {
            room();
            if (i) *at_.to++ = ',';
            *at_.to++ = '"';
            name(item_feat_name_at(item, i));
            std::memcpy(at_.to, "\":\"", 3);
            at_.to += 3;
            value(item_feat_value_at(item, i));
            *at_.to++ = '"';
        }
        put("},\"daughters\":[");
    }

  private:
    void room() {
        if (at_.to > at_.limit) at_ = grow(out_, at_.to);
    }
    void store(const JsonBytes& e) {
        std::memcpy(at_.to, &e, sizeof e);
        at_.to += e.size;
    }

    // A text is written in runs of kRun characters with one check of the room before each: a run's
    // stores take at most kRun * 8 bytes, which leaves room for the few bytes that close the text.
    static constexpr int kRun = 7;
    static_assert(kRun * sizeof(JsonBytes) + 4 <= kStep);

    // Feature names are the library's narrow names, UTF-8: only their ASCII bytes can need an escape.
    [[gnu::always_inline]] void name(const char* text) {
        if (text == nullptr) return;
        for (;;) {
            room();
            for (int k = 0; k < kRun; ++k) {
                const auto b = static_cast<unsigned char>(*text++);
                if (b == 0) return;
                store(kNameBytes[b]);
            }
        }
    }

    // A lone surrogate becomes U+FFFD, as toUtf8 has it.
    [[gnu::always_inline]] void value(const char16_t* u) {
        if (u == nullptr) return;
        for (;;) {
            room();
            for (int k = 0; k < kRun; ++k) {
                const char16_t unit = *u++;
                if (unit == 0) return;
                if (unit < kTableUnits) {
                    store(kUnitBytes[unit]);
                    continue;
                }
                char32_t c = unit;
                if (unit >= 0xD800 && unit <= 0xDFFF) {
                    if (unit <= 0xDBFF && *u >= 0xDC00 && *u <= 0xDFFF)
                        c = 0x10000 + ((c - 0xD800) << 10) + (*u++ - 0xDC00);
                    else
                        c = 0xFFFD;
                }
                store(jsonBytes(c));
            }
        }
    }

    std::string& out_;
    Cursor at_;
};

void appendJsonString(std::string& out, std::u16string_view value) {
    out += '"';
    for (std::size_t i = 0; i < value.size();) {
        const JsonBytes e = jsonBytes(nextCodePoint(value, i));
        out.append(e.bytes, e.size);
    }
    out += '"';
}

}  // namespace

std::string jsonDocumentHead(std::string_view version, std::string_view data) {
    std::string head = "{\"version\":";
    appendJsonString(head, std::u16string(version.begin(), version.end()));
    head += ",\"data\":";
    appendJsonString(head, std::u16string(data.begin(), data.end()));
    head += ",\"sentences\":[";
    return head;
}

namespace {

class JsonWriter : public Writer {
  public:
    void begin(std::string& out) override { out += jsonDocumentHead(version_, data_); }
    bool recordsOrigin() const override { return true; }
    void setOrigin(std::string_view version, std::string_view data) override {
        version_ = version;
        data_ = data;
    }

    // The walk of walkTree, with the comma before every item but a first daughter told by how the walk
    // came to it rather than by asking for its previous sister.
    void sentence(Item* root, std::string& string) override {
        JsonSentence out(string);
        if (count_++)
            out.put(",\n");
        else
            out.put("\n");
        out.features(root);
        Item* node = item_daughter(root);
        bool first = true;
        while (node) {
            if (!first) out.put(",");
            out.features(node);
            if (Item* daughter = item_daughter(node)) {
                node = daughter;
                first = true;
                continue;
            }
            for (;;) {
                out.put("]}");
                if (Item* next = item_next(node)) {
                    node = next;
                    first = false;
                    break;
                }
                node = item_parent(node);
                if (node == nullptr || node == root) {
                    node = nullptr;
                    break;
                }
            }
        }
        out.put("]}");
    }

    void end(std::string& out) override { out += "\n]}\n"; }

  private:
    int count_ = 0;
    std::string version_, data_;
};

}  // namespace

std::unique_ptr<Writer> makeJsonWriter() {
    return std::make_unique<JsonWriter>();
}

}  // namespace engine
