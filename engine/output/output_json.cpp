// The whole tree, every item with every feature in the order it was set, as one JSON document:
// {"version": "...", "data": "...", "sentences": [ {"features": {...}, "daughters": [...]}, ... ]}. Written
// as it is walked, so that a sentence costs no more memory than its text.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "output.h"
#include "output_cursor.h"
#include "safe_text.h"
#include "utf8.h"
#include "utils_host.h"

namespace engine {

namespace {

// The bytes of a feature name, the library's narrow names in UTF-8: only their ASCII bytes can need an
// escape.
constexpr auto kNameBytes = [] {
    std::array<EscapedChar, 256> table{};
    for (uint32_t b = 0; b < 256; ++b)
        table[b] = b < 0x80 ? escapedChar(b) : EscapedChar{{static_cast<char>(b)}, 1};
    return table;
}();

// What most features write, known by the addresses of the library's own permanent texts: the tag with a
// tag name's value as its whole JSON text ("tag":"phone"), and the common names with the marks around
// them ("name":").
class KnownFeatures {
  public:
    struct Entry {
        const void* key;
        char bytes[24];
        uint8_t size;
    };

    KnownFeatures() : tag_(item_intern_name("tag")) {
        // The most frequent first.
        const char16_t* tags[] = {PhoneTagName(), SyllableTagName(), WordTagName(), TokenTagName(),
                                  SubTagName(),   PhonemeTagName(),  BreakTagName()};
        for (std::size_t k = 0; k < kTags; ++k) {
            std::string text = "\"tag\":\"";
            for (const char16_t* u = tags[k]; *u != 0; ++u) text += static_cast<char>(*u);
            tags_[k] = make(tags[k], text + '"');
        }
        const char* names[] = {"name", "tone", "text", "type", "break", "delay"};
        for (std::size_t k = 0; k < kNames; ++k)
            names_[k] = make(item_intern_name(names[k]), std::string("\"") + names[k] + "\":\"");
    }

    // The whole feature's text, or null.
    const Entry* whole(const char* name, const char16_t* value) const {
        if (name != tag_) return nullptr;
        for (const Entry& e : tags_)
            if (e.key == value) return &e;
        return nullptr;
    }
    // The name's text with the marks around it, or null.
    const Entry* named(const char* name) const {
        for (const Entry& e : names_)
            if (e.key == name) return &e;
        return nullptr;
    }

  private:
    static Entry make(const void* key, const std::string& text) {
        Entry e{key, {}, static_cast<uint8_t>(text.size())};
        std::memcpy(e.bytes, text.data(), text.size());
        return e;
    }

    static constexpr std::size_t kTags = 7;
    static constexpr std::size_t kNames = 6;
    const char* tag_;
    Entry tags_[kTags];
    Entry names_[kNames];
};

// One sentence through the cursor, inlined into the walk so that the cursor is the walk's own and stays
// in registers. With a pointer read back from the string on every step, --format json over the whole of
// fortunes-it ran 3,774.6 M instructions; this form 2,816.3 M. The known features written from their
// texts made ahead took it from 2,460.3 M to 2,140.5 M (a later tree).
[[gnu::always_inline]] inline void putFeatures(OutputCursor& out, Item* item, const KnownFeatures& known) {
    out.put("{\"features\":{");
    const int n = item_feat_count(item);
    for (int i = 0; i < n; ++i) {
        // One check of the room for the marks around a name and a value: a text's runs leave room for
        // the marks that close it.
        out.room();
        if (i) out.write(",");
        const char* name = item_feat_name_at(item, i);
        const char16_t* value = item_feat_value_at(item, i);
        if (const KnownFeatures::Entry* e = known.whole(name, value)) {
            out.write(e->bytes, e->size);
            continue;
        }
        if (const KnownFeatures::Entry* e = known.named(name)) {
            out.write(e->bytes, e->size);
        } else {
            out.write("\"");
            if (name != nullptr) out.putUtf8(name, kNameBytes);
            out.write("\":\"");
        }
        if (value != nullptr) out.putUnits<true>(value);
        out.write("\"");
    }
    out.put("},\"daughters\":[");
}

void appendJsonString(std::string& out, std::u16string_view value) {
    out += '"';
    for (std::size_t i = 0; i < value.size();) {
        const EscapedChar e = escapedChar(nextCodePoint(value, i));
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
        OutputCursor out(string);
        if (count_++)
            out.put(",\n");
        else
            out.put("\n");
        putFeatures(out, root, known_);
        Item* node = item_daughter(root);
        bool first = true;
        while (node) {
            if (!first) out.put(",");
            putFeatures(out, node, known_);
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
    KnownFeatures known_;
    int count_ = 0;
    std::string version_, data_;
};

}  // namespace

std::unique_ptr<Writer> makeJsonWriter() {
    return std::make_unique<JsonWriter>();
}

}  // namespace engine
