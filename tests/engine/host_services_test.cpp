#include "tree/host_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::HostServices;
using engine::Lexicon;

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
        EXPECT_FALSE(host.transcribe(longWord.substr(1)));
        for (const char16_t* w : {u"perch\u00E9", u"PERCH\u00C9", u"Perch\u00E9"}) {
            ASSERT_TRUE(host.transcribe(w));
            EXPECT_EQ(*host.transcribe(w), "p-e-r|k-e1");
        }
        host.clearCache();
    }
}

// Words and transcriptions at the edges of what the host keeps for itself.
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
        {std::u16string(24, u'b'), "b-a1"}, {std::u16string(25, u'b'), "b-a1|b-a"},
        {u"lunga", syllables(60)},   // 60 bytes and the terminator
        {u"lunghe", syllables(64)},  // one past what an entry holds
        {u"lunghi", syllables(200)},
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

}  // namespace
