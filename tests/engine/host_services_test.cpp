#include "host_services.h"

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
            const std::string* t = host.transcribe(wordFor(i));
            if (i >= kWords) {
                EXPECT_EQ(t, nullptr) << i;
            } else {
                ASSERT_NE(t, nullptr) << i;
                EXPECT_EQ(*t, transcriptionFor(i)) << i;
            }
        }
    }
}

TEST(HostServices, ALexiconThatGrowsIsAskedAgain) {
    Lexicon lexicon;
    lexicon.loadText("casa\tk-a1|z-a\n", "a.tsv");
    HostServices host(&lexicon, false);
    EXPECT_EQ(host.transcribe(u"mare"), nullptr);
    ASSERT_NE(host.transcribe(u"casa"), nullptr);
    lexicon.loadText("mare\tm-a1|r-e\n", "b.tsv");
    ASSERT_NE(host.transcribe(u"mare"), nullptr);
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
        ASSERT_NE(host.transcribe(longWord), nullptr);
        EXPECT_EQ(*host.transcribe(longWord), "a1");
        EXPECT_EQ(host.transcribe(longWord.substr(1)), nullptr);
        for (const char16_t* w : {u"perch\u00E9", u"PERCH\u00C9", u"Perch\u00E9"}) {
            ASSERT_NE(host.transcribe(w), nullptr);
            EXPECT_EQ(*host.transcribe(w), "p-e-r|k-e1");
        }
        host.clearCache();
    }
}

}  // namespace
