// The IPA line written from a sentence's tree: stress and syllable marks, phone names in any script, the
// characters that never reach an output raw, words without syllables, and lines longer than any buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/output.h"
#include "utils_host.h"

namespace {

struct Syllable {
    bool stressed;
    std::vector<std::u16string> phones;
};
struct Word {
    std::u16string name;
    std::vector<Syllable> syllables;
    const char16_t* delay = nullptr;
};

// One token per word, as the tree builder makes them; phone names are set as UTF-16 so that a test can
// give lone surrogates.
std::string ipaLine(const std::vector<Word>& words) {
    Item* root = utt_create();
    for (const Word& w : words) {
        Item* token = item_add_daughter(root, nullptr);
        item_set_wstring(token, "tag", TokenTagName());
        Item* word = item_add_daughter(token, nullptr);
        item_set_wstring(word, "tag", WordTagName());
        item_set_wstring(word, "name", w.name.c_str());
        if (w.delay != nullptr) item_set_wstring(word, "delay", w.delay);
        for (const Syllable& s : w.syllables) {
            Item* syllable = item_add_daughter(word, nullptr);
            item_set_wstring(syllable, "tag", SyllableTagName());
            item_set_wstring(syllable, "tone", s.stressed ? u"1" : u"0");
            for (const std::u16string& p : s.phones) {
                Item* phone = item_add_daughter(syllable, nullptr);
                item_set_wstring(phone, "tag", PhoneTagName());
                item_set_wstring(phone, "name", p.c_str());
            }
        }
    }
    std::string out;
    engine::makeIpaWriter()->sentence(root, out);
    utt_free(root);
    return out;
}

TEST(IpaWriter, PhoneNamesInEveryWidthAndTheCharactersLeftOut) {
    const struct {
        std::u16string phone;
        const char* written;
    } cases[] = {
        {u"a", "a"},
        {u"ts", "ts"},                  // two units
        {u"\u025B", "\u025B"},          // ɛ: two bytes
        {u"t\u0283", "t\u0283"},        // ASCII and IPA in one name
        {u"\u1D7B", "\u1D7B"},          // three bytes
        {u"\U0001D11E", "\U0001D11E"},  // a surrogate pair: four bytes
        {u"a\xD800", "a\uFFFD"},        // a lone high surrogate
        {u"\xDC00"
         u"b",
         "\uFFFDb"},                                  // a lone low surrogate
        {u"\xD800\xD800\xDC00", "\uFFFD\U00010000"},  // a high one, then a pair
        {u"x\ny\u0085z\u2028w\u007F\u0009", "xyzw"},  // C0, C1, DEL and the line separator
        {u"\u2029", ""},                              // the paragraph separator
        {u"\u00E0", "\u00E0"},                        // Latin-1, above the C1 controls
    };
    for (const auto& c : cases)
        EXPECT_EQ(ipaLine({{u"w", {{false, {c.phone}}}}}), std::string(c.written) + "\n") << c.written;
}

TEST(IpaWriter, StressSyllablesPausesAndWordsWithoutSyllables) {
    const std::vector<Word> words = {
        {u"caff\u00E8", {{false, {u"k", u"a", u"f"}}, {true, {u"f", u"\u025B"}}}, u"short"},
        {u"casa", {{true, {u"k", u"a"}}, {false, {u"s", u"a"}}}},
        {u"x\u2028y", {}, u"long"},  // no transcription: the word, without what never reaches an output raw
    };
    EXPECT_EQ(ipaLine(words), "kaf\u02C8f\u025B | \u02C8ka.sa \u27E8xy\u27E9 \u2016\n");
}

// A line many times the writer's buffer, with names of every width crossing its ends at each offset.
TEST(IpaWriter, ALongLineComesOutWhole) {
    std::vector<Word> words;
    std::string expected;
    for (int i = 0; i < 600; ++i) {
        const bool wide = i % 3 == 0;
        words.push_back({u"w", {{i % 2 == 0, {u"t", wide ? u"\u0283\U0001D11E" : u"s", u"\u025B"}}}});
        if (i != 0) expected += ' ';
        if (i % 2 == 0) expected += "\u02C8";
        expected += wide ? "t\u0283\U0001D11E\u025B" : "ts\u025B";
    }
    EXPECT_EQ(ipaLine(words), expected + "\n");
}

}  // namespace
