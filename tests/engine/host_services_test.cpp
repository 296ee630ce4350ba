#include "tree/host_services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using engine::HostServices;
using engine::Lexicon;

// The base-26 digits of `i`, lowest first, follow the stem: 0 gives "parola", 1 "parolab", 26
// "parolaab". The highest digit is never 0, so no two numbers share a word.
std::u16string wordFor(int i) {
    std::u16string w = u"parola";
    for (int k = i; k > 0; k /= 26) w += static_cast<char16_t>(u'a' + k % 26);
    return w;
}

// Mostly distinct transcriptions, so that an answer given to the wrong word shows.
std::string transcriptionFor(int i) {
    static const char* const keys[] = {"a", "e", "i", "o", "u", "O", "E", "j", "J", "L", "S", "w", "z",
                                       "p", "b", "t", "d", "k", "g", "f", "v", "s", "m", "n", "r", "l"};
    constexpr int n = sizeof(keys) / sizeof(keys[0]);
    // For 27 both keys are "e" and 27 % 7 is 6, which gives p-a|e-a1|e-o. The pattern repeats
    // after 26 * 26 * 7 = 4732 numbers.
    return std::string("p-a|") + keys[i % n] + "-a1|" + keys[(i / n) % n] + "-o" + (i % 7 == 0 ? "|t-a" : "");
}

// Far more words than the host keeps, each asked for many times in an order that mixes them: every
// answer is the lexicon's own for that word.
TEST(HostServices, KeptAnswersBelongToTheirWords) {
    Lexicon lexicon;
    std::string text;
    constexpr int kWords = 12000;
    for (int i = 0; i < kWords; ++i) {
        const std::u16string w = wordFor(i);
        text += std::string(w.begin(), w.end()) + "\t" + transcriptionFor(i) + "\n";
    }
    lexicon.loadText(text, "words.tsv");
    HostServices host(&lexicon, false);
    for (int round = 0; round < 3; ++round) {
        for (int step = 0; step < 4 * kWords; ++step) {
            // 7919 shares no factor with 12050, so 12050 steps in a row reach each index once;
            // 48000 steps ask for each at least three times. The last 50 indexes are words the
            // lexicon lacks.
            const int i = static_cast<int>((static_cast<long>(step) * 7919 + round) % (kWords + 50));
            const auto t = host.transcribe(wordFor(i));
            if (i >= kWords) {
                EXPECT_FALSE(t) << i;
            } else {
                ASSERT_TRUE(t) << i;
                EXPECT_EQ(*t, transcriptionFor(i)) << i;
            }
        }
    }
}

TEST(HostServices, ALexiconThatGrowsIsAskedAgain) {
    Lexicon lexicon;
    lexicon.loadText("casa\tk-a1|z-a\n", "a.tsv");
    HostServices host(&lexicon, false);
    // Asked before the word exists: after the second load this miss must no longer count.
    EXPECT_FALSE(host.transcribe(u"mare"));
    ASSERT_TRUE(host.transcribe(u"casa"));
    lexicon.loadText("mare\tm-a1|r-e\n", "b.tsv");
    ASSERT_TRUE(host.transcribe(u"mare"));
    EXPECT_EQ(*host.transcribe(u"mare"), "m-a1|r-e");
    EXPECT_EQ(*host.transcribe(u"CASA"), "k-a1|z-a");
}

TEST(HostServices, LongWordsAndCaseVariants) {
    const std::u16string longWord = std::u16string(2000, u'a') + u"casa";
    Lexicon lexicon;
    lexicon.loadText("Perch\xC3\xA9\tp-e-r|k-e1\n" + std::string(longWord.begin(), longWord.end()) + "\ta1\n",
                     "words.tsv");
    HostServices host(&lexicon, false);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(host.transcribe(longWord));
        EXPECT_EQ(*host.transcribe(longWord), "a1");
        // One letter short of the entry, 2003 units against 2004: comparing only part of a long
        // word would find it.
        EXPECT_FALSE(host.transcribe(longWord.substr(1)));
        for (const char16_t* w : {u"perch\u00E9", u"PERCH\u00C9", u"Perch\u00E9"}) {
            ASSERT_TRUE(host.transcribe(w));
            EXPECT_EQ(*host.transcribe(w), "p-e-r|k-e1");
        }
        host.clearCache();
    }
}

// Words and transcriptions of many sizes, up to past what the host keeps for itself (65,535 units).
TEST(HostServices, EdgesOfTheKeptSizes) {
    auto syllables = [](int n) {
        std::string t = "t-a1";
        while (static_cast<int>(t.size()) < n) t += "|t-a";
        return t.substr(0, static_cast<size_t>(n));  // ends in a whole phone for the sizes below
    };
    const struct {
        std::u16string word;
        std::string transcription;
    } cases[] = {
        {std::u16string(24, u'b'), "b-a1"},
        {std::u16string(25, u'b'), "b-a1|b-a"},
        {u"lunga", syllables(60)},   // 60 bytes and the terminator
        {u"lunghe", syllables(64)},  // one past what an entry holds
        {u"lunghi", syllables(200)},
        {std::u16string(65535, u'c'), "k-a1"},
        {std::u16string(65536, u'c'), "k-a1|k-a"},
        {u"lunghissima", syllables(65532)},
        {u"lunghissimo", syllables(65536)},
    };
    std::string text;
    for (const auto& c : cases)
        text += std::string(c.word.begin(), c.word.end()) + "\t" + c.transcription + "\n";
    Lexicon lexicon;
    lexicon.loadText(text, "words.tsv");
    HostServices host(&lexicon, false);
    for (int round = 0; round < 3; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.transcription.size());
            const auto t = host.transcribe(c.word);
            ASSERT_TRUE(t);
            EXPECT_EQ(*t, c.transcription);
        }
    }
}

