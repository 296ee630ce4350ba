// Input sized or shaped to break fixed buffers, recursion and quadratic walks: a 1 MB word, a 1 MB digit
// string through every converter, a 100,000-word sentence without punctuation, a 1 MB alias, 1 MB
// transcriptions, every unpaired surrogate and control character. Each must finish, whole and correct,
// without a leak (CTest's timeout bounds the time).
#include <string>
#include <vector>

#include "reliability_support.h"

namespace {

using reliability::addItem;
using reliability::addToken;
using reliability::Module;

constexpr size_t kMegabyte = 1 << 20;

std::u16string feat(Item* item, const char* name) {
    const char16_t* value = item_feat_wstring(item, name);
    return value == nullptr ? std::u16string() : std::u16string(value);
}

std::vector<Item*> below(Item* root, const char16_t* tag) {
    std::vector<Item*> out;
    for (Item* i = utt_walk_next_tag(root, root, 1, tag); i != nullptr;
         i = utt_walk_next_tag(i, root, 1, tag))
        out.push_back(i);
    return out;
}

size_t countWords(const std::string& text) {
    size_t words = 0;
    bool inWord = false;
    for (char c : text) {
        if (c != ' ' && !inWord) ++words;
        inWord = c != ' ';
    }
    return words;
}

// The tree is freed and every block given back when the test's scope ends.
class HostileTest : public ::testing::Test {
  protected:
    void SetUp() override { baseline_ = utils_live_blocks(); }
    void TearDown() override {
        if (root_ != nullptr) utt_free(root_);
        module_.reset();
        EXPECT_EQ(utils_live_blocks(), baseline_);
    }
    Item* root() {
        if (root_ == nullptr) root_ = utt_create();
        return root_;
    }
    Module& module() {
        if (!module_) module_ = std::make_unique<Module>();
        return *module_;
    }
    LangProcessor* p() { return module().processor(); }

