// The whole tree, every item with every feature in the order it was set, as one JSON document:
// {"sentences": [ {"features": {...}, "daughters": [...]}, ... ]}. Written as it is walked, so that a
// sentence costs no more memory than its text.
#include "output.h"
#include "tree_walk.h"
#include "utf8.h"

namespace engine {

namespace {

// Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole. The control test uses the
// unsigned value, as a signed char would make those bytes negative and so below 0x20.
void appendJsonString(std::string& out, std::string_view utf8) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20) {
                    out += "\\u00";
                    out += hex[u >> 4];
                    out += hex[u & 15];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// Leaves the item's object and its "daughters" array open, so the caller must add "]}" once the
// daughters are written. A null name or value becomes an empty string.
void appendFeatures(std::string& out, Item* item) {
    out += "{\"features\":{";
    const int n = item_feat_count(item);
    for (int i = 0; i < n; ++i) {
        if (i) out += ',';
        const char* name = item_feat_name_at(item, i);
        const char16_t* value = item_feat_value_at(item, i);
        appendJsonString(out, name ? name : "");
        out += ':';
        appendJsonString(out, value ? toUtf8(value) : std::string());
    }
    out += "},\"daughters\":[";
}

// Makes one document: begin() once, sentence() for each tree, then end(). The count is not reset,
// so a second document needs a new writer.
class JsonWriter : public Writer {
  public:
    void begin(std::string& out) override { out += "{\"sentences\":["; }

    void sentence(Item* root, std::string& out) override {
        // The comma goes before each sentence but the first, so none trails at the end.
        if (count_++) out += ',';
        out += '\n';
        appendFeatures(out, root);
        // The first callback opens an item, the second closes it after its daughters; the root's
        // own opening and closing stand outside the walk.
        walkTree(
            root,
            [&](Item* item, int) {
                // A previous sibling means a comma is due, which saves keeping a count for each
                // depth.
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
};

}  // namespace

std::unique_ptr<Writer> makeJsonWriter() {
    return std::make_unique<JsonWriter>();
}

}  // namespace engine
