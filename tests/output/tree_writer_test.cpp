// The indented tree written from a sentence: a line for each kind of item, values bare or quoted, the
// characters that need an escape, phones shown in their syllable's line, and sentences larger than any
// step of the writer's growth.
#include <gtest/gtest.h>

#include <string>

#include "output/output.h"
#include "utils_host.h"

namespace {

Item* daughter(Item* owner, const char16_t* tag) {
    Item* item = item_add_daughter(owner, nullptr);
    if (tag != nullptr) item_set_wstring(item, "tag", tag);
    return item;
}

std::string treeOf(Item* root) {
    std::string out;
    engine::makeTreeWriter()->sentence(root, out);
    utt_free(root);
    return out;
}

// A root with one item of an unknown tag that holds the feature.
std::string lineOf(const std::u16string& value) {
    Item* root = utt_create();
    item_set_wstring(daughter(root, u"x"), "v", value.c_str());
    return treeOf(root);
}

TEST(TreeWriter, ValuesBareOrQuotedAndTheirEscapes) {
    const struct {
        std::u16string value;
        const char* written;
    } cases[] = {
        {u"text", "text"},
        {u"caff\u00E8\U0001D11E", "caff\u00E8\U0001D11E"},  // UTF-8 of every width, bare
        {u"a\xD800", "a\uFFFD"},                            // a lone surrogate, bare
        {u"", "\"\""},
        {u"a b", "\"a b\""},
        {u"a=b", "\"a=b\""},
        {u"say \"x\"", "\"say \\\"x\\\"\""},
        {u"a\\b", "\"a\\\\b\""},
        {u"a\nb\tc\u0001", "\"a\\nb\\tc\\u0001\""},
        {u"\u007F\u0085\u2028", "\"\\u007f\\u0085\\u2028\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lineOf(c.value), std::string("sentence 1\n  x v=") + c.written + "\n") << c.written;
}

TEST(TreeWriter, EveryKindOfItem) {
    Item* root = utt_create();
    item_set_wstring(root, "xml:lang", u"it-IT");
    Item* token = daughter(root, TokenTagName());
    item_set_wstring(token, "type", u"text");
    item_set_wstring(daughter(token, nullptr), "text", u"Ciao,");  // the leaf, shown in its token's line
    Item* word = daughter(token, WordTagName());
    item_set_wstring(word, "name", u"ciao");
    item_set_wstring(word, "break", u"1");
    Item* syllable = daughter(word, SyllableTagName());
    item_set_wstring(syllable, "tone", u"1");
    item_set_wstring(daughter(syllable, PhoneTagName()), "name", u"\u02A7");
    item_set_wstring(daughter(syllable, PhoneTagName()), "name", u"a\"\\\n");  // only the unsafe escaped
    item_set_wstring(daughter(syllable, PhoneTagName()), "name", u"");
    daughter(syllable, PhoneTagName());                            // no name
    item_set_wstring(daughter(syllable, u"other"), "name", u"o");  // not a phone
    daughter(daughter(syllable, PhoneTagName()), WordTagName());   // below a syllable: not shown
    daughter(root, TokenTagName());                                // no leaf
    Item* sub = daughter(root, SubTagName());
    item_set_wstring(sub, "alias", u"venti euro");
    item_set_wstring(daughter(daughter(sub, PhonemeTagName()), nullptr), "text", u"tS");
    daughter(sub, BreakTagName());
    daughter(daughter(sub, u"my\"tag\u2028"), u"deep");
    EXPECT_EQ(treeOf(root),
              "sentence 1 xml:lang=it-IT\n"
              "  token \"Ciao,\" type=text\n"
              "    word \"ciao\" break=1\n"
              "      syllable tone=1: \u02A7 a\"\\\\n ? ? ? ?\n"
              "  token \"\"\n"
              "  sub alias=\"venti euro\"\n"
              "    phoneme \"tS\"\n"
              "    break\n"
              "    my\"tag\\u2028\n"
              "      deep\n");
}

// Lines, values and sentences far longer than a step of the writer's growth; sentences numbered on.
TEST(TreeWriter, LongLinesAndSentencesComeOutWhole) {
    std::u16string value;
    std::string written = "\"";
    for (int i = 0; i < 3000; ++i) {
        value += i % 3 == 0 ? u"\u025B" : i % 3 == 1 ? u" " : u"\U0001D11E";
        written += i % 3 == 0 ? "\u025B" : i % 3 == 1 ? " " : "\U0001D11E";
    }
    EXPECT_EQ(lineOf(value), "sentence 1\n  x v=" + written + "\"\n");

    auto writer = engine::makeTreeWriter();
    std::string out = "before\n";
    std::string expected = out;
    for (int s = 1; s <= 2; ++s) {
        Item* root = utt_create();
        Item* syllable = daughter(daughter(root, WordTagName()), SyllableTagName());
        expected += "sentence " + std::to_string(s) + "\n  word \"\"\n    syllable:";
        for (int i = 0; i < 2000; ++i) {
            item_set_wstring(daughter(syllable, PhoneTagName()), "name", i % 2 ? u"\u0283" : u"t");
            expected += i % 2 ? " \u0283" : " t";
        }
        expected += "\n";
        Item* deep = root;
        for (int depth = 1; depth <= 100; ++depth) {
            deep = daughter(deep, u"d");
            expected += std::string(depth * 2, ' ') + "d\n";
        }
        writer->sentence(root, out);
        utt_free(root);
    }
    EXPECT_EQ(out, expected);
}

}  // namespace
