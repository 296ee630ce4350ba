// The whole tree, every item with every feature in the order it was set, as one JSON document:
// {"version": "...", "data": "...", "sentences": [ {"features": {...}, "daughters": [...]}, ... ]}. Written
// as it is walked, so that a sentence costs no more memory than its text.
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

void appendJsonString(std::string& out, std::u16string_view value) {
    out += '"';
    for (std::size_t i = 0; i < value.size();) appendJsonChar(out, nextCodePoint(value, i));
    out += '"';
}

// Feature names are the library's narrow names, UTF-8: only their ASCII bytes can need an escape.
void appendJsonString(std::string& out, const char* name) {
    out += '"';
    for (const char* c = name; *c; ++c) {
        if (static_cast<unsigned char>(*c) < 0x80)
            appendJsonChar(out, static_cast<unsigned char>(*c));
        else
            out += *c;
    }
    out += '"';
}

void appendFeatures(std::string& out, Item* item) {
    out += "{\"features\":{";
    const int n = item_feat_count(item);
    for (int i = 0; i < n; ++i) {
        if (i) out += ',';
        const char* name = item_feat_name_at(item, i);
        const char16_t* value = item_feat_value_at(item, i);
        appendJsonString(out, name ? name : "");
        out += ':';
        appendJsonString(out, value ? std::u16string_view(value) : std::u16string_view());
    }
    out += "},\"daughters\":[";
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

    void sentence(Item* root, std::string& out) override {
        if (count_++) out += ',';
        out += '\n';
        appendFeatures(out, root);
        walkTree(
            root,
            [&](Item* item, int) {
                if (item_prev(item)) out += ',';
                appendFeatures(out, item);
                return true;
            },
            [&](Item*, int) { out += "]}"; });
        out += "]}";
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
