// The indented view: one line per token, word, syllable (with its phones), sub, phoneme, break and
// container; text leaves are shown with the item they belong to.
#include <string_view>

#include "output.h"
#include "output_cursor.h"
#include "safe_text.h"
#include "utils_host.h"

namespace engine {

namespace {

// Bare when it can be read back unambiguously, quoted otherwise.
bool needsQuotes(const char16_t* value) {
    if (value[0] == 0) return true;
    for (const char16_t* u = value; *u != 0; ++u)
        if (*u == ' ' || *u == '"' || *u == '=' || *u == '\\' || isUnsafeInOutput(*u)) return true;
    return false;
}

// Control characters and line separators escaped, as in JSON. Without a quote, a backslash or anything
// unsafe, a bare value's characters are the same as a quoted one's.
[[gnu::always_inline]] inline void putValue(OutputCursor& out, const char16_t* value) {
    if (value == nullptr) value = u"";
    const bool quoted = needsQuotes(value);
    if (quoted) out.put('"');
    out.putUnits<true>(value);
    if (quoted) out.put('"');
}

[[gnu::always_inline]] inline void putQuoted(OutputCursor& out, const char16_t* value) {
    out.put('"');
    if (value != nullptr) out.putUnits<true>(value);
    out.put('"');
}

// Whether a feature's name is `text`, byte by byte up to the first that differs: comparing views measured
// both names first.
template <std::size_t N>
bool named(const char* name, const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (name[i] != text[i]) return false;
    return true;
}

// The kinds of item with a line of their own, in the order a tag is tested against them.
enum Kind { kToken, kWord, kSyllable, kPhoneme, kBreak, kSub, kKinds, kOther = kKinds };

// The library keeps tags that read as a tag name as that name's own text, so a tag is first looked for
// among those texts by address; only a tag that is none of them is compared by text. Comparing by text
// whenever the address differed cost --format tree 74.4 M of its 2,208.1 M instructions over fortunes-it.
Kind kindOf(const char16_t* tag, const char16_t* const (&names)[kKinds]) {
    for (int k = 0; k < kKinds; ++k)
        if (tag == names[k]) return static_cast<Kind>(k);
    for (int k = 0; k < kKinds; ++k)
        if (std::u16string_view(tag) == std::u16string_view(names[k])) return static_cast<Kind>(k);
    return kOther;
}

bool isPhone(const char16_t* tag, const char16_t* phone) {
    return tag == phone || (tag != nullptr && std::u16string_view(tag) == std::u16string_view(phone));
}

// Every feature but the ones the line already shows: the tag, and a word's name.
enum class Shown { Nothing, Tag, TagAndName };

[[gnu::always_inline]] inline void putFeatures(OutputCursor& out, Item* item, Shown shown) {
    const int n = item_feat_count(item);
    for (int i = 0; i < n; ++i) {
        const char* name = item_feat_name_at(item, i);
        if (!name) continue;
        if (shown != Shown::Nothing && named(name, "tag")) continue;
        if (shown == Shown::TagAndName && named(name, "name")) continue;
        out.put(' ');
        out.putBytes(name);
        out.put('=');
        putValue(out, item_feat_value_at(item, i));
    }
}

// Written through the output cursor, in one function with it, so that the cursor stays in registers;
// with the reads below that need no second look-up, --format tree over the whole of fortunes-it ran
// 2,452.7 M instructions where through the string's appends it ran 2,933.9 M.
class TreeWriter : public Writer {
  public:
    // The library's interned names, found by address: by their text, each look-up cost the pipeline with
    // --format tree 46 M of its 572 M instructions over 200 KB of fortunes-it.
    TreeWriter() : name_(item_intern_name("name")), text_(item_intern_name("text")) {}

    void sentence(Item* root, std::string& string) override {
        ++index_;
        OutputCursor out(string);
        out.put("sentence ");
        out.putBytes(std::to_string(index_));
        putFeatures(out, root, Shown::Nothing);
        out.put('\n');
        const char16_t* const names[kKinds] = {TokenTagName(),   WordTagName(),  SyllableTagName(),
                                               PhonemeTagName(), BreakTagName(), SubTagName()};
        const char16_t* phone = PhoneTagName();
        // The walk of walkTree: every item before its daughters.
        Item* node = item_daughter(root);
        std::size_t depth = 1;
        while (node) {
            const char16_t* tag = item_tag(node);
            // A text leaf, shown with its owner. Every tag has a value, which the item keeps at hand.
            bool into = tag != nullptr;
            if (into) {
                out.putRepeated(depth * 2, ' ');
                const Kind kind = kindOf(tag, names);
                if (kind == kToken) {
                    out.put("token ");
                    putQuoted(out, leafText(node));
                    putFeatures(out, node, Shown::Tag);
                } else if (kind == kWord) {
                    out.put("word ");
                    putQuoted(out, item_feat_wstring(node, name_));
                    putFeatures(out, node, Shown::TagAndName);
                } else if (kind == kSyllable) {
                    out.put("syllable");
                    putFeatures(out, node, Shown::Tag);
                    out.put(':');
                    for (Item* p = item_daughter(node); p; p = item_next(p)) {
                        out.put(' ');
                        // A feature is never without a value: one read tells both.
                        const char16_t* name =
                            isPhone(item_tag(p), phone) ? item_feat_wstring(p, name_) : nullptr;
                        if (name != nullptr && name[0] != 0)
                            out.putUnits<false>(name);
                        else
                            out.put('?');
                    }
                    into = false;
                } else if (kind == kPhoneme) {
                    out.put("phoneme ");
                    putQuoted(out, leafText(node));
                    putFeatures(out, node, Shown::Tag);
                } else if (kind == kBreak) {
                    out.put("break");
                    putFeatures(out, node, Shown::Tag);
                } else if (kind == kSub) {
                    out.put("sub");
                    putFeatures(out, node, Shown::Tag);
                } else {
                    out.putUnits<false>(tag);
                    putFeatures(out, node, Shown::Tag);
                }
                out.put('\n');
            }
            if (into) {
                if (Item* first = item_daughter(node)) {
                    node = first;
                    ++depth;
                    continue;
                }
            }
            for (;;) {
                if (Item* next = item_next(node)) {
                    node = next;
                    break;
                }
                node = item_parent(node);
                --depth;
                if (node == nullptr || node == root) {
                    node = nullptr;
                    break;
                }
            }
        }
    }

  private:
    // The text leaf of a token or phoneme item: its first daughter without a tag.
    const char16_t* leafText(Item* item) const {
        Item* first = item_daughter(item);
        if (!first || item_tag(first) != nullptr) return nullptr;
        return item_feat_wstring(first, text_);
    }

    int index_ = 0;
    const char* name_;
    const char* text_;
};

}  // namespace

std::unique_ptr<Writer> makeTreeWriter() {
    return std::make_unique<TreeWriter>();
}

}  // namespace engine
