// CreatePhonemeWord item shapes and the IPA vowel set.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "tree_test_util.h"

using tree_test::add;
using tree_test::Tree;
using tree_test::value;

namespace {

// The syllables below a word as "tone:phone phone|tone:phone", checking each item's shape on the way.
std::u16string render(Item* word) {
    std::u16string out;
    for (Item* syl = item_daughter(word); syl != nullptr; syl = item_next(syl)) {
        if (value(syl, "tag") != SyllableTagName()) continue;
        EXPECT_EQ(item_feat_count(syl), 2);
        EXPECT_STREQ(item_feat_name_at(syl, 0), "tag");
        EXPECT_STREQ(item_feat_name_at(syl, 1), "tone");
        if (!out.empty()) out += u'|';
        out += value(syl, "tone") + u':';
        for (Item* ph = item_daughter(syl); ph != nullptr; ph = item_next(ph)) {
            EXPECT_EQ(item_feat_count(ph), 2);
            EXPECT_STREQ(item_feat_name_at(ph, 0), "tag");
            EXPECT_STREQ(item_feat_name_at(ph, 1), "name");
            EXPECT_EQ(value(ph, "tag"), PhoneTagName());
            EXPECT_EQ(item_daughter(ph), nullptr);
            if (ph != item_daughter(syl)) out += u' ';
            out += value(ph, "name");
        }
    }
    return out;
}

struct Case {
    std::u16string ph;
    std::u16string expected;
};

void expectCases(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string(c->ph.begin(), c->ph.end()));
        Tree t;
        Item* word = add(t.root, WordTagName());
        EXPECT_EQ(CreatePhonemeWord(word, c->ph.c_str()), 0);
        EXPECT_EQ(render(word), c->expected);
    }
}

TEST(CreatePhonemeWord, LookupFormat) {
    const Case cases[] = {
        {u"m-a1-r|ts-o", u"1:m a r|0:\u02A6 o"},
        {u"t-a0-n|t-o", u"1:t a n|0:t o"},            // any digit stresses
        {u"m-a1-r|\u02A6-o", u"1:m a r|0:\u02A6 o"},  // IPA written directly
        {u"O-E-J-L-S|tS-dZ-dz-g", u"0:\u0254 \u025B \u0272 \u028E \u0283|0:\u02A7 \u02A4 \u02A3 \u0261"},
        {u"x-a-gg", u"0:x a gg"},  // unknown phones keep their text
        {u"|a||", u"0:a"},
        {u"a--o", u"0:a o"},
        {u"-a-", u"0:a"},
        {u"p-a1|5", u"1:p a|1:"},   // a digit alone: stressed, one phone with an empty name
        {u"p-a12", u"1:p a1"},      // only the last character is a stress mark
        {u"a|-|o", u"0:a|0:|0:o"},  // a syllable of separators: as the stage makes it, without phones
        {u"\u02C8t\u0283a|o", u"0:\u02C8t\u0283a|0:o"},  // a separator decides: IPA marks are then text
    };
    expectCases(std::begin(cases), std::end(cases));
}

