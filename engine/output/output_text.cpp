// --format text: the text as it will be read aloud, one line per sentence: the words the first stage made of
// it (numbers, dates, units, abbreviations ... in words), with the marks that end or cut a phrase after the
// word before them. What users of a text normalizer want of it.
#include "output.h"
#include "output_cursor.h"
#include "safe_text.h"
#include "tree/tree_walk.h"

namespace engine {

namespace {

// Marks read as pauses; brackets, quotes and the like are not heard and are left out.
bool phraseMark(std::u16string_view text) {
    for (char16_t u : text)
        if (u != u',' && u != u'.' && u != u';' && u != u':' && u != u'!' && u != u'?') return false;
    return !text.empty();
}

// Written through the output cursor, with the features asked by the library's interned names: by their
// text and through a line of its own, --format text over the whole of fortunes-it ran 827.1 M
// instructions; this form 707.1 M.
class TextWriter : public Writer {
  public:
    TextWriter()
        : name_(item_intern_name("name")), type_(item_intern_name("type")), text_(item_intern_name("text")) {}

    void sentence(Item* root, std::string& string) override {
        const char16_t* word = WordTagName();
        const char16_t* token = TokenTagName();
        const char16_t* const names[] = {
            word, token, SyllableTagName(), PhoneTagName(), BreakTagName(), PhonemeTagName(), SubTagName()};
        // The library keeps tags that read as a tag name as that name's own text: a tag that is another
        // tag name's text is told apart by address, and only any other tag is compared by text
        // (--format text over fortunes-it: 656.9 M instructions to 638.0 M).
        const auto is = [&names](const char16_t* tag, const char16_t* name) {
            if (tag == name) return true;
            if (tag == nullptr) return false;
            for (const char16_t* n : names)
                if (tag == n) return false;
            return std::u16string_view(tag) == std::u16string_view(name);
        };
        OutputCursor out(string);
        const std::size_t start = out.offset();
        walkTree(
            root,
            [&](Item* item, int) {
                const char16_t* tag = item_tag(item);
                if (is(tag, word)) {
                    // "L'otto marzo": an elided word is written with the next.
                    if (out.offset() != start && out.back() != '\'') out.put(' ');
                    if (const char16_t* name = item_feat_wstring(item, name_)) out.putUnits<false>(name);
                    return false;
                }
                if (is(tag, token) && feature(item, type_) == u"punc") {
                    Item* leaf = item_daughter(item);
                    const char16_t* mark = leaf ? item_feat_wstring(leaf, text_) : nullptr;
                    if (out.offset() != start && mark != nullptr && phraseMark(mark))
                        out.putUnits<false>(mark);
                    return false;
                }
                return true;
            },
            [](Item*, int) {});
        if (out.offset() != start) out.put('\n');
    }

  private:
    const char* name_;
    const char* type_;
    const char* text_;
};

}  // namespace

std::unique_ptr<Writer> makeTextWriter() {
    return std::make_unique<TextWriter>();
}

}  // namespace engine
