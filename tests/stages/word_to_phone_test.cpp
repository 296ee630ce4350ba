// Word to phone: the lookup protocol, the cutting of transcriptions, the buffer, and the coda marks.
#include <climits>

#include "phones.h"
#include "stage_fixture.h"

namespace {

using Names = std::vector<std::string>;

struct Syllable {
    std::string tone;
    Names phones;
    bool operator==(const Syllable&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Syllable. The quotes keep an empty phone name visible in a failure message.
void PrintTo(const Syllable& s, std::ostream* os) {
    *os << "tone " << s.tone << " [";
    for (const std::string& p : s.phones) *os << '"' << p << "\" ";
    *os << ']';
}

// The syllables and phone names below a word, in order; checks the features' order on the way.
std::vector<Syllable> syllablesOf(Item* word) {
    std::vector<Syllable> out;
    for (Item* syllable : daughters(word)) {
        EXPECT_EQ(feat(syllable, "tag"), u16(SyllableTagName()));
        EXPECT_EQ(item_feat_count(syllable), 2);
        // Two features with the tone at index 1 leave index 0 for the tag, so the order of setting
        // is part of the check.
        EXPECT_STREQ(item_feat_name_at(syllable, 1), "tone");
        Syllable s{utf8(feat(syllable, "tone")), {}};
        for (Item* phone : daughters(syllable)) {
            EXPECT_EQ(feat(phone, "tag"), u16(PhoneTagName()));
            EXPECT_EQ(item_feat_count(phone), 2);
            s.phones.push_back(utf8(feat(phone, "name")));
        }
        out.push_back(s);
    }
    return out;
}

// The coda mark, U+031A, is a code point of its own, so a marked name is the plain name with this
// text appended.
const std::string kMarkedN = "n\u031A";
const std::string kScriptG = "\u0261";

class Cutting : public StageTest {};

TEST_F(Cutting, TranscriptionsGiveSyllablesTonesAndPhones) {
    // A bar ends a syllable and a hyphen ends a phone. In "t-a1-n|t-o" the digit gives the first
    // syllable tone 1, the second has no digit and gets 0, and n is marked because it follows the
    // vowel. Bars with nothing between them add no syllable, while a lone hyphen between bars
    // gives one without phones.
    const struct {
        // A digit counts only at the end of a piece, and its value does not matter: "a0" and "a9"
        // both give tone 1. In "t3t" it stands inside, so the tone stays 0 and the piece gives a
        // phone with an empty name. Unknown keys and the overlong piece keep their place as empty
        // names too.
        std::string transcription;
        // A mark needs a vowel earlier in the syllable: "s-t-r" has none and stays bare, while
        // "a-t-a-r-n" marks t, r and n, the t even though another vowel follows. Some consonants,
        // such as s and z, stay bare after a vowel.
        std::vector<Syllable> syllables;
    } cases[] = {
        {"t-a1-n|t-o", {{"1", {"t", "a", kMarkedN}}, {"0", {"t", "o"}}}},
        {"p-O1-s|t-a", {{"1", {"p", "\u0254", "s"}}, {"0", {"t", "a"}}}},
        {"|a||", {{"0", {"a"}}}},
        {"a--o", {{"0", {"a", "o"}}}},
        {"a|-|o", {{"0", {"a"}}, {"0", {}}, {"0", {"o"}}}},
        {"k-a0-z|a", {{"1", {"k", "a", "z"}}, {"0", {"a"}}}},
        {"a9", {{"1", {"a"}}}},
        {"t-5", {{"1", {"t", ""}}}},
        {"t3t-a", {{"0", {"", "a"}}}},
        {"g-a-g", {{"0", {kScriptG, "a", kScriptG}}}},
        {"ts-a1-tS|dZ-E-dz", {{"1", {"\u02A6", "a", "\u02A7"}}, {"0", {"\u02A4", "\u025B", "\u02A3"}}}},
        {"J-L-S-w-j-#", {{"0", {"\u0272", "\u028E", "\u0283", "w", "j", "#"}}}},
        {"a-t-a-r-n", {{"0", {"a", "t\u031A", "a", "r\u031A", kMarkedN}}}},
        {"n-a-J-b-d-k-l-m-p",
         {{"0",
           {"n", "a", "\u0272\u031A", "b\u031A", "d\u031A", "k\u031A", "l\u031A", "m\u031A", "p\u031A"}}}},
        {"s-t-r", {{"0", {"s", "t", "r"}}}},
        {"x@-a-Q", {{"0", {"", "a", ""}}}},
        {"aaaaaaaaaaaaaaaaaaaa1|t-o", {{"1", {""}}, {"0", {"t", "o"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transcription);
        Tree tree;
        Item* word = addWord(tree.root(), u"parola");
        host_.say(u"parola", c.transcription);

        EXPECT_EQ(IT_Word2Phone(&processor_, tree.root()), 0);

        EXPECT_EQ(syllablesOf(word), c.syllables);
    }
}

// Every key of the lookup's inventory names its phone the same way here and in the host's
// CreatePhonemeWord, and the inventory's vowels are the host's IPA vowels.
TEST_F(Cutting, EveryInventoryKeyGivesItsIpaValueHereAndInTheHost) {
    for (const HostPhone& phone : kHostPhones) {
        SCOPED_TRACE(phone.key);
        const std::string ipa = utf8(std::u16string(1, phone.ipa));
        // The leading vowel puts the phone where a coda mark is due, so one transcription tests
        // both the key's IPA value and its coda flag.
        const std::string transcription = std::string("a-") + phone.key;
        Tree tree;
        Item* word = addWord(tree.root(), u"parola");
        host_.say(u"parola", transcription);
        IT_Word2Phone(&processor_, tree.root());
        const std::string expected = phone.coda != 0 ? ipa + "\u031A" : ipa;
        EXPECT_EQ(syllablesOf(word), (std::vector<Syllable>{{"0", {"a", expected}}}));

        Tree hostTree;
        Item* hostWord = addWord(hostTree.root(), u"parola");
        const std::u16string wide(phone.key, phone.key + std::strlen(phone.key));
        ASSERT_EQ(CreatePhonemeWord(hostWord, (wide + u"-").c_str()), 0);
        // No mark is expected, not even for a coda phone: the key stands without a vowel before
        // it, and CreatePhonemeWord is called directly, without the stage's mark pass.
        EXPECT_EQ(syllablesOf(hostWord), (std::vector<Syllable>{{"0", {ipa}}}));

        EXPECT_EQ(IsIPAVowel(phone.ipa) != 0, phone.vowel != 0);
    }
}

TEST_F(Cutting, LongSyllableStaysWhole) {
    std::string transcription;
    std::vector<Syllable> expected(1, Syllable{"1", {}});
    // Builds one syllable of 121 phones whose only digit stands in the middle, so the tone must
    // hold for the phones on both sides of it. The text has 59 pairs of four characters, one of
    // five and the closing three, 244 in all.
    for (int i = 0; i < 60; ++i) {
        transcription += i == 30 ? "t-a1-" : "t-a-";
        expected[0].phones.insert(expected[0].phones.end(), {i == 0 ? "t" : "t\u031A", "a"});
    }
    transcription += "r|o";
    expected[0].phones.push_back("r\u031A");
    expected.push_back({"0", {"o"}});
    ASSERT_GT(transcription.size(), 200u);
    Item* word = addWord(root(), u"lunga");
    host_.say(u"lunga", transcription);

    IT_Word2Phone(&processor_, root());

    EXPECT_EQ(syllablesOf(word), expected);
}

class Lookup : public StageTest {};

TEST_F(Lookup, AsksTheLengthThenFillsTheBuffer) {
    // The value needs more than 16 bits; the calls are expected to carry its low 16, 0x2345.
    processor_.lexiconId = 0x12345;
    Item* first = addWord(root(), u"uno");
    // A word item without a name, followed by one with an empty name. Neither appears in the
    // expected calls, so the stage must pass over both without asking the host.
    addItem(root(), {{"tag", WordTagName()}});
    addWord(root(), u"");
    Item* unknown = addWord(root(), u"xyz");
    Item* refused = addWord(root(), u"niente");
    Item* last = addWord(root(), u"due");
    host_.say(u"uno", "u1-n|o");
    host_.say(u"due", "d-u1|e");
    host_.report(u"niente", -3);

    IT_Word2Phone(&processor_, root());

    // The first call has no buffer and asks for the length; a second one with a buffer follows
    // only when there is text to fetch. The unknown and the refused word stop after the first, and
    // the run goes on.
    const struct {
        const char* word;
        bool withBuffer;
    } expected[] = {{"uno", false},    {"uno", true},  {"xyz", false},
                    {"niente", false}, {"due", false}, {"due", true}};
    ASSERT_EQ(host_.calls.size(), std::size(expected));
    for (size_t i = 0; i < host_.calls.size(); ++i) {
        const LookupCall& call = host_.calls[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(utf8(call.word), expected[i].word);
        EXPECT_EQ(call.withBuffer, expected[i].withBuffer);
        EXPECT_EQ(call.lexicon, 0x2345);
        EXPECT_EQ(call.a, 0);
        EXPECT_EQ(call.b, 1);
        EXPECT_EQ(call.c, 0);
    }
    EXPECT_EQ(syllablesOf(first), (std::vector<Syllable>{{"1", {"u", kMarkedN}}, {"0", {"o"}}}));
    EXPECT_TRUE(daughters(unknown).empty());
    EXPECT_TRUE(daughters(refused).empty());
    EXPECT_EQ(syllablesOf(last).size(), 2u);
}

// A transcription of `length` bytes: syllables "a" cut by "|".
std::string syllableRow(size_t length) {
    // Even positions take the vowel and odd ones the bar, so length 5 gives "a|a|a" and three
    // syllables. An even length ends in a bar, which adds none, so the count is (length + 1) / 2
    // either way.
    std::string s;
    while (s.size() < length) s += s.size() % 2 == 0 ? 'a' : '|';
    return s;
}

TEST_F(Lookup, OneBufferGrownOnlyWhenTheTranscriptionDoesNotFit) {
    // The lengths stand on both sides of the limit: 1023 bytes fit the starting buffer and 1024 do
    // not. The next two fit what the first growth left, but 1025 must grow it again, so a growth
    // step with room to spare would fail this test.
    const size_t lengths[] = {1023, 1024, 1000, 1024, 1025, 3000};
    const long growths[] = {0, 1, 0, 0, 1, 1};
    std::vector<Item*> words;
    for (size_t i = 0; i < std::size(lengths); ++i) {
        std::u16string name = u"w" + std::u16string(1, static_cast<char16_t>(u'a' + i));
        words.push_back(addWord(root(), name));
        host_.say(name, syllableRow(lengths[i]));
    }
    // Counts, without failing any, the allocations between a word's two lookups.
    std::vector<long> seen;
    // Arming with LONG_MAX lets no allocation fail but counts them from the length call on. The
    // fill call reads the count and disarms before the stage builds items from the text, so their
    // allocations stay out of it. The lambda refers to the local vector, which has to live through
    // the run.
    host_.onCall = [&seen](const LookupCall& call) {
        if (!call.withBuffer) {
            utils_fault_arm(UTILS_FAULT_ALLOC, LONG_MAX, 0);
        } else {
            seen.push_back(utils_fault_calls(UTILS_FAULT_ALLOC));
            utils_fault_disarm_all();
        }
    };

    IT_Word2Phone(&processor_, root());

    EXPECT_EQ(seen, std::vector<long>(std::begin(growths), std::end(growths)));
    for (size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(daughters(words[i]).size(), (lengths[i] + 1) / 2) << i;
}

// The buffer serves every word: what an earlier, longer transcription left behind it is no part of a
// later one that the host wrote without a terminator.
TEST_F(Lookup, ReportedLengthEndsAnUnterminatedTranscription) {
    host_.writesTerminator = false;
    Item* longer = addWord(root(), u"lungo");
    Item* shorter = addWord(root(), u"re");
    host_.say(u"lungo", "l-u1-n|g-o|s-t-o");
    host_.say(u"re", "r-e1");

    EXPECT_EQ(IT_Word2Phone(&processor_, root()), 0);

    EXPECT_EQ(syllablesOf(longer).size(), 3u);
    EXPECT_EQ(syllablesOf(shorter), (std::vector<Syllable>{{"1", {"r", "e"}}}));
}

// Where the host wrote nothing, the first buffer reads as zeros, whatever an earlier call left on the
// stack where it stands: the transcription ends where the host stopped writing.
TEST_F(Lookup, BytesTheHostDidNotWriteReadAsZero) {
    host_.say(u"lungo", "l-u1-n|g-o|s-t-o|l-u1-n|g-o|s-t-o");
    {
        Tree earlier;
        addWord(earlier.root(), u"lungo");
        ASSERT_EQ(IT_Word2Phone(&processor_, earlier.root()), 0);
    }
    host_.writesTerminator = false;
    host_.overstates = 24;
    Item* shorter = addWord(root(), u"re");
    host_.say(u"re", "r-e1");

    EXPECT_EQ(IT_Word2Phone(&processor_, root()), 0);

    EXPECT_EQ(syllablesOf(shorter), (std::vector<Syllable>{{"1", {"r", "e"}}}));
}

// Only the word that needed the growth is lost. The stage must still have a usable buffer for
// "poco" and must try to grow again for the 1501 bytes of "ancora".
TEST_F(Lookup, FailedGrowthPassesOverOneWordOnly) {
    Item* big = addWord(root(), u"grande");
    Item* small = addWord(root(), u"poco");
    Item* again = addWord(root(), u"ancora");
    host_.say(u"grande", syllableRow(2001));
    host_.say(u"poco", "p-O1|k-o");
    host_.say(u"ancora", syllableRow(1501));
    host_.onCall = [](const LookupCall& call) {
        // Armed inside the length call, so the next allocation, the growth for 2001 bytes, is the
        // one that fails.
        if (!call.withBuffer && call.word == u"grande") utils_fault_arm(UTILS_FAULT_ALLOC, 0, 0);
    };

    // The error is returned although later words were processed, so this result does not mean that
    // the tree is unchanged.
    EXPECT_EQ(IT_Word2Phone(&processor_, root()), UTILS_NO_MEMORY);

    EXPECT_TRUE(utils_fault_fired(UTILS_FAULT_ALLOC));
    EXPECT_TRUE(daughters(big).empty());
    EXPECT_EQ(host_.fillCalls(), 2u) << "no fill call without room for the text";
    EXPECT_EQ(daughters(small).size(), 2u);
    EXPECT_EQ(daughters(again).size(), 751u);
}

// The first buffer needs no allocation: with every allocation failing, each word is still looked up,
// only the items for it are lost, and nothing leaks.
TEST_F(Lookup, TranscriptionsThatFitNeedNoAllocation) {
    addWord(root(), u"casa");
    addWord(root(), u"mare");
    host_.say(u"casa", "k-a1|z-a");
    host_.say(u"mare", "m-a1|r-e");
    const size_t live = utils_live_blocks();
    utils_fault_arm(UTILS_FAULT_ALLOC, 0, 1);

    EXPECT_EQ(IT_Word2Phone(&processor_, root()), UTILS_NO_MEMORY);

    utils_fault_disarm_all();
    EXPECT_EQ(host_.calls.size(), 4u);
    EXPECT_EQ(utils_live_blocks(), live);
}

class WordChoice : public StageTest {};

TEST_F(WordChoice, OtherLanguagesAreLeftAlone) {
    item_set_wstring(root(), "xml:lang", u"it-IT");
    Item* english = addItem(root(), {{"tag", u"voice"}, {"xml:lang", u"en-US"}});
    addWord(english, u"house");
    Item* phoneme = addItem(english, {{"tag", PhonemeTagName()}, {"ph", u"h a U s"}});
    addWord(phoneme, u"house");
    Item* italian = addWord(root(), u"casa");
    host_.say(u"house", "h-a1-w-s");
    host_.say(u"casa", "k-a1|z-a");
    const std::string englishBefore = dump(english);

    IT_Word2Phone(&processor_, root());

    EXPECT_EQ(dump(english), englishBefore);
    ASSERT_EQ(host_.calls.size(), 2u);
    EXPECT_EQ(host_.calls[0].word, u"casa");
    EXPECT_EQ(syllablesOf(italian).size(), 2u);
}

// Words that all inherit their language from the top of the tree: looked up only where it is this
// module's, or where nothing says which it is.
TEST_F(WordChoice, TheTreesOwnLanguageDecidesForAllItsWords) {
    struct Case {
        const char16_t* language;  // of the root; null for none
        bool lookedUp;
    };
    const Case cases[] = {{u"it-IT", true}, {u"en-US", false}, {nullptr, true}};
    host_.say(u"casa", "k-a1|z-a");
    host_.say(u"mare", "m-a1|r-e");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language != nullptr ? utf8(c.language) : "none");
        host_.calls.clear();
        Tree tree;
        if (c.language != nullptr) item_set_wstring(tree.root(), "xml:lang", c.language);
        Item* casa = addWord(addItem(tree.root(), {{"tag", TokenTagName()}}), u"casa");
        Item* mare = addWord(addItem(tree.root(), {{"tag", TokenTagName()}}), u"mare");

        IT_Word2Phone(&processor_, tree.root());

        EXPECT_EQ(host_.calls.size(), c.lookedUp ? 4u : 0u);
        EXPECT_EQ(syllablesOf(casa).size(), c.lookedUp ? 2u : 0u);
        EXPECT_EQ(syllablesOf(mare).size(), c.lookedUp ? 2u : 0u);
    }
}

TEST_F(WordChoice, WordBelowAPhonemeItemIsNotLookedUp) {
    Item* phoneme = addItem(root(), {{"tag", PhonemeTagName()}, {"ph", u"tS-a1|o"}});
    Item* word = addWord(phoneme, u"ciao");
    // A parent without "tag" is no phoneme item.
    Item* plain = addItem(root(), {{"ph", u"k a1 z a"}});
    Item* looked = addWord(plain, u"casa");
    host_.say(u"ciao", "tS-a1|o");
    host_.say(u"casa", "k-a1|z-a");

    // The reference is built by CreatePhonemeWord alone. In "tS-a1|o" no consonant follows a vowel
    // within its syllable, so the mark pass has nothing to add and the two dumps can be equal.
    Tree reference;
    Item* refPhoneme = addItem(reference.root(), {{"tag", PhonemeTagName()}, {"ph", u"tS-a1|o"}});
    Item* refWord = addWord(refPhoneme, u"ciao");
    CreatePhonemeWord(refWord, u"tS-a1|o");

    IT_Word2Phone(&processor_, root());

    ASSERT_EQ(host_.calls.size(), 2u);
    EXPECT_EQ(host_.calls[0].word, u"casa");
    EXPECT_EQ(syllablesOf(looked).size(), 2u);
    // What the host builds for the word, and nothing of the lookup's.
    EXPECT_EQ(daughters(word).size(), 2u);
    EXPECT_EQ(dump(word), dump(refWord));
}

// The stage may be run on the phoneme item itself.
TEST_F(WordChoice, PhonemeItemAsTheRootNamesItsWordItself) {
    Item* phoneme = addItem(root(), {{"tag", PhonemeTagName()}, {"ph", u"tS-a1|o"}});
    Item* word = addWord(phoneme, u"ciao");
    host_.say(u"ciao", "k-a1|z-a");

    EXPECT_EQ(IT_Word2Phone(&processor_, phoneme), 0);

    EXPECT_TRUE(host_.calls.empty());
    EXPECT_EQ(syllablesOf(word), (std::vector<Syllable>{{"1", {"\u02A7", "a"}}, {"0", {"o"}}}));
}

TEST_F(WordChoice, SecondRunAddsSyllablesWithoutSecondMarks) {
    Item* word = addWord(root(), u"tanto");
    host_.say(u"tanto", "t-a1-n|t-o");
    const std::vector<Syllable> once = {{"1", {"t", "a", kMarkedN}}, {"0", {"t", "o"}}};

    IT_Word2Phone(&processor_, root());
    EXPECT_EQ(syllablesOf(word), once);
    // The second run asks the host again and appends new syllables after the old ones. The mark
    // pass meets the old ones too, and their marked n must stay as it is.
    IT_Word2Phone(&processor_, root());

    std::vector<Syllable> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(syllablesOf(word), twice);
    EXPECT_EQ(host_.lengthCalls(), 2u);
    EXPECT_EQ(host_.fillCalls(), 2u);
}

class Marks : public StageTest {
  protected:
    // A syllable built by hand, as a host or an earlier stage may leave one.
    Item* addSyllable(Item* owner, const std::vector<const char16_t*>& phones) {
        Item* syllable = addItem(owner, {{"tag", SyllableTagName()}, {"tone", u"0"}});
        for (const char16_t* name : phones) {
            Item* phone = addTagged(syllable, PhoneTagName());
            if (name != nullptr) item_set_wstring(phone, "name", name);
        }
        return syllable;
    }
};

TEST_F(Marks, EverySyllableBelowTheRootIsMarked) {
    Item* word = addWord(root(), u"");
    // Marking starts after the first vowel, so m in the last row is marked although e follows. A
    // nameless phone neither counts as a vowel nor stops the pass. Names that are not a single
    // listed consonant, such as "tt", the already marked t and the empty one, stay unchanged.
    const struct {
        std::vector<const char16_t*> phones;
        Names expected;
    } cases[] = {
        {{u"a", u"g", u"\u0261", u"t"}, {"a", "g\u031A", kScriptG, "t\u031A"}},
        {{nullptr, u"a", u"t"}, {"", "a", "t\u031A"}},
        {{nullptr, u"t", u"r"}, {"", "t", "r"}},
        {{u"o", u"tt", u"t\u031A", u"", u"s", u"\u0272"}, {"o", "tt", "t\u031A", "", "s", "\u0272\u031A"}},
        {{u"\u0254", u"m", u"e", u"l"}, {"\u0254", "m\u031A", "e", "l\u031A"}},
    };
    std::vector<Item*> syllables;
    for (const auto& c : cases) syllables.push_back(addSyllable(word, c.phones));
    Item* english = addSyllable(word, {u"a", u"t"});
    item_set_wstring(english, "xml:lang", u"en-US");

    IT_Word2Phone(&processor_, root());

    for (size_t i = 0; i < syllables.size(); ++i)
        EXPECT_EQ(names(daughters(syllables[i])), cases[i].expected) << i;
    EXPECT_EQ(names(daughters(english)), (Names{"a", "t"}));
}

// The marks of syllables the stage cuts itself come out as if the mark pass had made them: also where
// the host made the syllables (a phoneme item) or where a syllable around a looked-up word reaches into
// its phones.
TEST_F(Marks, HostMadeAndEnclosingSyllablesAreMarkedToo) {
    Item* phoneme = addItem(root(), {{"tag", PhonemeTagName()}, {"ph", u"k-a1-l|d-o"}});
    Item* fromPhoneme = addWord(phoneme, u"caldo");
    // This syllable holds the phone a and then a word, so its phones reach down into the word's
    // own syllables.
    Item* around = addSyllable(root(), {u"a"});
    Item* inside = addWord(around, u"tanto");
    host_.say(u"tanto", "t-a1-n|t-o");

    IT_Word2Phone(&processor_, root());

    EXPECT_EQ(syllablesOf(fromPhoneme),
              (std::vector<Syllable>{{"1", {"k", "a", "l\u031A"}}, {"0", {"d", "o"}}}));
    // The enclosing syllable's vowel comes first, so every listed consonant below it is marked, also
    // the t that opens the word's second syllable.
    EXPECT_EQ(syllablesOf(inside),
              (std::vector<Syllable>{{"1", {"t\u031A", "a", kMarkedN}}, {"0", {"t\u031A", "o"}}}));
}

}  // namespace
