// --format text: the text as it will be read aloud, one line per sentence: the words the first stage made of
// it (numbers, dates, units, abbreviations ... in words), with the marks that end or cut a phrase after the
// word before them. What users of a text normalizer want of it.
#include "output.h"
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

class TextWriter : public Writer {
  public:
    void sentence(Item* root, std::string& out) override {
        std::string line;
        walkTree(
            root,
            [&](Item* item, int) {
                if (hasTag(item, WordTagName())) {
                    // "L'otto marzo": an elided word is written with the next.
                    if (!line.empty() && line.back() != '\'') line += ' ';
                    appendEscaped(line, feature(item, "name"));
                    return false;
                }
                if (hasTag(item, TokenTagName()) && feature(item, "type") == u"punc") {
                    Item* leaf = item_daughter(item);
                    const std::u16string_view mark = leaf ? feature(leaf, "text") : std::u16string_view();
                    if (!line.empty() && phraseMark(mark)) appendEscaped(line, mark);
                    return false;
                }
                return true;
            },
            [](Item*, int) {});
        if (line.empty()) return;
        out += line;
        out += '\n';
    }
};

}  // namespace

std::unique_ptr<Writer> makeTextWriter() {
    return std::make_unique<TextWriter>();
}

}  // namespace engine