  private:
    size_t baseline_ = 0;
    Item* root_ = nullptr;
    std::unique_ptr<Module> module_;
};

TEST_F(HostileTest, MegabyteWordIsOneTokenAndOneWord) {
    const std::u16string word(kMegabyte, u'a');
    TokenType type = TOKEN_OTHER;
    EXPECT_EQ(p()->getLegalLen(p(), word.c_str()), static_cast<int32_t>(kMegabyte));
    EXPECT_EQ(p()->getToken(p(), word.c_str(), &type), static_cast<int32_t>(kMegabyte));
    EXPECT_EQ(type, TOKEN_WORD);

    addToken(root(), u"text", word.c_str());
    Item* sub = addItem(root(), SubTagName());
    item_set_wstring(sub, "alias", (u"via " + word + u" 20").c_str());
    reliability::runStages(p(), root());
    const std::vector<Item*> words = below(root(), WordTagName());
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(feat(words[0], "name"), word);
    EXPECT_EQ(feat(words[1], "name"), u"via");
    // Far past the alias word buffer, still whole.
    EXPECT_EQ(feat(words[2], "name"), word);
    // A name of 40 characters or more makes a run of its own and takes the short pause.
    EXPECT_EQ(feat(words[0], "delay"), u"short");
    EXPECT_EQ(feat(words[2], "delay"), u"short");
}

TEST_F(HostileTest, MegabyteAliasOfManyWords) {
    std::u16string alias;
    size_t expected = 0;
    while (alias.size() < kMegabyte) {
        alias += expected % 7 == 0 ? u"l'acqua, " : u"parola 12 ";
        ++expected;
    }
    Item* sub = addItem(root(), SubTagName());
    item_set_wstring(sub, "alias", alias.c_str());
    p()->token2Word(p(), root());
    const std::vector<Item*> words = below(root(), WordTagName());
    ASSERT_EQ(words.size(), expected);
    EXPECT_EQ(feat(words[0], "name"), u"l'acqua");
    EXPECT_EQ(feat(words[1], "name"), u"parola");
    p()->word2Phrase(p(), root());
    EXPECT_EQ(feat(words.back(), "delay"), u"long");
}

struct ConverterCall {
    const char* name;
    bool sayAs;
};

TEST_F(HostileTest, MegabyteDigitStringThroughEveryConverter) {
    std::string digits(kMegabyte, '7');
    digits[0] = '1';
    const HConverter* reg = module().converter();
    const ConverterCall calls[] = {{"xnd", false},      {"xn", false},     {"xord", false},
                                   {"cardinal", true},  {"ordinal", true}, {"digits", true},
                                   {"characters", true}};
    for (const ConverterCall& c : calls) {
        SCOPED_TRACE(c.name);
        CStr* out = CStrCreate(256);
        int rc = c.sayAs ? HConverter_sayAs(reg, digits.c_str(), out, c.name, nullptr, nullptr)
                         : HConverter_run(reg, c.name, digits.c_str(), out);
        EXPECT_EQ(rc, 0);
        // Past twelve significant digits every kind reads the number digit by digit.
        const std::string words = CStrStr(out);
        EXPECT_EQ(countWords(words), kMegabyte);
        EXPECT_EQ(words.compare(0, 10, "uno sette "), 0) << words.substr(0, 20);
        EXPECT_EQ(words.back(), 'e');
        CStrDestroy(out);
    }
    // A month number that large is no month.
    CStr* out = CStrCreate(256);
    EXPECT_EQ(HConverter_run(reg, "xmonth", digits.c_str(), out), 0);
    EXPECT_EQ(CStrLength(out), 0);
    CStrDestroy(out);
}

TEST_F(HostileTest, HundredThousandWordSentenceWithoutPunctuation) {
    constexpr int kWords = 100000;
    static constexpr const char16_t* kNames[] = {u"casa", u"bella", u"gatto", u"tre",
                                                 u"precipitevolissimevolmente"};
    for (int i = 0; i < kWords; ++i) addToken(root(), u"text", kNames[i % 5]);
    reliability::runStages(p(), root());
    const std::vector<Item*> words = below(root(), WordTagName());
    ASSERT_EQ(words.size(), static_cast<size_t>(kWords));
    EXPECT_GT(below(root(), SyllableTagName()).size(), words.size());
    long run = 0;
    size_t pauses = 0;
    for (Item* word : words) {
        ASSERT_EQ(feat(word, "break"), u"1");
        if (item_feat_present(word, "delay")) {
            ++pauses;
            run = 0;
            continue;
        }
        run += static_cast<long>(feat(word, "name").size());
        ASSERT_LE(run, 39);
    }
    EXPECT_EQ(feat(words.back(), "delay"), u"long");
    // Five words of 61 letters in all: at least one pause per 40 letters.
    EXPECT_GE(pauses, static_cast<size_t>(kWords / 5 * 61 / 40));
}

struct TranscriptionCase {
    const char* name;
    std::string pattern;
    size_t syllables;  // expected, for the megabyte the pattern fills
    size_t phones;
};

TEST_F(HostileTest, MegabyteTranscriptions) {
    const TranscriptionCase cases[] = {
        // Many syllables (the last one cut to its first phone); one syllable of many phones, far past the
        // syllable buffer; one phone far past
        // the phone buffer, which is no key of the phone table.
        {"many syllables", "t-a1|", kMegabyte / 5 + 1, 2 * (kMegabyte / 5) + 1},
        {"one long syllable", "a-", 1, kMegabyte / 2},
        {"one long phone", "a", 1, 1},
    };
    for (const TranscriptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t baseline = utils_live_blocks();
        fuzz::Pronouncer host;
        std::string transcription;
        while (transcription.size() < kMegabyte) transcription += c.pattern;
        transcription.resize(kMegabyte);
        host.add(transcription);
        Lang* lang = LangCreate(host.host(), nullptr, nullptr);
        ASSERT_EQ(lang->processorCount, 1);
        LangProcessor* proc = lang->processors[0];
        Item* tree = utt_create();
        addToken(tree, u"text", u"parola");
        addToken(tree, u"text", u"altra");
        proc->token2Word(proc, tree);
        proc->word2Phone(proc, tree);
        const std::vector<Item*> words = below(tree, WordTagName());
        ASSERT_EQ(words.size(), 2u);
        for (Item* word : words) {
            EXPECT_EQ(below(word, SyllableTagName()).size(), c.syllables);
            EXPECT_EQ(below(word, PhoneTagName()).size(), c.phones);
        }
        utt_free(tree);
        lang->destroy(lang);
        EXPECT_EQ(utils_live_blocks(), baseline);
    }
}

// Every lone surrogate, each between letters so that no two make a pair, and every C0 and C1 control.
std::u16string hostileUnits() {
    std::u16string text;
    for (char32_t u = 0xD800; u <= 0xDFFF; ++u) {
        text += static_cast<char16_t>(u);
        text += u'a';
    }
    for (char16_t u = 1; u < 0x20; ++u) text += u;
    for (char16_t u = 0x7F; u <= 0x9F; ++u) text += u;
    text += u"\uFFFE\uFFFF\uFEFF";
    return text;
}

TEST_F(HostileTest, UnpairedSurrogatesAndControlsAreCutWhole) {
    const std::u16string text = hostileUnits();
    const auto length = static_cast<int32_t>(text.size());
    const int32_t legal = p()->getLegalLen(p(), text.c_str());
    EXPECT_TRUE(legal >= -length && legal <= length && legal != 0) << legal;
    int32_t at = 0;
    while (at < length) {
        TokenType type = TOKEN_OTHER;
        int32_t n = p()->getToken(p(), text.c_str() + at, &type);
        ASSERT_GT(n, 0) << "at " << at;
        at += n;
    }
    EXPECT_EQ(at, length);
}

TEST_F(HostileTest, UnpairedSurrogatesAndControlsThroughTheStages) {
    const std::u16string text = hostileUnits();
    for (const char16_t* type : {u"text", u"digit", u"punc", static_cast<const char16_t*>(nullptr)})
        addToken(root(), type, text.c_str());
    Item* sub = addItem(root(), SubTagName());
    item_set_wstring(sub, "alias", text.c_str());
    Item* phoneme = addItem(root(), PhonemeTagName());
    item_set_wstring(phoneme, "ph", text.c_str());
    item_set_wstring(item_add_daughter(phoneme, nullptr), "text", text.c_str());
    Item* pause = addItem(root(), BreakTagName());
    item_set_wstring(pause, "time", text.c_str());
    reliability::runStages(p(), root());
    const std::vector<Item*> words = below(root(), WordTagName());
    // The text token, the untyped one, the phoneme's word, and one per letter run of the alias (the
    // digit token has no digit).
    EXPECT_EQ(words.size(), 3u + 0x800u);
    EXPECT_EQ(feat(words[0], "name"), text);
    EXPECT_EQ(feat(words[1], "name"), text);
}

TEST_F(HostileTest, DeeplyNestedTreeDoesNotExhaustTheStack) {
    Item* item = root();
    for (int depth = 0; depth < 100000; ++depth) item = item_add_daughter(item, nullptr);
    addToken(item, u"text", u"fondo");
    addToken(item, u"punc", u".");
    reliability::runStages(p(), root());
    const std::vector<Item*> words = below(root(), WordTagName());
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(feat(words[0], "delay"), u"long");
    EXPECT_FALSE(below(words[0], SyllableTagName()).empty());
}

}  // namespace
