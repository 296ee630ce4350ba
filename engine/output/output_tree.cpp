// The indented view: one line per token, word, syllable (with its phones), sub, phoneme, break and
// container; text leaves are shown with the item they belong to.
#include <string_view>

#include "output.h"
#include "safe_text.h"
#include "tree/tree_walk.h"
#include "utf8.h"

namespace engine {

namespace {

// Control characters and line separators escaped, as in JSON.
void appendQuoted(std::string& out, std::u16string_view value) {
    out += '"';
    for (std::size_t i = 0; i < value.size();) {
        const char32_t c = nextCodePoint(value, i);
        if (c == '"' || c == '\\') out += '\\';
        if (isUnsafeInOutput(c))
            appendEscape(out, c);
        else
            appendUtf8(out, c);
    }
    out += '"';
}

bool needsQuotes(std::u16string_view value) {
    if (value.empty()) return true;
    for (char16_t u : value)
        if (u == ' ' || u == '"' || u == '=' || u == '\\' || isUnsafeInOutput(u)) return true;
    return false;
}

// Bare when it can be read back unambiguously, quoted otherwise.
void appendValue(std::string& out, std::u16string_view value) {
    if (needsQuotes(value))
        appendQuoted(out, value);
    else
        appendUtf8(out, value);
}

// Every feature but the ones the line already shows.
void appendFeatures(std::string& out, Item* item, std::initializer_list<std::string_view> shown) {
    const int n = item_feat_count(item);
    for (int i = 0; i < n; ++i) {
        const char* name = item_feat_name_at(item, i);
        if (!name) continue;
        bool skip = false;
        for (auto s : shown) skip = skip || s == name;
        if (skip) continue;
        const char16_t* value = item_feat_value_at(item, i);
        out += ' ';
        out += name;
        out += '=';
        appendValue(out, value ? std::u16string_view(value) : std::u16string_view());
    }
}

class TreeWriter : public Writer {
  public:
    // The library's interned names, found by address: by their text, each look-up cost the pipeline with
    // --format tree 46 M of its 572 M instructions over 200 KB of fortunes-it.
    TreeWriter()
        : tag_(item_intern_name("tag")), name_(item_intern_name("name")), text_(item_intern_name("text")) {}

    void sentence(Item* root, std::string& out) override {
        ++index_;
        out += "sentence ";
        out += std::to_string(index_);
        appendFeatures(out, root, {});
        out += '\n';
        const char16_t* token = TokenTagName();
        const char16_t* word = WordTagName();
        const char16_t* syllable = SyllableTagName();
        const char16_t* phone = PhoneTagName();
        const char16_t* phoneme = PhonemeTagName();
        const char16_t* brk = BreakTagName();
        const char16_t* sub = SubTagName();
        walkTree(
            root,
            [&](Item* item, int depth) {
                if (!item_feat_present(item, tag_)) return false;  // a text leaf, shown with its owner
                out.append(static_cast<std::size_t>(depth) * 2, ' ');
                if (hasTag(item, token)) {
                    out += "token ";
                    appendQuoted(out, leafText(item));
                    appendFeatures(out, item, {"tag"});
                } else if (hasTag(item, word)) {
                    out += "word ";
                    appendQuoted(out, feature(item, name_));
                    appendFeatures(out, item, {"tag", "name"});
                } else if (hasTag(item, syllable)) {
                    out += "syllable";
                    appendFeatures(out, item, {"tag"});
                    out += ':';
                    for (Item* p = item_daughter(item); p; p = item_next(p)) {
                        out += ' ';
                        if (hasTag(p, phone) && item_feat_present(p, name_)) {
                            std::u16string_view name = feature(p, name_);
                            if (name.empty())
                                out += '?';
                            else
                                appendEscaped(out, name);
                        } else {
                            out += '?';
                        }
                    }
                    out += '\n';
                    return false;
                } else if (hasTag(item, phoneme)) {
                    out += "phoneme ";
                    appendQuoted(out, leafText(item));
                    appendFeatures(out, item, {"tag"});
                } else if (hasTag(item, brk)) {
                    out += "break";
                    appendFeatures(out, item, {"tag"});
                } else if (hasTag(item, sub)) {
                    out += "sub";
                    appendFeatures(out, item, {"tag"});
                } else {
                    appendEscaped(out, feature(item, tag_));
                    appendFeatures(out, item, {"tag"});
                }
                out += '\n';
                return true;
            },
            [](Item*, int) {});
    }

  private:
    // The text leaf of a token or phoneme item: its first daughter without a tag.
    std::u16string_view leafText(Item* item) const {
        Item* first = item_daughter(item);
        if (!first || item_feat_present(first, tag_)) return {};
        return feature(first, text_);
    }

    int index_ = 0;
    const char* tag_;
    const char* name_;
    const char* text_;
};

}  // namespace

std::unique_ptr<Writer> makeTreeWriter() {
    return std::make_unique<TreeWriter>();
}

}  // namespace engine
