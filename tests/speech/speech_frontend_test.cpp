// Speech through the C API: the segments the finished tree gives (--format segments), the pauses where the
// delays and breaks are, and waves from the Festival plugin (skipped where this build or machine has none).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "nlp_it/frontend.h"

namespace {

struct Frontend {
    explicit Frontend(const char* synthesizer = nullptr) {
        nlp_it_config* config = nlp_it_config_new();
        EXPECT_EQ(nlp_it_config_set(config, "module", NLP_IT_MODULE), NLP_IT_OK);
        if (synthesizer) {
            EXPECT_EQ(nlp_it_config_set(config, "synthesizer", synthesizer), NLP_IT_OK);
        }
        handle = nlp_it_open(config);
        nlp_it_config_free(config);
        EXPECT_EQ(nlp_it_frontend_status(handle), NLP_IT_OK) << nlp_it_frontend_error(handle);
    }
    ~Frontend() { nlp_it_close(handle); }
    nlp_it_frontend* handle;
};

struct Result {
    ~Result() { nlp_it_result_free(r); }
    nlp_it_result* r = nullptr;
};

// "phone ms,phone ms,..." of each sentence's segments, the sentences cut by " / ".
std::string segments(nlp_it_frontend* fe, const std::string& text, nlp_it_input ssml = NLP_IT_INPUT_DETECT) {
    nlp_it_format f;
    nlp_it_format_init(&f);
    f.output_name = "segments";
    f.ssml = ssml;
    Result r;
    EXPECT_EQ(nlp_it_phonemize(fe, text.data(), text.size(), &f, &r.r), NLP_IT_OK)
        << nlp_it_result_error(r.r);
    std::stringstream lines(nlp_it_result_output(r.r, nullptr));
    std::string line, out;
    while (std::getline(lines, line)) {
        if (line.rfind("sentence ", 0) == 0) {
            if (!out.empty()) out += " / ";
            continue;
        }
        const std::size_t tab = line.find('\t'), tab2 = line.find('\t', tab + 1);
        if (!out.empty() && out.back() != ' ') out += ',';
        out += line.substr(0, tab) + " " + line.substr(tab + 1, tab2 - tab - 1);
    }
    return out;
}

TEST(SpeechSegments, DurationsOfAFewSentences) {
    Frontend fe;
    struct Case {
        const char* text;
        const char* segments;
    };
    // By hand: a stressed vowel in an open syllable before the last is long (Ciao, Vieni: 136, 109 with the
    // glide's share), one in a closed syllable shorter (gatto 84); the phrase's last syllable lengthens
    // (dorme, mondo: e and o 96); a geminate's first half is longer than its release (t 84, t 68); the
    // article il is an unstressed function word (i 53); a comma is a long pause, the end a longer one.
    const Case cases[] = {
        {"Il gatto dorme.", "# 80,i 53,l 38,g 81,a1 84,t 84,t 68,o 62,d 81,O1 105,r 44,m 58,e 96,# 450"},
        {"Ciao, mondo.", "# 80,tS 109,a1 136,o 96,# 320,m 69,o1 105,n 53,d 68,o 96,# 450"},
        {"Vieni domani?", "# 80,v 97,j 45,E1 109,n 58,i 62,d 75,o 62,m 63,a1 136,n 58,i 96,# 450"},
    };
    for (const Case& c : cases) EXPECT_EQ(segments(fe.handle, c.text), c.segments) << c.text;
}

TEST(SpeechSegments, PausesStandWhereTheDelaysAre) {
    Frontend fe;
    // No pause inside an amount, one at the comma after it.
    EXPECT_EQ(segments(fe.handle, "Costa 1.250 euro, poi basta.").find("# ", 4),
              segments(fe.handle, "Costa 1.250 euro, poi basta.").find("# 320"));
    // A break keeps its time; the sentence still ends with the end pause.
    const std::string brk =
        segments(fe.handle, "<speak>Ciao <break time=\"700ms\"/> mondo.</speak>", NLP_IT_INPUT_SSML);
    EXPECT_NE(brk.find("o 96,# 700,m"), std::string::npos) << brk;
    // At most 10 s of silence, whatever the document asks.
    const std::string huge =
        segments(fe.handle, "<speak>Ciao <break time=\"99999s\"/> mondo.</speak>", NLP_IT_INPUT_SSML);
    EXPECT_NE(huge.find("# 10000,m"), std::string::npos) << huge;
    // Each sentence begins and ends in silence.
    const std::string two = segments(fe.handle, "Ciao. Mondo.");
    EXPECT_EQ(two.substr(0, 5), "# 80,");
    EXPECT_NE(two.find("# 450 / # 80,"), std::string::npos) << two;
}

TEST(SpeechSegments, ProsodyElementScalesItsContent) {
    Frontend fe;
    const std::string plain = segments(fe.handle, "<speak>Ciao mondo.</speak>", NLP_IT_INPUT_SSML);
    const std::string slow =
        segments(fe.handle, "<speak><prosody rate=\"50%\">Ciao</prosody> mondo.</speak>", NLP_IT_INPUT_SSML);
    // Ciao at half the rate is twice as long; mondo is as before.
    EXPECT_EQ(plain.substr(plain.find(",m ")), slow.substr(slow.find(",m ")));
    EXPECT_NE(plain.find("# 80,tS 109,a1 109,o 62,m"), std::string::npos) << plain;
    EXPECT_NE(slow.find("# 80,tS 219,a1 217,o 124,m"), std::string::npos) << slow;
}

// ---- waves ---------------------------------------------------------------------------------------------

bool haveVoices(nlp_it_frontend* fe) {
    return std::string(nlp_it_voices(fe)).find("pc") != std::string::npos;
}

struct Wave {
    nlp_it_status status;
    std::string error;
    std::vector<int16_t> samples;
    int rate = 0;
};

Wave speak(nlp_it_frontend* fe, const std::string& text, const char* voice = "pc", double rate = 1) {
    nlp_it_speech s;
    nlp_it_speech_init(&s);
    s.ssml = NLP_IT_INPUT_DETECT;
    s.voice = voice;
    s.rate = rate;
    Result r;
    Wave w;
    w.status = nlp_it_speak(fe, text.data(), text.size(), &s, &r.r);
    w.error = nlp_it_result_error(r.r);
    size_t n = 0;
    const int16_t* p = nlp_it_result_samples(r.r, &n, &w.rate);
    if (p) w.samples.assign(p, p + n);
    return w;
}

double rms(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

TEST(SpeechWave, LengthAndEnergyArePlausible) {
    Frontend fe;
    if (!haveVoices(fe.handle)) GTEST_SKIP() << "no Festival voice here";
    const std::string text = "Buongiorno a tutti, oggi parliamo di musica.";
    const Wave w = speak(fe.handle, text);
    ASSERT_EQ(w.status, NLP_IT_OK) << w.error;
    EXPECT_EQ(w.rate, 16000);
    // The wave is as long as its segments, within the diphones' rounding.
    std::stringstream seg(segments(fe.handle, text));
    double ms = 0;
    std::string item;
    while (std::getline(seg, item, ',')) ms += std::stod(item.substr(item.find(' ') + 1));
    const double seconds = double(w.samples.size()) / w.rate;
    EXPECT_NEAR(seconds, ms / 1000, 0.1 * ms / 1000);
    // Speech in the middle, near-silence in the leading pause.
    const std::size_t n = w.samples.size();
    EXPECT_GT(rms(w.samples, n / 4, 3 * n / 4), 1000);
    EXPECT_LT(rms(w.samples, 0, 16000 * 50 / 1000), 200);
    // Twice the rate, about half the length (the pause at the end halves too).
    const Wave fast = speak(fe.handle, text, "pc", 2);
    EXPECT_NEAR(double(fast.samples.size()) / n, 0.5, 0.08);
    // The other voice speaks too.
    const Wave lp = speak(fe.handle, text, "lp");
    ASSERT_EQ(lp.status, NLP_IT_OK) << lp.error;
    EXPECT_GT(rms(lp.samples, lp.samples.size() / 4, 3 * lp.samples.size() / 4), 1000);
}

TEST(SpeechWave, EmptyHostileAndWrongRequests) {
    Frontend fe;
    if (!haveVoices(fe.handle)) GTEST_SKIP() << "no Festival voice here";
    for (const char* text : {"", "   ", ". , ;", "<speak></speak>"}) {
        const Wave w = speak(fe.handle, text);
        EXPECT_EQ(w.status, NLP_IT_OK) << text << ": " << w.error;
        EXPECT_TRUE(w.samples.empty()) << text;
        EXPECT_EQ(w.rate, 16000) << text;
    }
    EXPECT_EQ(speak(fe.handle, "ciao \xff").status, NLP_IT_ERROR_INPUT);
    EXPECT_EQ(speak(fe.handle, "<speak>ciao").status, NLP_IT_ERROR_INPUT);
    // A word without end, a digit run and a row of symbols: the wave grows with the text, and no more.
    for (const std::string& text : {std::string(5000, 'a'), std::string(3000, '7'), std::string(2000, '%'),
                                    std::string("zzz ") + std::string(1000, '\'')}) {
        const Wave w = speak(fe.handle, text);
        EXPECT_EQ(w.status, NLP_IT_OK) << w.error;
        EXPECT_LT(double(w.samples.size()) / 16000, 1.0 * double(text.size())) << text.substr(0, 10);
    }
    const Wave bad = speak(fe.handle, "ciao", "xx");
    EXPECT_EQ(bad.status, NLP_IT_ERROR_ARGUMENT);
    EXPECT_NE(bad.error.find("no Italian voice xx installed (installed: pc"), std::string::npos) << bad.error;
    EXPECT_EQ(speak(fe.handle, "ciao", "pc", 9).status, NLP_IT_ERROR_ARGUMENT);
}

TEST(SpeechWave, NoSynthesizerIsAnArgumentError) {
    Frontend fe("/nonexistent/libnlp_it_festival.so");
    const Wave w = speak(fe.handle, "ciao");
    EXPECT_EQ(w.status, NLP_IT_ERROR_ARGUMENT);
    EXPECT_NE(w.error.find("cannot load the speech synthesizer /nonexistent"), std::string::npos) << w.error;
    EXPECT_EQ(std::string(nlp_it_voices(fe.handle)), "");
}

TEST(SpeechWave, ThreadsShareOneSynthesizer) {
    Frontend fe;
    if (!haveVoices(fe.handle)) GTEST_SKIP() << "no Festival voice here";
    const std::string text = "Il treno parte alle 7:45 dal binario tre.";
    const Wave alone = speak(fe.handle, text);
    std::vector<Wave> waves(4);
    std::vector<std::thread> threads;
    for (Wave& w : waves) threads.emplace_back([&] { w = speak(fe.handle, text, "pc"); });
    for (std::thread& t : threads) t.join();
    for (const Wave& w : waves) EXPECT_EQ(w.samples, alone.samples);
}

}  // namespace
