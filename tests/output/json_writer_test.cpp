// The JSON document written from sentences' trees: every character of a name or a value escaped or
// encoded as JSON and this system want it, the nesting of daughters and sisters, and sentences larger
// than any step of the writer's growth.
#include <gtest/gtest.h>

#include <string>

#include "output/output.h"
#include "utils_host.h"

namespace {

// A root with one daughter holding the feature; the document of that one sentence, without the head.
std::string sentenceOf(const char* name, const std::u16string& value) {
    Item* root = utt_create();
    Item* item = item_add_daughter(root, nullptr);
    item_set_wstring(item, name, value.c_str());
    std::string out;
    engine::makeJsonWriter()->sentence(root, out);
    utt_free(root);
    return out;
}

std::string itemWith(const std::string& name, const std::string& value) {
    return "\n{\"features\":{},\"daughters\":[{\"features\":{\"" + name + "\":\"" + value +
           "\"},\"daughters\":[]}]}";
}

TEST(JsonWriter, EveryKindOfCharacterInAValue) {
    const struct {
        std::u16string value;
        const char* written;
    } cases[] = {
        {u"phone", "phone"},
        {u"", ""},
        {u"a\"b\\c/", "a\\\"b\\\\c/"},                     // quote and backslash escaped, the slash not
        {u"\n\r\t", "\\n\\r\\t"},                          // the short escapes
        {u"\u0001\u001F", "\\u0001\\u001f"},               // other C0 controls
        {u"\u007F\u0085\u009F", "\\u007f\\u0085\\u009f"},  // DEL and C1, beyond what JSON requires
        {u"\u2028\u2029", "\\u2028\\u2029"},               // the separators
        {u"\u00A0\u025B\u031A", "\u00A0\u025B\u031A"},     // two bytes, up to the table's last rows
        {u"\u07FF\u0800\u1D7B", "\u07FF\u0800\u1D7B"},     // either side of the table's end, three bytes
        {u"\U0001D11E", "\U0001D11E"},                     // a surrogate pair: four bytes
        {u"a\xD800", "a\uFFFD"},                           // a lone high surrogate at the end
        {u"\xDC00"
         u"b",
         "\uFFFDb"},                                  // a lone low surrogate
        {u"\xD800\xD800\xDC00", "\uFFFD\U00010000"},  // a high one, then a pair
    };
    for (const auto& c : cases) EXPECT_EQ(sentenceOf("v", c.value), itemWith("v", c.written)) << c.written;
}

// Names are the library's narrow names: UTF-8 passes as it is, ASCII is escaped like a value's.
TEST(JsonWriter, EveryKindOfByteInAName) {
    EXPECT_EQ(sentenceOf("xml:lang", u"it"), itemWith("xml:lang", "it"));
    EXPECT_EQ(sentenceOf("a\"b\\c", u"x"), itemWith("a\\\"b\\\\c", "x"));
    EXPECT_EQ(sentenceOf("t\x01\x7F", u"x"), itemWith("t\\u0001\\u007f", "x"));
    EXPECT_EQ(sentenceOf("caff\u00E8\u1D7B", u"x"), itemWith("caff\u00E8\u1D7B", "x"));
}

// The tag and the common names are written from texts made ahead; any other tag, and every value of
// theirs, goes through the same escapes as the rest.
TEST(JsonWriter, TagsAndCommonNamesWithTheirValues) {
    Item* root = utt_create();
    Item* a = item_add_daughter(root, nullptr);
    item_set_wstring(a, "tag", u"phone");  // the tag name's text: the library's own
    item_set_wstring(a, "name", u"a\"\n");
    Item* b = item_add_daughter(root, nullptr);
    item_set_wstring(b, "name", u"x");  // no tag, the name first
    item_set_wstring(b, "tag", u"my\"tag");
    item_set_wstring(b, "delay", u"short");
    item_set_wstring(b, "tone", u"1");
    std::string out;
    engine::makeJsonWriter()->sentence(root, out);
    utt_free(root);
    EXPECT_EQ(out,
              "\n{\"features\":{},\"daughters\":["
              "{\"features\":{\"tag\":\"phone\",\"name\":\"a\\\"\\n\"},\"daughters\":[]},"
              "{\"features\":{\"name\":\"x\",\"tag\":\"my\\\"tag\",\"delay\":\"short\",\"tone\":\"1\"},"
              "\"daughters\":[]}]}");
}

// Sisters are separated by commas and every item is closed after its daughters, however deep the walk
// climbs back; the second sentence of a document is set off by a comma.
TEST(JsonWriter, DaughtersSistersAndSentences) {
    Item* root = utt_create();
    item_set_wstring(root, "s", u"1");
    Item* a = item_add_daughter(root, nullptr);
    item_set_wstring(a, "tag", TokenTagName());
    item_set_wstring(a, "type", u"text");
    Item* b = item_add_daughter(a, nullptr);
    Item* c = item_add_daughter(b, nullptr);
    item_set_wstring(c, "n", u"c");
    item_add_daughter(a, nullptr);
    Item* e = item_add_daughter(root, nullptr);
    item_set_wstring(e, "n", u"e");
    auto writer = engine::makeJsonWriter();
    std::string out = "[";
    writer->sentence(root, out);
    writer->sentence(root, out);
    utt_free(root);
    const std::string one =
        "{\"features\":{\"s\":\"1\"},\"daughters\":["
        "{\"features\":{\"tag\":\"token\",\"type\":\"text\"},\"daughters\":["
        "{\"features\":{},\"daughters\":[{\"features\":{\"n\":\"c\"},\"daughters\":[]}]},"
        "{\"features\":{},\"daughters\":[]}]},"
        "{\"features\":{\"n\":\"e\"},\"daughters\":[]}]}";
    EXPECT_EQ(out, "[\n" + one + ",\n" + one);
}

// Values, names and sentences far longer than a step of the writer's growth, with characters of every
// width crossing the ends of its runs and steps at each offset.
TEST(JsonWriter, LongValuesNamesAndSentencesComeOutWhole) {
    std::u16string value;
    std::string written;
    for (int i = 0; i < 5000; ++i) {
        switch (i % 5) {
            case 0:
                value += u"a";
                written += "a";
                break;
            case 1:
                value += u"\u025B";
                written += "\u025B";
                break;
            case 2:
                value += u"\n";
                written += "\\n";
                break;
            case 3:
                value += u"\u0001";
                written += "\\u0001";
                break;
            default:
                value += u"\U0001D11E";
                written += "\U0001D11E";
                break;
        }
    }
    EXPECT_EQ(sentenceOf("v", value), itemWith("v", written));
    const std::string name(3000, 'n');
    EXPECT_EQ(sentenceOf(name.c_str(), u"x"), itemWith(name, "x"));

    Item* root = utt_create();
    std::string expected = "\n{\"features\":{},\"daughters\":[";
    for (int i = 0; i < 2000; ++i) {
        Item* item = item_add_daughter(root, nullptr);
        item_set_wstring(item, "tag", PhoneTagName());
        item_set_wstring(item, "name", i % 2 ? u"\u0283" : u"t");
        if (i) expected += ',';
        expected += std::string("{\"features\":{\"tag\":\"phone\",\"name\":\"") + (i % 2 ? "\u0283" : "t") +
                    "\"},\"daughters\":[]}";
    }
    std::string out(100, 'x');  // what the string held before stays
    engine::makeJsonWriter()->sentence(root, out);
    utt_free(root);
    EXPECT_EQ(out, std::string(100, 'x') + expected + "]}");
}

}  // namespace
