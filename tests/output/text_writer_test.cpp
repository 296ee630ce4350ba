// The text as read aloud, written from a sentence's tree: words joined by spaces but after an elision,
// the marks that are heard kept after a word, what never reaches an output raw escaped, no line for a
// sentence without words, and lines longer than any step of the writer's growth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/output.h"
#include "utils_host.h"

namespace {

// Each entry a word, or with a leading '#' the text of a punctuation token.
std::string textOf(const std::vector<std::u16string>& items) {
    Item* root = utt_create();
    for (const std::u16string& it : items) {
        Item* token = item_add_daughter(root, nullptr);
        item_set_wstring(token, "tag", TokenTagName());
        const bool punc = !it.empty() && it[0] == u'#';
        item_set_wstring(token, "type", punc ? u"punc" : u"text");
        Item* leaf = item_add_daughter(token, nullptr);
        item_set_wstring(leaf, "text", punc ? it.substr(1).c_str() : it.c_str());
        if (punc) continue;
        Item* word = item_add_daughter(token, nullptr);
        item_set_wstring(word, "tag", WordTagName());
        item_set_wstring(word, "name", it.c_str());
    }
    std::string out = "x";
    engine::makeTextWriter()->sentence(root, out);
    utt_free(root);
    return out;
}

TEST(TextWriter, WordsMarksAndElisions) {
    const struct {
        std::vector<std::u16string> items;
        const char* written;
    } cases[] = {
        {{u"L'", u"otto", u"marzo", u"#,", u"alle", u"#."}, "xL'otto marzo, alle.\n"},
        {{u"Ma", u"#?!", u"no", u"#;", u"s\u00EC", u"#:"}, "xMa?! no; s\u00EC:\n"},
        {{u"#(", u"max", u"#)", u"cinquanta", u"#,)", u"#\u00AB"}, "xmax cinquanta\n"},  // not heard
        {{u"#,", u"prima"}, "xprima\n"},  // no mark before the first word
        {{u"#.", u"#,"}, "x"},            // no words: no line
        {{u"a\"b\\c", u"x\ny\u2028"}, "xa\"b\\c x\\ny\\u2028\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(textOf(c.items), c.written) << c.written;
}

TEST(TextWriter, ALongLineComesOutWhole) {
    std::vector<std::u16string> items;
    std::string expected = "x";
    for (int i = 0; i < 3000; ++i) {
        items.push_back(i % 2 ? u"caff\u00E8" : u"\U0001D11E");
        if (i) expected += ' ';
        expected += i % 2 ? "caff\u00E8" : "\U0001D11E";
    }
    EXPECT_EQ(textOf(items), expected + "\n");
}

}  // namespace