// Texts without "-" or "|", as SSML authors write them.
TEST(CreatePhonemeWord, IpaAndSampaText) {
    const Case cases[] = {
        // SAMPA-like ASCII: the longest key first.
        {u"tSao", u"1:\u02A7 a o"},  // one syllable, no mark: stressed
        {u"ka'fE", u"0:k a|1:f \u025B"},
        {u"\"pit.tsa", u"1:p i t|0:\u02A6 a"},
        {u"dzE1.ro", u"1:\u02A3 \u025B|0:r o"},  // a digit stresses its syllable
        {u"%ka.fe\"lat.te", u"0:k a|0:f e|1:l a t|0:t e"},
        {u"ka:.sa", u"0:k a\u02D0|0:s a"},
        {u"gnO.kki", u"0:\u0261 n \u0254|0:k k i"},
        // IPA.
        {u"\u02C8t\u0283a.o", u"1:t \u0283 a|0:o"},  // untied: two phones
        {u"\u02C8t\u0361\u0283a.o", u"1:t\u0361\u0283 a|0:o"},
        {u"t\u035Cs", u"0:t\u035Cs"},
        {u"t\u0361S", u"0:t\u0361\u0283"},  // the tied letter is a key too
        {u"kaf\u02C8f\u025B", u"0:k a f|1:f \u025B"},
        {u"\u02CCkaf.fe\u02C8lat.te", u"0:k a f|0:f e|1:l a t|0:t e"},
        {u"t\u02B0a\u02D0\u02D1", u"1:t\u02B0 a\u02D0\u02D1"},
        {u"k\u02B7\u02B2a\u0303\u0301n", u"1:k\u02B7\u02B2 a\u0303\u0301 n"},
        {u"\u02A7a\u02A4\u02A6\u02A3", u"1:\u02A7 a \u02A4 \u02A6 \u02A3"},
        {u"a\xD835\xDC4E", u"1:a \xD835\xDC4E"},  // a pair is one character
        // Cuts: empty pieces make nothing, a stress mark waits for its syllable.
        {u"/\u02C8ka.za/", u"1:k a|0:z a"},
        {u"[ka \u02C8za]", u"0:k a|1:z a"},
        {u"..ka..\u02C8..za..", u"0:k a|1:z a"},
        {u"ka.12.za", u"0:k a|0:z a"},
        {u"at\u0361.\u0283a", u"0:a t\u0361|0:\u0283 a"},  // a tie does not reach over a cut
        {u"\u0283", u"0:\u0283"},                          // no vowel, no stress
        {u"#", u"0:#"},
        {u"\u02D0a", u"1:\u02D0 a"},  // a mark with nothing before it is a phone of its own
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST(CreatePhonemeWord, AppendsAfterExistingDaughtersAndIsWalkable) {
    Tree t;
    Item* phoneme = add(t.root, PhonemeTagName());
    Item* word = add(phoneme, WordTagName());
    Item* leaf = add(word);
    item_set_wstring(leaf, "text", u"ciao");
    ASSERT_EQ(CreatePhonemeWord(word, u"tS-a1-o"), 0);
    ASSERT_EQ(CreatePhonemeWord(word, u"b-a"), 0);  // a second call adds a second set
    EXPECT_EQ(item_daughter(word), leaf);
    EXPECT_EQ(render(word), u"1:\u02A7 a o|0:b a");
    EXPECT_EQ(tree_test::walkForward(word, PhoneTagName()).size(), 5u);
    EXPECT_EQ(tree_test::walkForward(t.root, SyllableTagName()).size(), 2u);
}

TEST(CreatePhonemeWord, LongTextsAreTakenWhole) {
    // Far beyond the stage's working buffers: a 40-unit phone and a 300-phone syllable.
    std::u16string longPhone(40, u'x');
    std::u16string ph = u"a-" + longPhone + u"1|";
    std::u16string expected = u"1:a " + longPhone + u"|0:";
    for (int i = 0; i < 300; ++i) {
        ph += i == 0 ? u"t" : u"-t";
        expected += i == 0 ? u"t" : u" t";
    }
    Tree t;
    Item* word = add(t.root, WordTagName());
    ASSERT_EQ(CreatePhonemeWord(word, ph.c_str()), 0);
    EXPECT_EQ(render(word), expected);

    // IPA text: a phone with 1000 marks, then 20,000 syllables.
    std::u16string ipa = u"a" + std::u16string(1000, u'\u0301');
    expected = u"0:" + ipa;
    for (int i = 0; i < 20000; ++i) {
        ipa += i % 2 == 0 ? u".\u02C8t\u0361\u0283a" : u".ka";
        expected += i % 2 == 0 ? u"|1:t\u0361\u0283 a" : u"|0:k a";
    }
    Item* ipaWord = add(t.root, WordTagName());
    ASSERT_EQ(CreatePhonemeWord(ipaWord, ipa.c_str()), 0);
    EXPECT_EQ(render(ipaWord), expected);
}

TEST(CreatePhonemeWord, BadArgumentsMakeNothing) {
    Tree t;
    Item* word = add(t.root, WordTagName());
    EXPECT_EQ(CreatePhonemeWord(word, nullptr), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(CreatePhonemeWord(word, u""), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(CreatePhonemeWord(word, u"||"), UTILS_BAD_ARGUMENT);
    for (const char16_t* marks : {u"\u02C8", u"..", u" 1 ", u"/\u02CC%/"})
        EXPECT_EQ(CreatePhonemeWord(word, marks), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(CreatePhonemeWord(nullptr, u"a"), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(item_daughter(word), nullptr);
}

TEST(CreatePhonemeWord, OutOfMemoryLeavesTheWordAsItWas) {
    const Case cases[] = {
        {u"m-a1-r|xyz-o", u"1:m a r|0:xyz o"},
        {u"\u02C8mar.t\u0361so\u02D0", u"1:m a r|0:t\u0361s o\u02D0"},
    };
    for (const Case& c : cases) {
        Tree t;
        Item* word = add(t.root, WordTagName());
        Item* leaf = add(word);
        item_set_wstring(leaf, "text", u"marzo");
        // Fail each allocation of the call in turn, until a run needs no failure.
        for (long skip = 0;; ++skip) {
            SCOPED_TRACE(skip);
            utils_fault_arm(UTILS_FAULT_ALLOC, skip, 0);
            const int result = CreatePhonemeWord(word, c.ph.c_str());
            const bool fired = utils_fault_fired(UTILS_FAULT_ALLOC) != 0;
            utils_fault_disarm_all();
            if (!fired) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(render(word), c.expected);
                EXPECT_GT(skip, 0);
                break;
            }
            EXPECT_EQ(result, UTILS_NO_MEMORY);
            EXPECT_EQ(item_daughter(word), leaf);
            EXPECT_EQ(item_last_daughter(word), leaf);
            ASSERT_LT(skip, 1000);
        }
    }
}

TEST(IsIPAVowel, VowelsAndNot) {
    const std::u16string vowels =
        u"aeiouy\u0251\u0250\u0252\u00E6\u025B\u025C\u025E\u0258\u0259\u0275\u0268\u0289\u026A\u028F\u028A"
        u"\u0264\u026F\u00F8\u0153\u0276\u028C\u0254"
        u"\u00E0\u00E8\u00E9\u00EC\u00F2\u00F9";  // precomposed
    const std::u16string others =
        u"jwAEIOUYbcdfgkmnpqrstvxz#0 "
        u"-|\u0261\u0272\u028E\u0283\u02A6\u02A7\u02A4\u02A3\u031A\u00C0\u00C9\u0186"
        u"\u0190\uFFFD\u0300";
    for (char16_t v : vowels) EXPECT_NE(IsIPAVowel(v), 0) << std::hex << static_cast<int>(v);
    for (char16_t c : others) EXPECT_EQ(IsIPAVowel(c), 0) << std::hex << static_cast<int>(c);
    EXPECT_EQ(IsIPAVowel(0), 0);
}

}  // namespace