// The module's two questions through the record, as its word stage asks them: the length with no buffer,
// then the text into a buffer of length + 1.
struct ModuleAsks {
    explicit ModuleAsks(HostServices& host) : record(host.record()) {
        id = static_cast<uint16_t>(record->registerLanguage(record->context, 0, 0));
    }
    int32_t length(const char16_t* word) const {
        return record->lookupPronunciation(record->context, id, word, nullptr, 0, 0, 0);
    }
    // The text written and its terminator; nothing is written for no transcription.
    int32_t text(const char16_t* word, std::string& out) const {
        std::vector<char> buffer(1024, 'x');
        const int32_t n = record->lookupPronunciation(record->context, id, word, buffer.data(), 0, 0, 0);
        out.clear();
        if (n > 0 && n < 1024 && buffer[static_cast<std::size_t>(n)] == 0) out.assign(buffer.data(), n);
        if (n == 0 && buffer[0] != 'x') out = "written";
        return n;
    }
    HostInterface* record;
    uint16_t id;
};

// Each word asked as the module asks, twice over, gets what a view of it gets from a host of its own:
// words found and not, capitals, odd units (lone surrogates, a noncharacter, a character past the BMP).
TEST(HostServices, TheModulesQuestionsGetTheViewsAnswers) {
    Lexicon lexicon;
    lexicon.loadText("casa\tk-a1|z-a\nperch\xC3\xA9\tp-e-r|k-e1\n", "words.tsv");
    HostServices host(&lexicon, true);
    const ModuleAsks module(host);
    const std::u16string words[] = {
        u"casa",       u"CASA",   u"perch\u00E9", u"mare",       u"casale", u"c",
        u"ca\xD800sa", u"\xDC00", u"a\xFFFF",     u"\U0001F600", u"xyzzy",
    };
    for (int round = 0; round < 2; ++round) {
        for (const std::u16string& w : words) {
            SCOPED_TRACE(std::string(w.begin(), w.end()) + " round " + std::to_string(round));
            HostServices alone(&lexicon, true);
            const auto expected = alone.transcribe(w);
            const int32_t n = module.length(w.c_str());
            std::string text;
            EXPECT_EQ(module.text(w.c_str(), text), n);
            if (!expected || expected->empty()) {
                EXPECT_EQ(n, 0);
                EXPECT_EQ(text, "");
            } else {
                EXPECT_EQ(n, static_cast<int32_t>(expected->size()));
                EXPECT_EQ(text, *expected);
            }
        }
    }
}

// The module may ask its second question with the same pointer after the text there changed: the answer is
// for the word as it is then, whatever its length.
TEST(HostServices, AWordChangedUnderTheSamePointerIsAskedAfresh) {
    Lexicon lexicon;
    lexicon.loadText("casa\tk-a1|z-a\nmare\tm-a1|r-e\nca\tk-a1\ncasale\tk-a|z-a1|l-e\n", "words.tsv");
    HostServices host(&lexicon, false);
    const ModuleAsks module(host);
    const struct {
        const char16_t* then;
        const char* transcription;  // null: none
    } cases[] = {
        {u"mare", "m-a1|r-e"}, {u"ca", "k-a1"}, {u"casale", "k-a|z-a1|l-e"},
        {u"cas", nullptr},     {u"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.then, c.then + std::char_traits<char16_t>::length(c.then)));
        char16_t word[16] = u"casa";
        ASSERT_EQ(module.length(word), 8);
        std::copy(c.then, c.then + std::char_traits<char16_t>::length(c.then) + 1, word);
        std::string text;
        const int32_t n = module.text(word, text);
        if (c.transcription == nullptr) {
            EXPECT_EQ(n, 0);
            EXPECT_EQ(text, "");
        } else {
            EXPECT_EQ(n, static_cast<int32_t>(std::strlen(c.transcription)));
            EXPECT_EQ(text, c.transcription);
        }
    }
}

// Between the two questions the kept answers may be forgotten (a benchmark's cold pass) or made stale (a
// lexicon that grew): the second answer is still the word's own.
TEST(HostServices, TheSecondQuestionAfterTheKeptAnswersChanged) {
    Lexicon lexicon;
    lexicon.loadText("casa\tk-a1|z-a\n", "a.tsv");
    HostServices host(&lexicon, false);
    const ModuleAsks module(host);
    std::string text;
    ASSERT_EQ(module.length(u"casa"), 8);
    host.clearCache();
    EXPECT_EQ(module.text(u"casa", text), 8);
    EXPECT_EQ(text, "k-a1|z-a");
    EXPECT_EQ(module.length(u"mare"), 0);
    lexicon.loadText("mare\tm-a1|r-e\n", "b.tsv");
    EXPECT_EQ(module.text(u"mare", text), 8);
    EXPECT_EQ(text, "m-a1|r-e");
}

// A foreign word is listed whether its answer is new or kept, once for the module's two questions and for a
// run of it: again after another foreign word.
TEST(HostServices, ForeignWordsAreListedFromKeptAnswersToo) {
    HostServices host(nullptr, true);
    const ModuleAsks module(host);
    std::string text;
    for (const char16_t* w : {u"weekend", u"casa", u"weekend", u"show", u"weekend"}) {
        ASSERT_GT(module.length(w), 0);
        ASSERT_GT(module.text(w, text), 0);
    }
    EXPECT_TRUE(host.transcribe(u"show"));
    EXPECT_EQ(host.takeForeignWords(),
              (std::vector<std::u16string>{u"weekend", u"show", u"weekend", u"show"}));
    host.clearCache();
    EXPECT_TRUE(host.takeForeignWords().empty());
}

}  // namespace
