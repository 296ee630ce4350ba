/*
 * Drives the front end through its C interface and checks the results against golden files,
 * literal strings or a second run of the same text. Frontend, Result and PhonemeMap own the C
 * handles and free them in their destructors; format() gives an initialised nlp_it_format that a
 * test alters before run() phonemizes with it. Streams are opened, fed, finished and closed, with
 * collect() appending their output to a string that is compared with the whole-text call. Files
 * that a test writes go to a scratch directory, and the settings used when a front end is opened
 * decide which lexicon and rules apply.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "nlp_it/frontend.h"
#include "scratch_dir.h"

namespace {

const std::string kGolden = NLP_IT_GOLDEN_DIR;

// A file that cannot be opened reads as an empty string, so a missing golden shows up as a
// mismatch with empty text and not as an error of its own. Binary mode keeps the bytes as they
// are.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// In this process's own directory: the test binaries of other build trees run at the same time and would
// write the same files under their feet (the system lexicon's copy changed while a hash was taken).
std::string tempFile(const std::string& name, const std::string& data) {
    const std::string path = scratch::path(name);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the path reaches a front end that reads it.
    std::ofstream(path, std::ios::binary) << data;
    return path;
}

// The goldens keep the data hash's place, not its value, which changes with every data file (its own
// test recomputes it).
std::string maskDataHash(std::string s) {
    // Overwrites the 16 hex digits after each key with as many x's. The length stays the same and
    // the key itself stays in place, so the search goes on from one past the last hit to find the
    // next.
    const std::string key = "\"data\":\"fnv1a64:";
    for (std::size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + 1))
        s.replace(at + key.size(), 16, std::string(16, 'x'));
    return s;
}

// The golden runs' front end: the test lexicon, no rules.
struct Frontend {
    using Settings = std::vector<std::pair<std::string, std::string>>;
    // The system lexicon is switched off so that the expected strings do not depend on which
    // dictionaries the machine has installed.
    Frontend()
        : Frontend(
              Settings{{"lexicon", kGolden + "/lexicon.tsv"}, {"rules", "off"}, {"system-lexicon", "off"}}) {}
    // The given settings replace the default constructor's, they are not added to them: a key left
    // out keeps the library's own default. The check is an EXPECT because GoogleTest's fatal
    // assertions cannot be used in a constructor.
    explicit Frontend(const Settings& settings) {
        nlp_it_config* config = nlp_it_config_new();
        for (auto& [k, v] : settings)
            EXPECT_EQ(nlp_it_config_set(config, k.c_str(), v.c_str()), NLP_IT_OK) << k;
        // A failed open still gives a handle, which carries the status and the message; tests of
        // bad settings read them from there, so nothing is asserted here. The configuration is
        // freed at once, so the front end has to work without it from then on.
        handle = nlp_it_open(config);
        nlp_it_config_free(config);
    }
    ~Frontend() { nlp_it_close(handle); }
    nlp_it_frontend* handle;
};

// Owns the result that run() stores in r. Both accessors return copies, which stay valid after the
// result is freed. output() takes the length from the library, whereas ipa() ends at the first
// NUL.
struct Result {
    ~Result() { nlp_it_result_free(r); }
    nlp_it_result* r = nullptr;
    std::string ipa() const { return nlp_it_result_ipa(r, nullptr); }
    std::string output() const {
        size_t n = 0;
        const char* s = nlp_it_result_output(r, &n);
        return std::string(s, n);
    }
};

// The init call is required, not a convenience: it sets the size field along with the defaults,
// and a format whose size is 0 is refused.
nlp_it_format format(nlp_it_output output = NLP_IT_OUTPUT_IPA) {
    nlp_it_format f;
    nlp_it_format_init(&f);
    f.output = output;
    return f;
}

// The returned status is dropped here. A test that cares about it reads nlp_it_result_status from
// the result, which exists after a failure too and then holds the error text.
Result run(nlp_it_frontend* fe, const std::string& text, const nlp_it_format& f) {
    Result r;
    nlp_it_phonemize(fe, text.data(), text.size(), &f, &r.r);
    return r;
}

// Two numbers, a comma and a final full stop in one short text: 3 is read as "tre", 10 as "dieci",
// and the two marks give the two pauses seen in the expected strings.
const char* const kRoad = "Il 3 marzo, ore 10.";

// One front end serves the whole test, so the output formats also follow one another on the same
// handle. A change of pronunciation or layout that is meant has to be made in the golden files as
// well.
TEST(FrontendApi, OutputsAreNlpItsGoldens) {
    Frontend fe;
    ASSERT_EQ(nlp_it_frontend_status(fe.handle), NLP_IT_OK) << nlp_it_frontend_error(fe.handle);
    EXPECT_EQ(run(fe.handle, kRoad, format()).output(), readFile(kGolden + "/road.ipa"));
    EXPECT_EQ(run(fe.handle, kRoad, format(NLP_IT_OUTPUT_TREE)).output(), readFile(kGolden + "/road.tree"));
    EXPECT_EQ(maskDataHash(run(fe.handle, kRoad, format(NLP_IT_OUTPUT_JSON)).output()),
              readFile(kGolden + "/road.json"));
    EXPECT_EQ(run(fe.handle, std::string(kRoad) + " Xyz", format(NLP_IT_OUTPUT_TRANSCRIBE)).output(),
              readFile(kGolden + "/road.transcribe"));
    // A number's spoken form and the sentence split both show here: 9:15 becomes "nove e
    // quindici", 3% becomes "tre per cento", and each of the two sentences gets its own line.
    EXPECT_EQ(run(fe.handle, "Alle 9:15. Il 3%", format(NLP_IT_OUTPUT_TEXT)).output(),
              "Alle nove e quindici.\nIl tre per cento\n");
    const char* typography = "L\u2019anno \u00ABbello\u00BB \u2013 dice\u2026 s\u00EC.";
    EXPECT_EQ(run(fe.handle, typography, format()).output(), readFile(kGolden + "/typography.ipa"));
    // The record's IPA joins the sentences' lines.
    Result two = run(fe.handle, "Ciao. Ore tre.", format());
    EXPECT_EQ(nlp_it_result_sentence_count(two.r), 2u);
    EXPECT_EQ(two.ipa().find('\n'), std::string::npos);
}

TEST(FrontendApi, SeparatorsStressPausesAndPunctuation) {
    Frontend fe;
    // The rows vary a few fields at a time around the same text. With strip at 1, separators stand
    // only between units: "t r e;eword m". With strip at 0 they follow the last unit too, so "tre"
    // ends in "e ;eword " and the whole string ends in the word separator.
    struct Case {
        const char* phone;
        const char* syllable;
        const char* word;
        // Pauses and punctuation are independent: pauses alone puts "‖" after "marzo" and at the
        // end, punctuation alone keeps the comma and the full stop, and with both the mark comes
        // first, as in "ˈmar̚.ʦo, ‖".
        int stress, pauses, punctuation, strip;
        const char* text;
        const char* ipa;
    } cases[] = {
        {"", ".", " ", 1, 1, 0, 1, kRoad, "il̚ ˈtre ˈmar̚.ʦo ‖ ˈo.re ˈdjɛ.ʧi ‖"},
        {"", ".", " ", 1, 0, 0, 1, kRoad, "il̚ ˈtre ˈmar̚.ʦo ˈo.re ˈdjɛ.ʧi"},
        {"", ".", " ", 0, 0, 0, 1, kRoad, "il̚ tre mar̚.ʦo o.re djɛ.ʧi"},
        {"", "", " ", 0, 0, 0, 1, kRoad, "il̚ tre mar̚ʦo ore djɛʧi"},
        {" ", "", ";eword ", 0, 0, 0, 1, kRoad,
         "i l̚;eword t r e;eword m a r̚ ʦ o;eword o r e;eword d j ɛ ʧ i"},
        {" ", "", ";eword ", 0, 0, 0, 0, kRoad,
         "i l̚ ;eword t r e ;eword m a r̚ ʦ o ;eword o r e ;eword d j ɛ ʧ i ;eword "},
        {"", ".", " ", 1, 0, 1, 1, kRoad, "il̚ ˈtre ˈmar̚.ʦo, ˈo.re ˈdjɛ.ʧi."},
        {"", ".", " ", 1, 1, 1, 1, kRoad, "il̚ ˈtre ˈmar̚.ʦo, ‖ ˈo.re ˈdjɛ.ʧi. ‖"},
        {"", ".", " ", 1, 0, 1, 1, "(il tre) \"marzo\" ore!", "(il̚ ˈtre) \"ˈmar̚.ʦo\" ˈo.re!"},
        // The stress mark stands in place of ".", after any other syllable separator.
        {"", ".", " ", 1, 0, 0, 1, "trentaquattro", "tren̚.taˈkwat̚.tro"},
        {"", "|", " ", 1, 0, 0, 1, "trentaquattro", "tren̚|ta|ˈkwat̚|tro"},
        {"", ".", " ", 1, 0, 0, 1, "", ""},
        {"", ".", " ", 1, 0, 1, 1, "- .. !", ""},
    };
    // The last two rows cover texts without a word. Both succeed with an empty IPA string, even "-
    // .. !" with punctuation kept, since there is no word for the marks to go with.
    for (const Case& c : cases) {
        nlp_it_format f = format();
        f.phone_separator = c.phone;
        f.syllable_separator = c.syllable;
        f.word_separator = c.word;
        f.stress = c.stress;
        f.pauses = c.pauses;
        f.punctuation = c.punctuation;
        f.strip = c.strip;
        Result r = run(fe.handle, c.text, f);
        ASSERT_EQ(nlp_it_result_status(r.r), NLP_IT_OK) << nlp_it_result_error(r.r);
        // The message names the separators because many rows share one text, which alone would not
        // tell which row failed.
        EXPECT_EQ(r.ipa(), c.ipa) << c.text << " phone '" << c.phone << "' syllable '" << c.syllable << "'";
    }
}

// In this notation the stress mark stands right before the vowel and not before the syllable:
// nlp-it's "ˈdjɛ.ʧi" is "djˈɛtʃɪ" here. The rows switch the tie bar, syllable dots, stress, pauses
// and kept punctuation on and off around that.
TEST(FrontendApi, EspeakNotation) {
    Frontend fe;
    struct Case {
        const char* text;
        int tie, syllables, stress, pauses, punctuation;
        // With a space as separator the stress mark stays with the vowel it precedes, and a long
        // consonant written with a length mark counts as one phone: "sette" gives "s ˈɛ tː e".
        const char* phone;
        const char* ipa;
    } cases[] = {
        // The text's clause marks at its pauses; none where the sentence ends without one.
        {kRoad, 0, 0, 1, 1, 0, "", "il trˈe mˈartso, ˈore djˈɛtʃɪ."},
        {"Il 3 marzo ore 10", 0, 0, 1, 1, 0, "", "il trˈe mˈartso ˈore djˈɛtʃɪ"},
        {"Ciao! Bello? sì; bello: ciao", 0, 0, 1, 1, 0, "", "tʃˈao! bˈɛllo? sˈi; bˈɛllo: tʃˈao"},
        {kRoad, 1, 0, 1, 0, 0, "", "il trˈe mˈart͡so ˈore djˈɛt͡ʃɪ"},
        {kRoad, 0, 1, 0, 0, 0, "", "il tre mar.tso o.re djɛ.tʃɪ"},
        {"mille sette", 0, 0, 1, 0, 0, " ", "m ˈi l l e s ˈɛ tː e"},
        // Punctuation kept in its place gives no second mark for the pause.
        {"(il tre), \"marzo\" ore!", 0, 0, 1, 1, 1, "", "(il trˈe), \"mˈartso\" ˈore!"},
    };
    for (const Case& c : cases) {
        nlp_it_format f = format();
        f.notation = "espeak";
        f.tie = c.tie;
        f.syllables = c.syllables;
        f.stress = c.stress;
        f.pauses = c.pauses;
        f.punctuation = c.punctuation;
        f.phone_separator = c.phone;
        Result r = run(fe.handle, c.text, f);
        ASSERT_EQ(nlp_it_result_status(r.r), NLP_IT_OK) << nlp_it_result_error(r.r);
        EXPECT_EQ(r.ipa(), c.ipa) << c.text;
    }
    // nlp-it's own writer knows its notation only: asked for by name, the IPA output follows the notation.
    nlp_it_format named = format();
    named.notation = "espeak";
    named.output_name = "ipa";
    EXPECT_EQ(run(fe.handle, kRoad, named).output(), "il trˈe mˈartso, ˈore djˈɛtʃɪ.\n");
    nlp_it_format bad = format();
    // An unknown notation is refused with an argument error whose text lists the accepted names;
    // there is no silent fall back to the default notation.
    bad.notation = "sampa";
    Result refused = run(fe.handle, kRoad, bad);
    EXPECT_EQ(nlp_it_result_status(refused.r), NLP_IT_ERROR_ARGUMENT);
    EXPECT_STREQ(nlp_it_result_error(refused.r), "no notation sampa (nlp-it or espeak)");
}

// Owns a voice's phoneme map parsed from memory. The name "v.json" is just a label that comes back
// in error messages. A map that fails to parse still gives a handle, whose status and error the
// tests read and which has to be freed as well.
struct PhonemeMap {
    explicit PhonemeMap(const std::string& json)
        : map(nlp_it_phoneme_map_parse(json.data(), json.size(), "v.json")) {}
    ~PhonemeMap() { nlp_it_phoneme_map_free(map); }
    nlp_it_phoneme_map* map;
};

// Enough of piper's default map for "Il tre. Dieci" (a second map below lacks its "ʃ").
const char* kVoice = R"({"phoneme_id_map": {"_": [0], "^": [1], "$": [2], " ": [3], ",": [8], ".": [10],
    "a": [14], "d": [17], "e": [18], "i": [21], "j": [22], "l": [24], "m": [25], "o": [27], "r": [30],
    "s": [31], "t": [32], "ɛ": [61], "ɪ": [74], "ʃ": [96], "ˈ": [120]}})";

// Checks the ID output, the ID array and the errors for a map that lacks a phoneme, has no start
// symbol, is not given or cannot be loaded.
TEST(FrontendApi, PhonemeIds) {
    Frontend fe;
    PhonemeMap voice(kVoice);
    ASSERT_EQ(nlp_it_phoneme_map_status(voice.map), NLP_IT_OK) << nlp_it_phoneme_map_error(voice.map);
    // The espeak notation is the default for IDs; one line per sentence, the result's IDs for the whole text.
    nlp_it_format f = format(NLP_IT_OUTPUT_IDS);
    f.phoneme_map = voice.map;
    Result r = run(fe.handle, "Il tre. Dieci", f);
    ASSERT_EQ(nlp_it_result_status(r.r), NLP_IT_OK) << nlp_it_result_error(r.r);
    // Each line starts with the ID of "^" and ends with that of "$", and the ID of "_" follows
    // every symbol but the last. So "il" becomes 1 0, 21 0, 24 0, and the space after it 3 0.
    EXPECT_EQ(r.output(),
              "1 0 21 0 24 0 3 0 32 0 30 0 120 0 18 0 10 0 2\n"
              "1 0 17 0 22 0 120 0 61 0 32 0 96 0 74 0 2\n");
    EXPECT_EQ(r.ipa(), "il trˈe. djˈɛtʃɪ");
    size_t count = 0;
    const int64_t* ids = nlp_it_result_ids(r.r, &count);
    // The array is one sequence for the whole text and not the two lines joined. "il trˈe.
    // djˈɛtʃɪ" has 16 symbols; with "^" they make 17 pairs, which is 34 IDs, and the closing "$"
    // makes 35. The two lines above hold 19 and 17, because each has its own start and end.
    ASSERT_EQ(count, 35u);
    EXPECT_EQ(std::vector<int64_t>(ids, ids + 5), (std::vector<int64_t>{1, 0, 21, 0, 24}));
    EXPECT_EQ(ids[count - 1], 2);
    // No map, no IDs.
    Result plain = run(fe.handle, "Il tre.", format());
    // The count is written even when there are no IDs, so a caller may use it without first
    // testing the pointer.
    EXPECT_EQ(nlp_it_result_ids(plain.r, &count), nullptr);
    EXPECT_EQ(count, 0u);

    std::string lacking = kVoice;
    // The entry goes together with its comma and space, so the remaining text is still valid JSON.
    // If the entry in kVoice is ever written differently, find returns npos and replace throws.
    lacking.replace(lacking.find(R"("ʃ": [96], )"), std::strlen(R"("ʃ": [96], )"), "");
    PhonemeMap partial(lacking);
    f.phoneme_map = partial.map;
    // The missing symbol belongs to the second sentence, yet the whole call fails and the output
    // is empty: the first sentence's IDs are not handed out alone. The error names the code point
    // and the word.
    Result missing = run(fe.handle, "Il tre. Dieci", f);
    EXPECT_EQ(nlp_it_result_status(missing.r), NLP_IT_ERROR_INPUT);
    EXPECT_STREQ(nlp_it_result_error(missing.r),
                 "the voice has no phoneme ID for U+0283 \"ʃ\" in the word \"Dieci\"");
    EXPECT_EQ(missing.output(), "");
    // In nlp-it's notation the no-release mark is no phoneme of piper's.
    f.phoneme_map = voice.map;
    f.notation = "nlp-it";
    Result nlpIt = run(fe.handle, "Il tre", f);
    EXPECT_STREQ(nlp_it_result_error(nlpIt.r),
                 "the voice has no phoneme ID for U+031A \"◌̚\" in the word \"Il\"");

    nlp_it_format noMap = format(NLP_IT_OUTPUT_IDS);
    Result refused = run(fe.handle, "Il tre", noMap);
    EXPECT_EQ(nlp_it_result_status(refused.r), NLP_IT_ERROR_ARGUMENT);
    // The parser insists on the start symbol: an object that is valid JSON but has no "^" is
    // refused when it is parsed, before any text is phonemized with it.
    PhonemeMap broken("{\"phoneme_id_map\": {}}");
    EXPECT_EQ(nlp_it_phoneme_map_status(broken.map), NLP_IT_ERROR_INPUT);
    EXPECT_STREQ(nlp_it_phoneme_map_error(broken.map),
                 "voice config v.json: \"phoneme_id_map\" has no \"^\"");
    // Loading a file that is not there also returns a handle with a status, so it is freed like a
    // good one.
    nlp_it_phoneme_map* absent = nlp_it_phoneme_map_load("/nonexistent/voice.onnx.json");
    EXPECT_EQ(nlp_it_phoneme_map_status(absent), NLP_IT_ERROR_INPUT);
    nlp_it_phoneme_map_free(absent);
}

// A front end keeps a call's tree builder and IPA writer for its next call: whatever a call leaves, even one
// cut short by an error inside an element in another language, the next call's results are those of a
// front end that never ran before.
TEST(FrontendApi, ACallLeavesNothingToTheNextOne) {
    std::string lacking = kVoice;
    lacking.replace(lacking.find(R"("ʃ": [96], )"), std::strlen(R"("ʃ": [96], )"), "");
    PhonemeMap partial(lacking);
    Frontend fe;
    // Sets up the call that breaks off: "Dieci" needs the phoneme this map lacks, and it stands
    // inside a paragraph marked as English, with a bracket still open later in the text.
    nlp_it_format cut = format(NLP_IT_OUTPUT_IDS);
    cut.phoneme_map = partial.map;
    cut.ssml = NLP_IT_INPUT_SSML;
    Result failed = run(fe.handle, "<speak><p xml:lang=\"en-GB\">Dieci e tre. Il tre (uno</p></speak>", cut);
    // The failure is asserted because the rest of the test means nothing without it: a first call
    // that succeeded would leave no half-built state to look for.
    ASSERT_EQ(nlp_it_result_status(failed.r), NLP_IT_ERROR_INPUT) << nlp_it_result_error(failed.r);

    nlp_it_format words = format();
    words.words = 1;
    nlp_it_format separated = format();
    separated.phone_separator = "-";
    // The calls change format, separators and word list from one to the next, with an empty text
    // among them, so a setting or a tree kept from the previous call would show in the following
    // result.
    const struct {
        const char* text;
        nlp_it_format format;
    } calls[] = {
        {"Il tre. Dieci", format(NLP_IT_OUTPUT_TREE)},
        {kRoad, format()},
        {"Il tre (uno", format(NLP_IT_OUTPUT_JSON)},
        {"Dieci. Il tre.", format()},
        {kRoad, words},
        {"", format()},
        {"Il tre. Dieci", separated},
        {kRoad, format(NLP_IT_OUTPUT_TREE)},
    };
    for (const auto& c : calls) {
        // A new front end for each row is the reference, while fe goes on through all of them.
        // Output, IPA and word count must agree; the JSON row needs no masking since both front
        // ends have the same data hash.
        Frontend fresh;
        Result once = run(fresh.handle, c.text, c.format);
        Result again = run(fe.handle, c.text, c.format);
        ASSERT_EQ(nlp_it_result_status(again.r), NLP_IT_OK) << c.text << ": " << nlp_it_result_error(again.r);
        EXPECT_EQ(again.output(), once.output()) << c.text;
        EXPECT_EQ(again.ipa(), once.ipa()) << c.text;
        EXPECT_EQ(nlp_it_result_word_count(again.r), nlp_it_result_word_count(once.r)) << c.text;
    }
}

// Function words lose their stress unless the front end is asked for citation forms; nothing else changes.
TEST(FrontendApi, CitationFormsKeepTheFunctionWordsStress) {
    const Frontend::Settings golden = {
        {"lexicon", kGolden + "/lexicon.tsv"}, {"rules", "off"}, {"system-lexicon", "off"}};
    Frontend::Settings citation = golden;
    // The two front ends differ in this one setting, so the stress mark on "Il" in the second
    // expected string comes from it alone.
    citation.emplace_back("citation", "on");
    Frontend connected(golden), dictionary(citation);
    EXPECT_EQ(run(connected.handle, kRoad, format()).ipa(), "il̚ ˈtre ˈmar̚.ʦo ‖ ˈo.re ˈdjɛ.ʧi ‖");
    EXPECT_EQ(run(dictionary.handle, kRoad, format()).ipa(), "ˈil̚ ˈtre ˈmar̚.ʦo ‖ ˈo.re ˈdjɛ.ʧi ‖");
    // The setting changes pronunciations, so it has to change the data hash as well; otherwise two
    // different outputs would carry the same hash.
    EXPECT_NE(nlp_it_data_hash(connected.handle), std::string(nlp_it_data_hash(dictionary.handle)));
    nlp_it_config* config = nlp_it_config_new();
    // The switch takes "on" but not "yes", and "foreign" takes "spell" but not "drop". A refused
    // value does not spoil the configuration, as the last call on the same object succeeds.
    EXPECT_EQ(nlp_it_config_set(config, "citation", "yes"), NLP_IT_ERROR_ARGUMENT);
    EXPECT_EQ(nlp_it_config_set(config, "foreign", "drop"), NLP_IT_ERROR_ARGUMENT);
    EXPECT_EQ(nlp_it_config_set(config, "foreign", "spell"), NLP_IT_OK);
    nlp_it_config_free(config);
}

TEST(FrontendApi, WordsWithTranscriptionsAndSourceSpans) {
    Frontend fe;
    nlp_it_format f = format();
    // The word list has to be asked for. The expectations below then count characters of the input
    // as given, not of the text after its typography has been mapped.
    f.words = 1;
    // « » are mapped before scanning and "città" has a two-byte letter: bytes and code points differ.
    const std::string text = "Citt\u00E0 \u00ABmarzo\u00BB 10 e 007\u2026 ore";
    Result r = run(fe.handle, text, f);
    ASSERT_EQ(nlp_it_result_status(r.r), NLP_IT_OK) << nlp_it_result_error(r.r);
    // Spans are half open and refer to the source. A number read as several words gives them all
    // the same span: "007" at characters 19 to 22 yields "zero", "zero" and "sette", each with 19
    // and 22. In "marzo" the quotes are left out, hence 7 to 12.
    struct Expected {
        const char* text;
        const char* transcription;
        size_t beginChar, endChar;
    } expected[] = {{"Città", "", 0, 5},
                    {"marzo", "m-a1-r|ts-o", 7, 12},
                    {"dieci", "d-j-E1|tS-i", 14, 16},
                    {"e", "e", 17, 18},  // a function word: unstressed
                    {"zero", "dz-E1|r-o", 19, 22},
                    {"zero", "dz-E1|r-o", 19, 22},
                    {"sette", "s-E1-t|t-e", 19, 22},
                    {"ore", "o1|r-e", 24, 27}};
    ASSERT_EQ(nlp_it_result_word_count(r.r), std::size(expected));
    std::u32string chars;
    for (size_t i = 0; i < std::size(expected); ++i) {
        nlp_it_word w;
        // Needed before the word is read: init sets the structure's size, and a size of 0 makes
        // nlp_it_result_word refuse the call.
        nlp_it_word_init(&w);
        ASSERT_EQ(nlp_it_result_word(r.r, i, &w), NLP_IT_OK);
        EXPECT_STREQ(w.text, expected[i].text) << i;
        EXPECT_STREQ(w.transcription, expected[i].transcription) << i;
        EXPECT_EQ(w.begin_char, expected[i].beginChar) << w.text;
        EXPECT_EQ(w.end_char, expected[i].endChar) << w.text;
        // The byte span covers the same characters.
        const std::string span = text.substr(w.begin_byte, w.end_byte - w.begin_byte);
        size_t n = 0;
        // Counts characters by skipping UTF-8 continuation bytes, whose top two bits are 10. The
        // span of "Città" has 6 bytes and counts 5. For "marzo" the bytes run from 9 to 14 while
        // the characters run from 7 to 12, since "à" and "«" take two bytes each.
        for (unsigned char c : span) n += (c & 0xC0) != 0x80;
        EXPECT_EQ(n, w.end_char - w.begin_char) << w.text << " " << span;
    }
    nlp_it_word w;
    nlp_it_word_init(&w);
    // The first index past the end is an argument error, so a loop that runs too far is told so.
    EXPECT_EQ(nlp_it_result_word(r.r, std::size(expected), &w), NLP_IT_ERROR_ARGUMENT);
    nlp_it_result_word(r.r, 1, &w);
    EXPECT_STREQ(w.ipa, "ˈmar̚.ʦo");
    EXPECT_EQ(text.substr(w.begin_byte, w.end_byte - w.begin_byte), "marzo");
}

TEST(FrontendApi, ErrorsAsStatusAndMessage) {
    {
        Frontend fe;
        Result r = run(fe.handle, "ok\nciao \xC3\x28 mondo", format());
        EXPECT_EQ(nlp_it_result_status(r.r), NLP_IT_ERROR_INPUT);
        EXPECT_STREQ(
            nlp_it_result_error(r.r),
            "malformed UTF-8 in the input at byte 8: missing continuation byte (line 2); the bytes read "
            "as Windows-1252: give --encoding cp1252 (or latin1)");
        EXPECT_EQ(r.output(), "");
        // The handle serves the next call as before.
        EXPECT_EQ(run(fe.handle, kRoad, format()).output(), readFile(kGolden + "/road.ipa"));
        nlp_it_format detect = format();
        detect.ssml = NLP_IT_INPUT_DETECT;
        // The opening tag makes detection choose SSML, so the element that is not closed is an
        // input error; the text is not retried as plain.
        Result bad = run(fe.handle, "<speak>ciao", detect);
        EXPECT_EQ(nlp_it_result_status(bad.r), NLP_IT_ERROR_INPUT);
        // Warnings go with the call that made them, not to the next.
        Result warned = run(fe.handle, "<speak><voice>ciao</voice></speak>", detect);
        EXPECT_EQ(nlp_it_result_status(warned.r), NLP_IT_OK);
        // A search from the right that may start at position 0 only, which makes it a test for the
        // prefix.
        EXPECT_EQ(std::string(nlp_it_result_messages(warned.r)).rfind("warning: ", 0), 0u)
            << nlp_it_result_messages(warned.r);
        EXPECT_STREQ(nlp_it_result_messages(run(fe.handle, kRoad, format()).r), "");
    }
    nlp_it_config* config = nlp_it_config_new();
    EXPECT_EQ(nlp_it_config_set(config, "colour", "red"), NLP_IT_ERROR_ARGUMENT);
    EXPECT_EQ(nlp_it_config_set(config, "rules", "maybe"), NLP_IT_ERROR_ARGUMENT);
    nlp_it_config_free(config);

    // Opening does not abort when the module cannot be loaded. The handle keeps the module error,
    // and a later call on it returns a result with the same status in place of a transcription.
    Frontend missing(Frontend::Settings{{"module", "/nonexistent/libNLP_IT.so"}});
    EXPECT_EQ(nlp_it_frontend_status(missing.handle), NLP_IT_ERROR_MODULE);
    EXPECT_NE(std::string(nlp_it_frontend_error(missing.handle)).find("cannot load the module"),
              std::string::npos);
    Result none = run(missing.handle, kRoad, format());
    EXPECT_EQ(nlp_it_result_status(none.r), NLP_IT_ERROR_MODULE);

    // The message has to lead to the faulty entry: it gives the file's name and line, "bad.tsv:1",
    // and the kind of error.
    Frontend badLexicon(Frontend::Settings{{"lexicon", tempFile("bad.tsv", "casa\tk-x\n")}});
    EXPECT_EQ(nlp_it_frontend_status(badLexicon.handle), NLP_IT_ERROR_INPUT);
    EXPECT_NE(std::string(nlp_it_frontend_error(badLexicon.handle)).find("bad.tsv:1: unknown phone"),
              std::string::npos);
}

TEST(FrontendApi, VersionAndDataHash) {
    Frontend a, b;
    Frontend other(Frontend::Settings{
        {"lexicon", tempFile("other.tsv", "casa\tk-a1|z-a\n")}, {"rules", "off"}, {"system-lexicon", "off"}});
    EXPECT_STRNE(nlp_it_version(), "");
    const std::string hash = nlp_it_data_hash(a.handle);
    EXPECT_EQ(hash.rfind("fnv1a64:", 0), 0u);
    // The prefix "fnv1a64:" has 8 characters, and a 64-bit value in hex takes 16. maskDataHash
    // relies on that same width.
    EXPECT_EQ(hash.size(), 8u + 16u);
    // Two front ends opened alike must give the same hash, while one with another lexicon must
    // not, so the value depends on the data and not on the handle.
    EXPECT_EQ(hash, nlp_it_data_hash(b.handle));
    EXPECT_NE(hash, nlp_it_data_hash(other.handle));
}

TEST(FrontendApi, HeaderAndLibraryAgreeOnVersionAndSizes) {
    EXPECT_STREQ(nlp_it_version(), NLP_IT_VERSION_STRING);
    char numbers[32];
    // Builds the version from its three numbers, so that the header's string and its numeric
    // macros cannot drift apart; the line above ties the string to the library itself.
    std::snprintf(numbers, sizeof numbers, "%d.%d.%d", NLP_IT_VERSION_MAJOR, NLP_IT_VERSION_MINOR,
                  NLP_IT_VERSION_PATCH);
    EXPECT_STREQ(numbers, NLP_IT_VERSION_STRING);
    // The header's sizes, fixed when this test was compiled, are compared with those the library
    // reports. A difference means that the two were built from different structure layouts.
    EXPECT_EQ(nlp_it_format_size(), sizeof(nlp_it_format));
    EXPECT_EQ(nlp_it_word_size(), sizeof(nlp_it_word));
}

// A caller built against an older, shorter structure: the library reads and writes only the bytes it has,
// and takes the defaults for the fields it lacks. One whose size is unset is refused.
TEST(FrontendApi, StructuresAreReadAndWrittenUpToTheirSize) {
    Frontend fe;
    const std::string text = "Il 3 marzo.";
    nlp_it_format older = format();
    // The structure now ends where stress begins. The word separator lies before that point and
    // takes effect as "_", while stress set to 0 lies beyond it, so the marks in "ˈtre" and
    // "ˈmar̚" remain.
    older.size = offsetof(nlp_it_format, stress);
    older.stress = 0;  // beyond the caller's structure: not read
    older.word_separator = "_";
    EXPECT_EQ(run(fe.handle, text, older).ipa(), "il̚_ˈtre_ˈmar̚.ʦo ‖");

    nlp_it_format unset = format();
    unset.size = 0;
    Result refused = run(fe.handle, text, unset);
    EXPECT_EQ(nlp_it_result_status(refused.r), NLP_IT_ERROR_ARGUMENT);
    EXPECT_NE(std::string(nlp_it_result_error(refused.r)).find("nlp_it_format_init"), std::string::npos);
    // Opening with a bad format still gives a stream. The error comes out at the first feed, so a
    // caller that ignores it there would miss it, and the stream has to be closed all the same.
    nlp_it_stream* stream = nlp_it_stream_open(fe.handle, &unset, nullptr, nullptr, nullptr);
    EXPECT_EQ(nlp_it_stream_feed(stream, "ciao", 4), NLP_IT_ERROR_ARGUMENT);
    nlp_it_stream_close(stream);

    nlp_it_format words = format();
    words.words = 1;
    Result r = run(fe.handle, text, words);
    ASSERT_EQ(nlp_it_result_word_count(r.r), 3u);
    // The union gives a view of the word's raw bytes, so that the test can tell which of them the
    // library has written.
    union {
        nlp_it_word word;
        unsigned char bytes[sizeof(nlp_it_word)];
    } shorter;
    // The fill comes before the size is set, or it would overwrite the size. Any pattern would do
    // as long as the library is unlikely to write it by itself.
    std::memset(shorter.bytes, 0xAB, sizeof shorter.bytes);
    shorter.word.size = offsetof(nlp_it_word, transcription);
    // Index 2 is "marzo", after "Il" and "tre". The fields before transcription are filled in;
    // from there to the end every byte must still be 0xAB.
    ASSERT_EQ(nlp_it_result_word(r.r, 2, &shorter.word), NLP_IT_OK);
    EXPECT_STREQ(shorter.word.text, "marzo");
    for (std::size_t i = offsetof(nlp_it_word, transcription); i < sizeof shorter.bytes; ++i)
        ASSERT_EQ(shorter.bytes[i], 0xAB) << "byte " << i << " written beyond the caller's size";
    // Value initialisation leaves size at 0, as in a caller that forgot nlp_it_word_init; the call
    // is refused and the size is not guessed.
    nlp_it_word zero{};
    EXPECT_EQ(nlp_it_result_word(r.r, 0, &zero), NLP_IT_ERROR_ARGUMENT);
}

// A caller that reads only the output may leave the result's IPA out: the output is the same, the IPA
// empty. A caller built before the field existed gets the IPA, whatever lies beyond its structure.
TEST(FrontendApi, TheResultsIpaCanBeLeftOut) {
    Frontend fe;
    const std::string text = "Il 3 marzo. Ciao.";
    for (const nlp_it_output output : {NLP_IT_OUTPUT_IPA, NLP_IT_OUTPUT_TREE, NLP_IT_OUTPUT_JSON}) {
        nlp_it_format with = format(output);
        nlp_it_format without = with;
        // This field concerns the separate IPA string of the result. With the IPA output format
        // the transcription still appears in output(), which is why the outputs are compared for
        // that format too.
        without.ipa = 0;
        const Result a = run(fe.handle, text, with), b = run(fe.handle, text, without);
        ASSERT_EQ(nlp_it_result_status(b.r), NLP_IT_OK) << output;
        EXPECT_EQ(maskDataHash(b.output()), maskDataHash(a.output())) << output;
        EXPECT_EQ(nlp_it_result_sentence_count(b.r), 2u) << output;
        EXPECT_EQ(a.ipa(), "il̚ ˈtre ˈmar̚.ʦo ‖ ˈʧa.o ‖") << output;
        EXPECT_EQ(b.ipa(), "") << output;
    }
    nlp_it_format older = format(NLP_IT_OUTPUT_TREE);
    // Cuts the structure just before the ipa field, as a caller built before that field existed
    // would have it.
    older.size = offsetof(nlp_it_format, ipa);
    older.ipa = 0;  // beyond the caller's structure: not read
    EXPECT_EQ(run(fe.handle, text, older).ipa(), "il̚ ˈtre ˈmar̚.ʦo ‖ ˈʧa.o ‖");
}

// SSML is read when asked for, or detected when the caller says so; by default a text is plain.
// What the library lists is what it takes: every format name works as output_name, every key is a key
// of nlp_it_config_set, and the lists end.
TEST(FrontendApi, ListsItsFormatsSettingsStatusesAndTypography) {
    Frontend fe;
    // Phoneme IDs are a voice's: the one format that needs its map.
    const std::string ciao =
        R"({"phoneme_id_map": {"_": [0], "^": [1], "$": [2], "t": [3], "ʃ": [4], "ˈ": [5],
        "a": [6], "o": [7]}})";
    nlp_it_phoneme_map* voice = nlp_it_phoneme_map_parse(ciao.data(), ciao.size(), nullptr);
    std::vector<std::string> formats;
    // The list has no count: a null name marks its end. Going through the library's own list means
    // that a format added later is tried here without a change to the test.
    for (size_t i = 0; const char* name = nlp_it_output_name(i); ++i) {
        formats.push_back(name);
        ASSERT_NE(nlp_it_output_description(i), nullptr);
        nlp_it_format f = format();
        f.output_name = name;
        // The map covers just what "ciao" needs, "tʃˈao", beside the three symbols for start, end
        // and padding. Another test word would need more entries.
        if (std::string(name) == "ids") f.phoneme_map = voice;
        Result r;
        EXPECT_EQ(nlp_it_phonemize(fe.handle, "ciao", 4, &f, &r.r), NLP_IT_OK) << name;
        EXPECT_FALSE(r.output().empty()) << name;
    }
    nlp_it_phoneme_map_free(voice);
    ASSERT_FALSE(formats.empty());
    EXPECT_EQ(formats.front(), "tree");
    for (const char* name : {"ipa", "json", "transcribe", "ids"})
        EXPECT_NE(std::find(formats.begin(), formats.end(), name), formats.end()) << name;

    std::vector<std::string> keys;
    for (size_t i = 0; const char* key = nlp_it_config_key(i); ++i) {
        keys.push_back(key);
        EXPECT_NE(nlp_it_config_key_description(i), nullptr);
    }
    // Compares the whole list, order included, so adding, renaming or moving a setting means
    // changing this line too.
    EXPECT_EQ(keys, (std::vector<std::string>{"module", "lexicon", "rules", "system-lexicon", "learned-rules",
                                              "normalize", "typography", "verbose", "citation", "foreign",
                                              "synthesizer"}));
    nlp_it_config* config = nlp_it_config_new();
    // The value and the key are checked apart: "maybe" is no value for a known key, and
    // "normalise" is an unknown key even with a good value. Both are refused when set and do not
    // wait for the open.
    EXPECT_EQ(nlp_it_config_set(config, "normalize", "off"), NLP_IT_OK);
    EXPECT_EQ(nlp_it_config_set(config, "normalize", "maybe"), NLP_IT_ERROR_ARGUMENT);
    EXPECT_EQ(nlp_it_config_set(config, "normalise", "off"), NLP_IT_ERROR_ARGUMENT);
    nlp_it_config_free(config);

    const std::pair<int, const char*> statuses[] = {{NLP_IT_OK, "ok"},
                                                    {NLP_IT_ERROR_ARGUMENT, "argument"},
                                                    {NLP_IT_ERROR_INPUT, "input"},
                                                    {NLP_IT_ERROR_MODULE, "module"},
                                                    {NLP_IT_ERROR_FAILURE, "failure"}};
    for (auto [code, name] : statuses) EXPECT_STREQ(nlp_it_status_name(code), name);
    // A number outside the known statuses, on either side, gives a null pointer, so a caller must
    // test the name before printing it.
    EXPECT_EQ(nlp_it_status_name(5), nullptr);
    EXPECT_EQ(nlp_it_status_name(-1), nullptr);

    // The no-break space is in the table and becomes a space.
    bool noBreakSpace = false;
    size_t count = 0;
    const char *from, *to, *name;
    // Runs until the library reports that there is no entry at this index, which leaves count at
    // the number of entries.
    for (; nlp_it_typography(count, &from, &to, &name); ++count)
        if (std::string(from) == "\u00A0") noBreakSpace = std::string(to) == " ";
    EXPECT_GT(count, 10u);
    EXPECT_TRUE(noBreakSpace);
}

TEST(FrontendApi, ToldSsmlFromItsStart) {
    // The answer has three values: 1 for markup, 0 for plain text, and -1 while the bytes so far
    // could still become either. "<p lang" breaks off inside a tag and "\xEF\xBB" inside a
    // byte-order mark, so both need more input; "<3" is settled at once because a digit cannot
    // start a tag name.
    const std::pair<const char*, int> cases[] = {
        {"<speak>ciao</speak>", 1},
        {"\xEF\xBB\xBF \n<?xml version=\"1.0\"?>", 1},
        {"ciao <speak>", 0},
        {"<p>ciao</p>", 1},  // a document, refused for its root
        {"<3 ciao", 0},
        {"<p lang", -1},
        {"  <spe", -1},
        {"\xEF\xBB", -1},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(nlp_it_looks_like_ssml(text, std::strlen(text)), expected) << text;
    // A null pointer with length 0 is a valid empty text, and it is plain.
    EXPECT_EQ(nlp_it_looks_like_ssml(nullptr, 0), 0);
}

TEST(FrontendApi, SsmlOnlyWhenAsked) {
    Frontend fe;
    const std::string text = "<speak>marzo</speak>";
    nlp_it_format f = format();
    f.words = 1;
    Result plain = run(fe.handle, text, f);
    ASSERT_EQ(nlp_it_result_status(plain.r), NLP_IT_OK);
    nlp_it_word w;
    nlp_it_word_init(&w);
    std::vector<std::string> names;
    for (size_t i = 0; i < nlp_it_result_word_count(plain.r); ++i) {
        nlp_it_result_word(plain.r, i, &w);
        names.push_back(w.text);
    }
    // Without the ssml setting the tags are part of the text, so more words than "marzo" must come
    // out.
    EXPECT_GT(names.size(), 1u) << "the markup was not read as words";
    // Being asked for and being detected must lead to the same reading: the tags vanish and one
    // word is left.
    for (nlp_it_input asked : {NLP_IT_INPUT_SSML, NLP_IT_INPUT_DETECT}) {
        f.ssml = asked;
        Result ssml = run(fe.handle, text, f);
        ASSERT_EQ(nlp_it_result_word_count(ssml.r), 1u) << asked;
        nlp_it_result_word(ssml.r, 0, &w);
        EXPECT_STREQ(w.text, "marzo");
    }
}

// The learned tables come from a file read when the front end opens: the default one, one given by path, or
// none.
TEST(FrontendApi, LearnedRulesAreReadFromTheirFile) {
    // The file holds a single rule, with tabs between its fields. Its effect is seen in "pamodo"
    // below, which gets its stress on the last syllable.
    const std::string lastLetter = tempFile("last_letter_rules.txt", "stress\t\t0-\t1/1\n");
    const Frontend::Settings base{{"system-lexicon", "off"}, {"verbose", "on"}};
    // Opens a new front end for each call, because the learned rules are read at open and cannot
    // be changed on a handle afterwards.
    auto ipa = [&](const Frontend::Settings& extra, const std::string& text) {
        Frontend::Settings settings = base;
        settings.insert(settings.end(), extra.begin(), extra.end());
        Frontend fe(settings);
        EXPECT_EQ(nlp_it_frontend_status(fe.handle), NLP_IT_OK) << nlp_it_frontend_error(fe.handle);
        return run(fe.handle, text, format()).ipa();
    };
    EXPECT_EQ(ipa({}, "metodo"), "ˈmɛ.to.do ‖");  // learned: the third syllable from the end
    // Without the learned tables the stress of "metodo" moves from the third syllable from the end
    // to the second, which shows that the result above came from the file.
    EXPECT_EQ(ipa({{"learned-rules", "off"}}, "metodo"), "meˈto.do ‖");
    EXPECT_EQ(ipa({{"learned-rules", lastLetter}}, "pamodo"), "pa.moˈdɔ ‖");

    Frontend fe(Frontend::Settings{{"verbose", "on"}, {"system-lexicon", "off"}});
    EXPECT_NE(std::string(nlp_it_frontend_messages(fe.handle)).find("learned rules "), std::string::npos);
    // A path that was given but cannot be read fails the open; the front end does not go on with
    // the default file, and the error names the path.
    Frontend missing(Frontend::Settings{{"learned-rules", "/nonexistent/learned_rules.txt"}});
    EXPECT_EQ(nlp_it_frontend_status(missing.handle), NLP_IT_ERROR_INPUT);
    EXPECT_NE(std::string(nlp_it_frontend_error(missing.handle)).find("/nonexistent/learned_rules.txt"),
              std::string::npos);
}

// The hash recomputed here from the data files of the source tree, as data_hash.cpp documents it: it names
// the data, not the build, and every table counts.
uint64_t fnvPieces(const std::vector<std::string>& pieces) {
    // Computes 64-bit FNV-1a: each byte is xored in, then the value is multiplied by the prime,
    // wrapping at 64 bits.
    uint64_t h = 0xCBF29CE484222325u;
    for (const std::string& p : pieces) {
        for (unsigned char c : p) h = (h ^ c) * 0x100000001B3u;
        // This extra multiplication equals hashing a zero byte and marks the end of a piece.
        // Without it {"ab", "c"} and {"a", "bc"} would give the same hash.
        h = h * 0x100000001B3u;
    }
    return h;
}

std::string hashText(uint64_t h) {
    // The text takes 8 characters of prefix, 16 digits and the final NUL, 25 in all. Leading zeros
    // are kept so that the length does not vary.
    char text[32];
    std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(h));
    return text;
}

TEST(FrontendApi, DataHashIsTheHashOfTheDataFiles) {
    // The pieces below must match the library's in content and in order, since the hash depends on
    // both. They describe a front end opened with the two settings given at the end, so other
    // settings there would need other pieces here.
    const std::string source = NLP_IT_SOURCE_DIR;
    const std::string lexicon = tempFile("hashed.tsv", "casa\tk-a1|z-a\n");
    // Every file of the data manifest, in its order, then the learned rules read at open.
    std::vector<std::string> pieces = {std::string("nlp-it ") + nlp_it_version(),
                                       "typography",
                                       "normalizer",
                                       "rules",
                                       "function words unstressed",
                                       "foreign read"};
    std::size_t normalizerTables = 0, pronunciationTables = 0;
    std::istringstream manifest(NLP_IT_DATA_FILES);
    // The manifest is one string of paths parted by commas. Each path goes in as a piece of its
    // own, followed by the file's content, so that a renamed table changes the hash too.
    for (std::string path; std::getline(manifest, path, ',');) {
        pieces.push_back(path);
        pieces.push_back(readFile(source + "/engine/" + path));
        normalizerTables += path.starts_with("normalize/data/");
        pronunciationTables += path.starts_with("pronounce/");
    }
    // Guards the test itself: with an empty or shortened manifest the loop would check little.
    EXPECT_GT(normalizerTables, 10u);
    EXPECT_GT(pronunciationTables, 5u);
    pieces.push_back("learned_rules");
    pieces.push_back(readFile(source + "/engine/pronounce/learned_rules.txt"));
    pieces.push_back("system lexicon off");
    // The lexicon enters by its content: its bytes are hashed on their own, with no end mark, and
    // the value goes in as hex text. The path of the scratch file thus has no part in the result.
    uint64_t file = 0xCBF29CE484222325u;
    for (unsigned char c : readFile(lexicon)) file = (file ^ c) * 0x100000001B3u;
    char named[40];
    std::snprintf(named, sizeof named, "lexicon %016llx", static_cast<unsigned long long>(file));
    pieces.push_back(named);
    Frontend fe(Frontend::Settings{{"system-lexicon", "off"}, {"lexicon", lexicon}});
    EXPECT_EQ(nlp_it_data_hash(fe.handle), hashText(fnvPieces(pieces)));
}

// The system lexicon counts by its content, not by its path; a longer file is another lexicon.
TEST(FrontendApi, DataHashFollowsTheSystemLexiconsContent) {
    const std::string standard = "/usr/share/festival/dicts/ifd/lex.out";
    // The dictionary is a separate installation, so the test is skipped where it is missing and
    // does not fail.
    if (!std::filesystem::exists(standard)) GTEST_SKIP() << "no festlex-ifd";
    const std::string text = readFile(standard);
    const std::string copy = tempFile("lex-copy.out", text);
    // One more entry at the end is enough to make another lexicon, while the plain copy above
    // differs from the installed file by its path alone.
    const std::string longer = tempFile("lex-longer.out", text + "(\"zzzzz\" S-ms (((z a1) 1)))\n");
    Frontend installed(Frontend::Settings{{"system-lexicon", standard}}),
        copied(Frontend::Settings{{"system-lexicon", copy}}),
        grown(Frontend::Settings{{"system-lexicon", longer}});
    EXPECT_EQ(std::string(nlp_it_data_hash(installed.handle)), nlp_it_data_hash(copied.handle));
    EXPECT_NE(std::string(nlp_it_data_hash(installed.handle)), nlp_it_data_hash(grown.handle));
}

// Makes a long text for the stream and thread tests. Six lines repeat while a blank line is added
// after every seventh, so over 42 lines each of the six meets both endings. One sentence runs
// across a line end, some letters take several bytes, and the last line has no line end, so that
// its output depends on the finish call.
std::string corpus() {
    std::string text;
    const char* lines[] = {"Il 3 marzo, ore 10.",
                           "Ciao! Come stai? \"Bene.\" Disse: grazie.",
                           "Oggi piove\ndavvero.",
                           "",
                           "Il 1\u00B0 maggio 2024 costa 1.234,50 euro.",
                           "L\u2019anno \u00ABbello\u00BB \u2013 dice\u2026 s\u00EC."};
    for (int i = 0; i < 8000; ++i) {
        text += lines[i % std::size(lines)];
        text += i % 7 == 0 ? "\n\n" : "\n";
    }
    return text + "fine senza a capo";
}

// The writer passed to a stream. It returns 0 to say that the bytes were taken; any other value
// would stop the stream.
int collect(void* context, const char* bytes, size_t length) {
    static_cast<std::string*>(context)->append(bytes, length);
    return 0;
}

TEST(FrontendApi, StreamsGiveTheWholeTextsOutputInAnyPieces) {
    Frontend fe;
    const std::string text = corpus();
    // Large enough that even the pieces of 70000 bytes need at least three feeds.
    ASSERT_GT(text.size(), 200000u);
    for (nlp_it_output output : {NLP_IT_OUTPUT_IPA, NLP_IT_OUTPUT_TREE, NLP_IT_OUTPUT_JSON}) {
        const std::string whole = run(fe.handle, text, format(output)).output();
        // Pieces of 1 and 7 bytes cut inside letters of several bytes and inside words and
        // numbers, so the stream must hold back what is not complete. The last size feeds the
        // whole text at once.
        for (size_t piece : {size_t{1}, size_t{7}, size_t{70000}, text.size()}) {
            std::string out;
            nlp_it_format f = format(output);
            nlp_it_stream* s = nlp_it_stream_open(fe.handle, &f, collect, nullptr, &out);
            for (size_t at = 0; at < text.size(); at += piece)
                ASSERT_EQ(nlp_it_stream_feed(s, text.data() + at, std::min(piece, text.size() - at)),
                          NLP_IT_OK);
            EXPECT_EQ(nlp_it_stream_finish(s), NLP_IT_OK) << nlp_it_stream_error(s);
            nlp_it_stream_close(s);
            EXPECT_EQ(out, whole) << "output " << output << ", pieces of " << piece;
        }
    }
}

TEST(FrontendApi, AStreamStopsAtMalformedUtf8AndKeepsWhatCameBefore) {
    Frontend fe;
    const std::string good = corpus();
    // The good text ends without a line end, so "\nancora " adds 8 bytes before the bad one. That
    // is where the offset good.size() + 8 in the expected message comes from.
    const std::string text = good + "\nancora \xE2\x82 qui\n" + good;
    std::string out;
    nlp_it_format f = format();
    nlp_it_stream* s = nlp_it_stream_open(fe.handle, &f, collect, nullptr, &out);
    nlp_it_status status = NLP_IT_OK;
    for (size_t at = 0; at < text.size() && status == NLP_IT_OK; at += 4096)
        status = nlp_it_stream_feed(s, text.data() + at, std::min<size_t>(4096, text.size() - at));
    // The error may come out of a feed or only at the end, so finish is called just when the feeds
    // went well.
    if (status == NLP_IT_OK) status = nlp_it_stream_finish(s);
    EXPECT_EQ(status, NLP_IT_ERROR_INPUT);
    // Adds 2 to the line ends of the good text: one for the line end before "ancora", one because
    // lines are counted from 1.
    const size_t lines = std::count(good.begin(), good.end(), '\n') + 2;
    EXPECT_EQ(std::string(nlp_it_stream_error(s)),
              "malformed UTF-8 in the input at byte " + std::to_string(good.size() + 8) +
                  ": missing continuation byte (line " + std::to_string(lines) + ")");
    nlp_it_stream_close(s);
    // What was written is the start of the good text's output, whole lines.
    const std::string whole = run(fe.handle, good, format()).output();
    EXPECT_GT(out.size(), 0u);
    // The stream had given out part of its result before it met the bad byte. That part must be a
    // prefix of what the good text yields alone; how long it is, the test leaves open.
    EXPECT_EQ(whole.compare(0, out.size(), out), 0);
    EXPECT_EQ(out.back(), '\n');

    // A byte-order mark is dropped from the text but still counts in the offset.
    std::string after;
    s = nlp_it_stream_open(fe.handle, &f, collect, nullptr, &after);
    const std::string marked =
        "\xEF\xBB\xBF"
        "ancora \xE2\x82 qui\n";
    status = nlp_it_stream_feed(s, marked.data(), marked.size());
    if (status == NLP_IT_OK) status = nlp_it_stream_finish(s);
    EXPECT_EQ(status, NLP_IT_ERROR_INPUT);
    // Offset 10 is 3 bytes of byte-order mark and 7 of "ancora ".
    EXPECT_EQ(std::string(nlp_it_stream_error(s)),
              "malformed UTF-8 in the input at byte 10: missing continuation byte (line 1)");
    nlp_it_stream_close(s);
}

// A writer that refuses the bytes (any non-zero return, positive too) stops the stream: output lost is
// never a success.
TEST(FrontendApi, AWriterThatRefusesStopsTheStream) {
    Frontend fe;
    for (int refusal : {1, -1}) {
        int calls = 0;
        struct Refuser {
            int* calls;
            int result;
        } refuser{&calls, refusal};
        // A lambda without captures converts to the plain function pointer that the C interface
        // takes, so the counter and the result travel through the context pointer.
        auto refuse = [](void* context, const char*, size_t) {
            auto* r = static_cast<Refuser*>(context);
            ++*r->calls;
            return r->result;
        };
        nlp_it_format f = format();
        nlp_it_stream* s = nlp_it_stream_open(fe.handle, &f, refuse, nullptr, &refuser);
        // Two paragraphs give the stream something more to write after the refusal, so the count
        // of one call shows that the writer is not called again.
        const std::string text = "Ciao.\n\nCasa.\n";
        nlp_it_status status = nlp_it_stream_feed(s, text.data(), text.size());
        if (status == NLP_IT_OK) status = nlp_it_stream_finish(s);
        EXPECT_EQ(status, NLP_IT_ERROR_FAILURE) << "writer result " << refusal;
        EXPECT_EQ(calls, 1) << "writer result " << refusal;
        nlp_it_stream_close(s);
    }
}

// Of several failing texts, the batch reports the first in input order, whatever the threads.
TEST(FrontendApi, ABatchReturnsTheFirstFailingStatusInInputOrder) {
    Frontend fe;
    // The second text is malformed and the third is a null pointer with a length of 3. They fail
    // with different statuses, so the returned one tells which was picked: the input error, as
    // index 1 comes first.
    const char* texts[] = {"ciao", "caf\xC3\x28", nullptr, "casa"};
    const size_t lengths[] = {4, 5, 3, 4};
    nlp_it_format f = format();
    for (int jobs : {1, 4}) {
        nlp_it_result* results[4] = {};
        EXPECT_EQ(nlp_it_phonemize_many(fe.handle, texts, lengths, 4, &f, jobs, results), NLP_IT_ERROR_INPUT)
            << "jobs " << jobs;
        EXPECT_EQ(nlp_it_result_status(results[2]), NLP_IT_ERROR_ARGUMENT);
        // A failure does not stop the batch: the text after the two bad ones is still phonemized,
        // and each slot is filled and freed on its own.
        EXPECT_EQ(nlp_it_result_status(results[3]), NLP_IT_OK);
        for (nlp_it_result* r : results) nlp_it_result_free(r);
    }
}

TEST(FrontendApi, ConcurrentCallsOnOneHandleGiveTheSameResults) {
    Frontend fe(Frontend::Settings{
        {"lexicon", kGolden + "/lexicon.tsv"}});  // with the rules: their cache is per call
    std::vector<std::string> texts;
    const std::string text = corpus();
    // Pieces cut at line ends, so that none splits a character.
    for (size_t at = 0; at < 40000;) {
        // Takes at least 500 bytes, then goes on to the next line end. The text is over 200000
        // bytes long and the loop stops at 40000, so a line end is found each time.
        const size_t end = text.find('\n', at + 500);
        texts.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    nlp_it_format f = format();
    f.words = 1;
    std::vector<std::string> expected;
    // The reference is made on this one thread before the others start.
    for (const std::string& t : texts) expected.push_back(run(fe.handle, t, f).ipa());
    std::vector<std::thread> threads;
    // Each thread counts in its own slot and the main thread reads the slots after the join, so no
    // lock is needed.
    std::vector<int> mismatches(8, 0);
    for (int k = 0; k < 8; ++k)
        threads.emplace_back([&, k] {
            for (int round = 0; round < 3; ++round)
                for (size_t i = k; i < texts.size(); i += 3) {
                    // Thread k starts at text k and takes every third one, so threads 0, 3 and 6
                    // work through overlapping texts at the same time on the one handle.
                    Result r = run(fe.handle, texts[i], f);
                    if (r.ipa() != expected[i]) ++mismatches[k];
                }
        });
    for (auto& t : threads) t.join();
    for (int k = 0; k < 8; ++k) EXPECT_EQ(mismatches[k], 0) << "thread " << k;

    std::vector<const char*> pointers;
    std::vector<size_t> lengths;
    // The pointers lead into the strings of texts, which must not change until the batch calls are
    // done.
    for (const std::string& t : texts) pointers.push_back(t.data()), lengths.push_back(t.size());
    for (int jobs : {1, 2, 8, 0}) {
        std::vector<nlp_it_result*> results(texts.size());
        EXPECT_EQ(nlp_it_phonemize_many(fe.handle, pointers.data(), lengths.data(), texts.size(), &f, jobs,
                                        results.data()),
                  NLP_IT_OK);
        for (size_t i = 0; i < texts.size(); ++i) {
            // Slot i must hold the result of text i whatever the number of jobs, so the order in
            // which the threads finish must not show.
            EXPECT_EQ(nlp_it_result_ipa(results[i], nullptr), expected[i]) << "jobs " << jobs;
            nlp_it_result_free(results[i]);
        }
    }
}

}  // namespace

// Feeds `text` in pieces of the given sizes, taken in turn.
std::string streamed(nlp_it_frontend* fe, const std::string& text, const nlp_it_format& f,
                     const std::vector<size_t>& pieces, nlp_it_status* status = nullptr) {
    std::string out;
    nlp_it_stream* s = nlp_it_stream_open(fe, &f, collect, nullptr, &out);
    nlp_it_status st = NLP_IT_OK;
    for (size_t at = 0, i = 0; at < text.size() && st == NLP_IT_OK; ++i) {
        // The piece sizes repeat in a cycle: with {1, 2, 4095, 7} the fifth feed is 1 byte again.
        // The last piece is cut to what is left.
        const size_t n = std::min(pieces[i % pieces.size()], text.size() - at);
        st = nlp_it_stream_feed(s, text.data() + at, n);
        at += n;
    }
    if (st == NLP_IT_OK) st = nlp_it_stream_finish(s);
    if (status) *status = st;
    // A caller that passes a status pointer deals with failure itself; without one, a failed
    // stream is a test failure here.
    EXPECT_TRUE(status || st == NLP_IT_OK) << nlp_it_stream_error(s);
    nlp_it_stream_close(s);
    return out;
}

TEST(FrontendApi, SsmlIsToldFromTextTheSameWayWhateverComesFirstAndHowItIsFed) {
    Frontend fe;
    nlp_it_format f = format();
    f.ssml = NLP_IT_INPUT_DETECT;
    struct Case {
        std::string lead;
        std::vector<size_t> pieces;
    };
    // The leading blanks are meant to outlast the first pieces. With 5000 spaces and a first feed
    // of 4096 bytes, that feed has no sign of markup, so the decision must wait for the second.
    const Case cases[] = {{std::string(5000, ' '), {4096, 100000}},
                          {std::string(5000, ' '), {1}},
                          {"\xEF\xBB\xBF" + std::string(70000, ' ') + "\n\n \t\r\n", {1, 2, 4095, 7}},
                          {std::string(200000, '\n'), {65536}},
                          {"", {3}}};
    for (const Case& c : cases) {
        // One body is real SSML; the other two begin like markup without being it. As streamed()
        // gets no status pointer, they must also succeed and not merely fail alike.
        for (const std::string& body : {std::string("<speak>Ciao <break time=\"1s\"/> mondo.</speak>"),
                                        std::string("<spea ciao"), std::string("<?xm no")}) {
            const std::string text = c.lead + body;
            const std::string whole = run(fe.handle, text, f).output();
            EXPECT_EQ(streamed(fe.handle, text, f, c.pieces), whole)
                << c.lead.size() << " bytes before " << body;
        }
    }
    const std::string ssml = std::string(5000, ' ') + "<speak>Ciao.</speak>";
    // Compares with the bare sentence, so the case cannot pass by treating the markup as text in
    // both ways of feeding.
    EXPECT_EQ(run(fe.handle, ssml, f).output(), run(fe.handle, "Ciao.", f).output());
}

TEST(FrontendApi, AStreamWithAnUnknownOutputNameReportsItInsteadOfAborting) {
    Frontend fe;
    nlp_it_format f = format();
    f.output_name = "no-such-format";
    std::string out;
    nlp_it_stream* s = nlp_it_stream_open(fe.handle, &f, collect, nullptr, &out);
    // An unknown format name does not make the open return null. The stream keeps the error, and
    // feed and finish both report it.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(nlp_it_stream_feed(s, "ciao", 4), NLP_IT_ERROR_ARGUMENT);
    EXPECT_EQ(nlp_it_stream_finish(s), NLP_IT_ERROR_ARGUMENT);
    EXPECT_EQ(std::string(nlp_it_stream_error(s)), "no output format no-such-format");
    nlp_it_stream_close(s);
    Result r = run(fe.handle, "ciao", f);
    EXPECT_EQ(nlp_it_result_status(r.r), NLP_IT_ERROR_ARGUMENT);
}

TEST(FrontendApi, ClosingTheFrontEndDetachesItsOpenStreams) {
    // On the heap so that the test can close the front end while the stream is still open.
    auto* fe = new Frontend;
    nlp_it_format f = format();
    std::string out;
    nlp_it_stream* s = nlp_it_stream_open(fe->handle, &f, collect, nullptr, &out);
    ASSERT_EQ(nlp_it_stream_feed(s, "Ciao. ", 6), NLP_IT_OK);
    delete fe;  // closes the front end under the stream
    // Both later calls return an argument error and the stream keeps a message that says why.
    // Closing it remains the caller's duty.
    EXPECT_EQ(nlp_it_stream_feed(s, "Mondo.", 6), NLP_IT_ERROR_ARGUMENT);
    EXPECT_EQ(nlp_it_stream_finish(s), NLP_IT_ERROR_ARGUMENT);
    EXPECT_EQ(std::string(nlp_it_stream_error(s)), "the front end was closed before the stream");
    nlp_it_stream_close(s);  // no use of the freed front end (ASan watches)
}

TEST(FrontendApi, FeedingOneByteAtATimeStaysLinear) {
    // Each byte used to rescan the whole pending run for a cut: quadratic, minutes for a megabyte.
    Frontend fe;
    nlp_it_format f = format();
    // An unbroken run of digits offers no place to cut before the full stop, so everything stays
    // pending. Scanning it again at each of 400000 feeds would take about 80 billion byte steps,
    // which shows as running time; the comparison below checks that the result is still right.
    const std::string digits = std::string(400000, '7') + ".";
    EXPECT_EQ(streamed(fe.handle, digits, f, {1}), run(fe.handle, digits, f).output());
}
