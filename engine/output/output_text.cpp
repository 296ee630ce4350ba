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
        OutputCursor out(string);
        const std::size_t start = out.offset();
        walkTree(
            root,
            [&](Item* item, int) {
                if (hasTag(item, word)) {
                    // "L'otto marzo": an elided word is written with the next.
                    if (out.offset() != start && out.back() != '\'') out.put(' ');
                    if (const char16_t* name = item_feat_wstring(item, name_)) out.putUnits<false>(name);
                    return false;
                }
                if (hasTag(item, token) && feature(item, type_) == u"punc") {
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
