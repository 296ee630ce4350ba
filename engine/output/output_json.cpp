// The whole tree, every item with every feature in the order it was set, as one JSON document:
// {"version": "...", "data": "...", "sentences": [ {"features": {...}, "daughters": [...]}, ... ]}. Written
// as it is walked, so that a sentence costs no more memory than its text.
#include <algorithm>
#include <array>

#include "output.h"
#include "safe_text.h"
#include "tree/tree_walk.h"
#include "utf8.h"

namespace engine {

namespace {

void appendJsonChar(std::string& out, char32_t c) {
    if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
    } else if (isUnsafeInOutput(c)) {
        // Beyond what JSON requires (C0): DEL, C1 and the separators too, which break lines elsewhere.
        appendEscape(out, c);
    } else {
        appendUtf8(out, c);
    }
}

// Printable ASCII but the quote and the backslash: written as it is.
constexpr auto kPlain = [] {
    std::array<bool, 128> plain{};
    for (char32_t c = 0x20; c < 0x7F; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();
bool plainAscii(char32_t c) {
    return c < 128 && kPlain[c];
}

// The document written straight into the string's own bytes: the string is grown ahead by 4 KB and cut
// to what was written at the end, so that a run of plain ASCII is copied in a tight loop. Appending a
// character at a time cost the pipeline with --format json 86 M of its 724 M instructions over 200 KB of
// fortunes-it.
class JsonOut {
  public:
    explicit JsonOut(std::string& out) : out_(out), used_(out.size()) {}
    JsonOut(const JsonOut&) = delete;
    JsonOut& operator=(const JsonOut&) = delete;
    // Only ever shorter: nothing to fail. What was grown ahead and not written goes.
    ~JsonOut() { out_.resize(used_); }

    // Room for `n` more bytes; those written are kept by done().
    char* room(std::size_t n) {
        if (out_.size() - used_ < n) out_.resize(used_ + std::max<std::size_t>(n, 4096));
        return out_.data() + used_;
    }
    void done(const char* end) { used_ = static_cast<std::size_t>(end - out_.data()); }
    void put(std::string_view text) {
        char* to = room(text.size());
        std::copy(text.begin(), text.end(), to);
        done(to + text.size());
    }
    void put(char c) {
        char* to = room(1);
        *to = c;
        done(to + 1);
    }
    // What is rare goes through the string's own appends.
    template <class Append>
    void append(Append&& append) {
        out_.resize(used_);
        append(out_);
        used_ = out_.size();
    }

  private:
    std::string& out_;
    std::size_t used_;
};

void putJsonString(JsonOut& out, std::u16string_view value) {
    char* to = out.room(value.size() + 2);
    *to++ = '"';
    std::size_t i = 0;
    while (i < value.size() && plainAscii(value[i])) *to++ = static_cast<char>(value[i++]);
    out.done(to);
    if (i < value.size())
        out.append([&](std::string& s) {
            while (i < value.size()) appendJsonChar(s, nextCodePoint(value, i));
        });
    out.put('"');
}

void appendJsonString(std::string& out, std::u16string_view value) {
    JsonOut json(out);
    putJsonString(json, value);
}

// Feature names are the library's narrow names, UTF-8: only their ASCII bytes can need an escape.
void putJsonString(JsonOut& out, const char* name) {
    const std::string_view text(name);
    char* to = out.room(text.size() + 2);
    *to++ = '"';
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80 && !plainAscii(b)) break;
        *to++ = text[i];
    }
    out.done(to);
    if (i < text.size())
        out.append([&](std::string& s) {
            for (; i < text.size(); ++i) {
                const auto b = static_cast<unsigned char>(text[i]);
                if (b < 0x80)
                    appendJsonChar(s, b);
                else
                    s += text[i];
            }
        });
    out.put('"');
}

void putFeatures(JsonOut& out, Item* item) {
    out.put("{\"features\":{");
    const int n = item_feat_count(item);
    for (int i = 0; i < n; ++i) {
        if (i) out.put(',');
        const char* name = item_feat_name_at(item, i);
        const char16_t* value = item_feat_value_at(item, i);
        putJsonString(out, name ? name : "");
        out.put(':');
        putJsonString(out, value ? std::u16string_view(value) : std::u16string_view());
    }
    out.put("},\"daughters\":[");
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

    void sentence(Item* root, std::string& string) override {
        JsonOut out(string);
        if (count_++) out.put(',');
        out.put('\n');
        putFeatures(out, root);
        walkTree(
            root,
            [&](Item* item, int) {
                if (item_prev(item)) out.put(',');
                putFeatures(out, item);
                return true;
            },
            [&](Item*, int) { out.put("]}"); });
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
