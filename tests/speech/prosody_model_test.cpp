// The prosody model on sentences built by hand: each parameter of data/prosody.tsv does what its row says,
// and the table is read strictly.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "speech/prosody.h"
#include "speech/sentence_reader.h"
#include "speech/speech_data.h"

namespace speech {
namespace {

// A word from its syllables: "ca|'sa" is two syllables, the second stressed; phones are the lookup's keys
// cut by "-" ("tS-a").
WordIn word(const std::string& written, PauseKind pause = PauseKind::None) {
    WordIn w;
    w.name = written;
    w.pause = pause;
    std::stringstream syllables(written);
    std::string syl;
    while (std::getline(syllables, syl, '|')) {
        SyllableIn s;
        if (!syl.empty() && syl[0] == '\'') {
            s.stressed = true;
            syl.erase(0, 1);
        }
        std::stringstream phones(syl);
        std::string key;
        bool vowelSeen = false;
        while (std::getline(phones, key, '-')) {
            PhoneIn p{key, phoneClass(key), false};
            p.coda = vowelSeen && p.cls != PhoneClass::Vowel;
            if (p.cls == PhoneClass::Vowel) vowelSeen = true;
            s.phones.push_back(p);
        }
        w.syllables.push_back(s);
    }
    return w;
}

SentenceIn sentence(std::initializer_list<WordIn> words, SentenceKind kind = SentenceKind::Statement) {
    SentenceIn s;
    s.words = words;
    s.kind = kind;
    return s;
}

std::vector<Segment> plan(const SentenceIn& s, double rate = 1) {
    Settings settings;
    settings.rate = rate;
    settings.voicePitch = 100;
    return ProsodyModel::standard().plan(s, settings);
}

// The duration of the n-th segment named `phone` (0 when there is none).
double ms(const std::vector<Segment>& segments, const std::string& phone, int n = 0) {
    for (const Segment& s : segments)
        if (s.phone == phone && n-- == 0) return s.ms;
    return 0;
}

double value(const char* name) {
    return ProsodyModel::standard().value(name);
}

TEST(ProsodyTable, EveryRowIsKnownAndEveryNameHasARow) {
    std::set<std::string> rows;
    std::stringstream table{std::string(dataFile("prosody.tsv"))};
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::string name = line.substr(0, line.find('\t'));
        EXPECT_TRUE(rows.insert(name).second) << name << " twice";
        EXPECT_FALSE(std::isnan(ProsodyModel::standard().value(name))) << name << " is read by no one";
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
        EXPECT_GT(line.size() - line.rfind('\t'), 3u) << name << " has no source";
    }
    for (std::string_view n : ProsodyModel::names()) EXPECT_TRUE(rows.count(std::string(n))) << n;
    EXPECT_GT(ProsodyModel::standard().voicePitch("pc"), 60);
    EXPECT_GT(ProsodyModel::standard().voicePitch("lp"), ProsodyModel::standard().voicePitch("pc"));
    EXPECT_EQ(ProsodyModel::standard().voicePitch("xx"), 0);
}

TEST(ProsodyTable, MalformedTablesAreRefusedByName) {
    const std::string full(dataFile("prosody.tsv"));
    struct Case {
        std::string table;
        std::string message;
    };
    const Case cases[] = {
        {full + "class.bogus\t1\tx\n", "unknown name class.bogus"},
        {full + "class.vowel\t1\tx\n", "class.vowel given twice"},
        {"class.vowel\t62\tx\n", "no row for"},
        {"class.vowel\tsixty\tx\n", "not a number"},
        {"class.vowel\t62\n", "name, value and source"},
    };
    for (const Case& c : cases) {
        try {
            ProsodyModel model(c.table);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ProsodyDurations, StressOpenSyllablesGeminatesAndPhraseEnds) {
    // casa: the stressed open syllable before the last is long; città: a stressed last syllable is not.
    const auto casa = plan(sentence({word("'k-a|s-a"), word("b-e-l|l-a")}));
    const auto citta = plan(sentence({word("tS-i-t|'t-a"), word("b-e-l|l-a")}));
    EXPECT_NEAR(ms(casa, "a1"), value("class.vowel") * value("stress.open"), 0.5);
    EXPECT_NEAR(ms(citta, "a1"), value("class.vowel") * value("stress.vowel"), 0.5);
    // fatto against fato: the closing half of a geminate is longer than a plain coda would be, and the
    // release is a consonant of its own.
    const auto fatto = plan(sentence({word("'f-a-t|t-o"), word("b-e-l|l-o")}));
    EXPECT_NEAR(
        ms(fatto, "t", 0),
        value("class.stop") * value("class.coda") * value("class.geminate") * value("stress.consonant"), 0.5);
    EXPECT_NEAR(ms(fatto, "t", 1), value("class.stop"), 0.5);
    // The same word before a pause is longer than inside the phrase.
    const auto mid = plan(sentence({word("'k-a|s-a"), word("'b-E-l|l-a")}));
    const auto end = plan(sentence({word("'b-E-l|l-a"), word("'k-a|s-a")}));
    EXPECT_NEAR(ms(end, "a", 1) / ms(mid, "a", 0), value("final.vowel"), 0.01);
    // A word without a stressed syllable (a function word) is compressed; its vowel gets no stress digit.
    const auto il = plan(sentence({word("i-l"), word("'k-a|s-a")}));
    EXPECT_NEAR(ms(il, "i"), value("class.vowel") * value("word.function"), 0.5);
    // Rate 2 halves every segment but the breaks.
    const auto fast = plan(sentence({word("'k-a|s-a"), word("b-e-l|l-a")}), 2);
    for (std::size_t i = 0; i < casa.size(); ++i)
        EXPECT_NEAR(fast[i].ms * 2, casa[i].ms, 0.01) << casa[i].phone;
}

TEST(ProsodyPhones, TheVoicesNames) {
    const auto s =
        plan(sentence({word("'a-n|k-e"), word("i-n|'f-e-r|n-o"), word("'p-i-t|ts-a"), word("'p-O-j")}));
    std::string names;
    for (const Segment& seg : s) names += seg.phone + " ";
    EXPECT_EQ(names, "# a1 ng k e i nf f e1 r n o p i1 ts ts a p O1 i # ");
    // No diphone joins two stressed vowels: è ora.
    names.clear();
    for (const Segment& seg : plan(sentence({word("'E"), word("'o|r-a")}))) names += seg.phone + " ";
    EXPECT_EQ(names, "# E o1 r a # ");
}

TEST(ProsodyPauses, DelaysAndBreaksBecomeSilences) {
    WordIn brk = word("'tS-a|o", PauseKind::Break);
    brk.breakMs = 700;
    const auto s = plan(sentence(
        {word("'tS-a|o", PauseKind::Long), word("'m-o-n|d-o", PauseKind::Short), brk, word("'b-E-l|l-o")}));
    std::vector<double> pauses;
    for (const Segment& seg : s)
        if (seg.phone == "#") pauses.push_back(seg.ms);
    const std::vector<double> expected = {value("pause.start"), value("pause.long"), 700, value("pause.end")};
    ASSERT_EQ(value("pause.short"), 0) << "a short delay is realised without a silence";
    EXPECT_EQ(pauses, expected);
    // A break keeps its time at any rate; the delays follow the rate.
    const auto fast = plan(sentence({brk, word("'b-E-l|l-o")}), 2);
    EXPECT_EQ(ms(fast, "#", 1), 700);
}

// The pitch target of the n-th vowel named `phone`, and the sentence's last target.
double pitchOf(const std::vector<Segment>& s, const std::string& phone, int n = 0) {
    for (const Segment& seg : s)
        if (seg.phone == phone && n-- == 0) return seg.targets.empty() ? 0 : seg.targets.front().hz;
    return 0;
}

double lastTarget(const std::vector<Segment>& s) {
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        if (!it->targets.empty()) return it->targets.back().hz;
    return 0;
}

TEST(ProsodyPitch, AccentsDeclinationAndTunes) {
    const SentenceIn words = sentence({word("'k-a|s-a"), word("'b-E-l|l-a"), word("'m-O|l-t-o")});
    const auto statement = plan(words);
    // Accented vowels stand above the unaccented ones; later accents step down.
    EXPECT_GT(pitchOf(statement, "a1"), pitchOf(statement, "a", 0) * 1.1);
    EXPECT_GT(pitchOf(statement, "a1"), pitchOf(statement, "E1"));
    EXPECT_NEAR(lastTarget(statement), 100 * std::pow(2.0, value("pitch.statement.end") / 12), 0.5);

    SentenceIn question = words;
    question.kind = SentenceKind::YesNoQuestion;
    const auto q = plan(question);
    // The nucleus is low, and the end rises above the first accent.
    EXPECT_LT(pitchOf(q, "O1"), pitchOf(statement, "O1"));
    EXPECT_GT(lastTarget(q), pitchOf(q, "a1"));

    // Before a comma the phrase ends with a rise.
    const auto comma = plan(sentence({word("'k-a|s-a", PauseKind::Long), word("'b-E-l|l-a")}));
    const Segment& beforeComma = comma[4];
    ASSERT_EQ(beforeComma.phone, "a");
    EXPECT_GT(beforeComma.targets.back().hz, beforeComma.targets.front().hz);

    // A function word takes no accent.
    const auto il = plan(sentence({word("i-l"), word("'k-a|s-a")}));
    EXPECT_LT(pitchOf(il, "i"), pitchOf(il, "a1"));

    // Declination: the same accent later in a long phrase is lower than the first.
    const auto longer =
        plan(sentence({word("'k-a|s-a"), word("'k-a|s-a"), word("'k-a|s-a"), word("'k-a|s-a")}));
    EXPECT_LT(pitchOf(longer, "a", 2), pitchOf(longer, "a", 0));
}

TEST(ProsodySettings, OutOfRangeIsBroughtInside) {
    const ProsodyModel& m = ProsodyModel::standard();
    Settings s;
    s.rate = 100;
    s.pitch = 0;
    const Settings c = m.clamp(s);
    EXPECT_EQ(c.rate, value("rate.max"));
    EXPECT_EQ(c.pitch, 1);
    EXPECT_EQ(c.voicePitch, value("voice.default.hz"));
    EXPECT_TRUE(m.plan(SentenceIn{}, s).empty());
}

TEST(QuestionWords, EveryEntryOpensAQuestionForContent) {
    std::stringstream list{std::string(dataFile("question_words.txt"))};
    std::string line;
    int words = 0, prepositions = 0;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '+') {
            EXPECT_TRUE(isQuestionPreposition(line.substr(1))) << line;
            EXPECT_FALSE(isQuestionWord(line.substr(1))) << line;
            ++prepositions;
        } else {
            EXPECT_TRUE(isQuestionWord(line)) << line;
            ++words;
        }
    }
    EXPECT_GT(words, 10);
    EXPECT_GT(prepositions, 5);
    EXPECT_FALSE(isQuestionWord("vieni"));
}

}  // namespace
}  // namespace speech
