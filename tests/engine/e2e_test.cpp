// End-to-end runs of the built nlp-it command: golden outputs for text and SSML, and every error path
// with its exit code and message. NLP_IT_UPDATE_GOLDEN=1 rewrites the golden files from the runs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/safe_text.h"
#include "run_command.h"

namespace {

const std::string kCommand = NLP_IT_COMMAND;
const std::string kGolden = NLP_IT_GOLDEN_DIR;
// Built from kGolden, so it must stay below it: the strings of one source file are initialised in
// the order of their definitions.
const std::string kLexicon = kGolden + "/lexicon.tsv";

// nlp-it with the test lexicon, no system lexicon and no built-in rules, so that outputs depend on the module
// alone.
CommandResult nlpIt(std::vector<std::string> args, const std::string& input = "") {
    std::vector<std::string> argv = {kCommand, "--lexicon", kLexicon, "--no-system-lexicon", "--no-rules"};
    // The caller's arguments follow the fixed ones. They may be empty, as in nlpIt({}, kSsml), and
    // the text then comes from input through standard input.
    argv.insert(argv.end(), args.begin(), args.end());
    return runCommand(argv, input);
}

// Runs the command with just the arguments given, for tests where the fixed options of nlpIt would
// get in the way. stdoutPath goes on to runCommand: OutputThatCannotBeWritten uses it to point the
// output at /dev/full.
CommandResult bare(std::vector<std::string> args, const std::string& input = "",
                   const std::string& stdoutPath = "") {
    args.insert(args.begin(), kCommand);
    return runCommand(args, input, stdoutPath);
}

// The goldens keep the data hash's place, not its value, which changes with every data file (the front
// end's tests recompute it).
std::string maskDataHash(std::string s) {
    // The key takes in the JSON quotes and the hash's prefix, so that the same words in other
    // output, such as the "data fnv1a64:" of --version, are left alone.
    const std::string key = "\"data\":\"fnv1a64:";
    // Sixteen characters after the key give way to sixteen "x", so the length stays and the
    // positions after it still hold. The search goes on one byte past each match. Output without
    // the key, such as IPA, comes back unchanged.
    for (std::size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + 1))
        s.replace(at + key.size(), 16, std::string(16, 'x'));
    return s;
}

// Compares a run's output with the golden file of that name, or rewrites the file in update mode.
// The exit code is checked with EXPECT, which does not return, so a failed run still shows how its
// output differs.
void expectGolden(const std::string& name, const CommandResult& r) {
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string path = kGolden + "/" + name;
    // What counts is that the variable is set, not its value: "0" or an empty value rewrites the
    // files too.
    if (std::getenv("NLP_IT_UPDATE_GOLDEN")) {
        // Masked on writing as well as on comparing, so that a rewritten golden does not change
        // when nothing but the data hash did.
        writeFile(path, maskDataHash(r.out));
        return;
    }
    // ASSERT leaves this function, not the test that called it: one missing golden is reported and
    // the caller's other comparisons still run.
    ASSERT_TRUE(std::filesystem::exists(path)) << "no golden file " << path;
    EXPECT_EQ(maskDataHash(r.out), readFile(path)) << "differs from " << path;
}

// Puts data in a file and gives back its path, for options that take a file name. The command runs
// as a process of its own, so its input has to be on disk before runCommand starts it.
std::string tempFile(const std::string& name, const std::string& data) {
    const std::string path = uniqueTempPath(name);
    writeFile(path, data);
    return path;
}

// Shared by the road goldens, the rules-road goldens and EspeakNotationAndPhonemeIds. A change
// here needs the goldens rewritten and the strings spelled out in that last test edited by hand,
// since update mode does not reach them.
const char* const kRoad = "Il 3 marzo, ore 10.";

// One text with many shapes of number: an ordinal with a degree sign, a year, a price with
// grouping dot and decimal comma, a negative, a decimal, a code with leading zeros, a feminine
// ordinal, a date and an hour.
const char* const kNumbers =
    "Il 1\u00B0 maggio 2024 costa 1.234,50 euro, cio\u00E8 -5 o 3,14; il codice \u00E8 007 e la 2\u00AA "
    "volta. "
    "Il 25/12/2023 alle 10.";

// Starts with <speak>, which is enough for the command to read it as SSML without --ssml. Line
// breaks and indents of the raw string are part of the input, so reformatting it changes what the
// goldens are made from.
const char* const kSsml = R"(<speak xml:lang="it-IT">
  <p>
    <s>Ciao <break time="300ms"/> casa.</s>
    <s>Il <say-as interpret-as="ordinal">3</say-as> piano, <say-as interpret-as="characters">ab1</say-as>.</s>
  </p>
  <p>La <sub alias="Organizzazione">ONU</sub> <phoneme ph="tSao">ciao</phoneme>
  <lang xml:lang="en-US">hello world</lang> <break strength="strong"/> fine.</p>
</speak>
)";

TEST(EndToEnd, TheRoadOfOneText) {
    // The same sentence in four output forms. When one golden differs and the others hold, look
    // first at that form's writer; when all of them differ, look at the stages they share.
    expectGolden("road.tree", nlpIt({kRoad}));
    expectGolden("road.ipa", nlpIt({"--format", "ipa", kRoad}));
    expectGolden("road.json", nlpIt({"--format", "json", kRoad}));
    expectGolden("road.transcribe", nlpIt({"--transcribe", std::string(kRoad) + " Xyz"}));
}

// --citation gives every word its dictionary stress, function words too (the built-in rules here).
TEST(EndToEnd, CitationFormsKeepEveryStress) {
    const std::string text = "Il gatto della casa e la mela.";
    const std::string base = "--no-system-lexicon";
    // Goes through runCommand because nlpIt would add --no-rules, and the pronunciations expected
    // here come from the built-in rules.
    EXPECT_EQ(runCommand({kCommand, base, "--citation", "--format", "ipa", text}, "").out,
              "\u02C8il\u031A \u02C8\u0261at\u031A.to \u02C8d\u025Bl\u031A.la \u02C8ka.sa \u02C8e \u02C8la "
              "\u02C8me.la \u2016\n");
    EXPECT_EQ(runCommand({kCommand, base, "--format", "ipa", text}, "").out,
              "il\u031A \u02C8\u0261at\u031A.to d\u025Bl\u031A.la \u02C8ka.sa e la \u02C8me.la \u2016\n");
}

TEST(EndToEnd, NumbersAsAnItalianHostSpeaksThem) {
    expectGolden("numbers.ipa", nlpIt({"--format", "ipa"}, kNumbers));
    // The tree gets a shorter text, given as an argument instead of through standard input: an
    // ordinal, a code with leading zeros and a decimal.
    expectGolden("numbers.tree", nlpIt({"Il 1\u00B0 piano, 007 e 3,14."}));
}

TEST(EndToEnd, TypographicCharactersAndRawInput) {
    const char* text = "L\u2019anno \u00ABbello\u00BB \u2013 dice\u2026 s\u00EC.";
    expectGolden("typography.ipa", nlpIt({"--format", "ipa", text}));
    // With --raw the typographic characters reach the module as they are, and -v reports on
    // standard error those it passes over. The IPA has a golden of its own, as it may differ from
    // that of the mapped text.
    CommandResult raw = nlpIt({"--raw", "-v", "--format", "ipa", text});
    expectGolden("typography-raw.ipa", raw);
    EXPECT_NE(raw.err.find("passed over \"\u2019\" at offset 1: not accepted by the module"),
              std::string::npos)
        << raw.err;
    EXPECT_NE(raw.err.find("passed over \"\u00AB\" at offset 7"), std::string::npos) << raw.err;
    // Without -v nothing is said about it.
    EXPECT_EQ(nlpIt({"--raw", "--format", "ipa", text}).err, "");
}

TEST(EndToEnd, SentencesFromAFile) {
    // Covers the places where a sentence may or may not end: several marks on one line, a mark
    // inside quotes, a colon, a single line break within a sentence, blank lines, and a last line
    // with no mark and no line feed.
    const std::string path = tempFile("sentences.txt",
                                      "Ciao! Come stai? \"Bene.\" Disse: grazie.\n"
                                      "Oggi piove\ndavvero.\n\nQui fine\n\ndavvero");
    expectGolden("sentences.ipa", nlpIt({"--format", "ipa", "-f", path}));
    // The same through standard input, "-f -" or no text at all.
    const std::string text = readFile(path);
    // Read straight from the golden file, so these two checks must follow expectGolden: in update
    // mode it has just rewritten the file, and they then compare with the new text.
    EXPECT_EQ(nlpIt({"--format", "ipa", "-f", "-"}, text).out, readFile(kGolden + "/sentences.ipa"));
    EXPECT_EQ(nlpIt({"--format", "ipa"}, text).out, readFile(kGolden + "/sentences.ipa"));
}

TEST(EndToEnd, Ssml) {
    // No --ssml here: the leading <speak> alone selects SSML. The next run gives the option as
    // well, so both ways in are covered.
    expectGolden("ssml.tree", nlpIt({}, kSsml));
    expectGolden("ssml.ipa", nlpIt({"--format", "ipa", "--ssml"}, kSsml));
    // Without the declaration or <speak> first, --ssml is needed; with it, the input is read as text.
    CommandResult asText = nlpIt({"--format", "ipa"}, std::string(" x ") + kSsml);
    EXPECT_EQ(asText.exitCode, 0);
    EXPECT_NE(asText.out.find("\u27E8speak\u27E9"), std::string::npos) << asText.out;
}

// The built-in rules with no lexicon: the module and the rules together, whether or not the system lexicon
// is installed.
CommandResult withRules(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {kCommand, "--no-system-lexicon"});
    return runCommand(args, input);
}

// The phoneme values differ in notation: two mark stress with the IPA sign, one of them with a tie
// bar as well, and the third uses a plain apostrophe. The "characters" texts are letters alone
// (TV) and letters with a digit (QZ7).
const char* const kRulesSsml = R"(<speak xml:lang="it-IT">
  <p>Guardo la <say-as interpret-as="characters">TV</say-as> e bevo un <phoneme ph="kafˈfɛ">caffè</phoneme>.
  <break time="500ms"/>
  La provincia <sub alias="Milano">MI</sub> ha il codice <say-as interpret-as="characters">QZ7</say-as>.</p>
  <s><phoneme ph="ˈt͡ʃa.o">ciao</phoneme> <break strength="weak"/> e una <phoneme ph="'pit.tsa">pizza</phoneme>!</s>
</speak>
)";

// A token under a prosody change carries its marks between "tag" and "type"; one outside has neither.
TEST(EndToEnd, ProsodyMarksKeepTheirPlaceAmongATokensFeatures) {
    const CommandResult r = nlpIt({}, "<speak><prosody rate=\"50%\">Ciao</prosody> mondo.</speak>");
    // The pattern runs from the indent to the line feed, so another feature or another order fails
    // it. A rate of 50% gives 0.5, and the pitch, which the element does not set, is still
    // written, as 1.
    EXPECT_NE(r.out.find("  token \"Ciao\" prosody-rate=0.5 prosody-pitch=1 type=text\n"), std::string::npos)
        << r.out;
    // Outside the element the line ends right after type=text, so marks left over from the first
    // token would show here.
    EXPECT_NE(r.out.find("  token \"mondo\" type=text\n"), std::string::npos) << r.out;
}

TEST(EndToEnd, BuiltInRules) {
    struct Run {
        const char* golden;  // .ipa and .tree
        const char* input;
        bool ssml;
    };
    const Run runs[] = {
        {"rules-road", kRoad, false},
        {"rules-elision", "L'acqua \u00E8 gi\u00E0 calda, perch\u00E9?", false},
        {"rules-numbers", "Il 25/12/2023 arriva il 2\u00B0 treno alle 10,30.", false},
        {"rules-ssml", kRulesSsml, true},
    };
    for (const Run& r : runs) {
        // Names the row in each failure message; without it, failures from the four rows would be
        // hard to tell apart.
        SCOPED_TRACE(r.golden);
        std::vector<std::string> ipa = {"--format", "ipa"};
        // The option goes to the IPA run alone. The tree run of the same row leaves it out and
        // relies on the leading <speak>.
        if (r.ssml) ipa.push_back("--ssml");
        expectGolden(std::string(r.golden) + ".ipa", withRules(ipa, r.input));
        expectGolden(std::string(r.golden) + ".tree", withRules({}, r.input));
    }
}

// If the full stop after "One" closed the language container for good, "Two" would stand outside
// it in the tree.
TEST(EndToEnd, LanguageContainersOutliveASentenceEnd) {
    // The English stretch spans two sentences: each root gets its own container, and the Italian text
    // after it is outside.
    expectGolden(
        "ssml-lang.tree",
        nlpIt({},
              "<speak><lang xml:lang=\"en-US\">One. Two</lang> tre. <s xml:lang=\"it\">ciao</s></speak>"));
}

TEST(EndToEnd, AStretchWithoutEndMarksIsCutIntoSentences) {
    std::string text;
    // No end mark anywhere, so the end of a sentence can come from nothing but the limit on
    // tokens.
    for (int i = 0; i < 2500; ++i) text += "casa ";
    CommandResult r = nlpIt({"--format", "ipa"}, text);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // 1000 tokens, 1000 tokens, 500 tokens.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3);
}

TEST(EndToEnd, ALargeInputReadsAsOneText) {
    // The host reads large input in pieces of 64K units cut after a line feed. Here a piece starts with
    // "!", which the module never accepts at the start of a text: it must still close "casa".
    std::string text;
    for (int i = 0; i < 10922; ++i) text += "casa.\n";  // 65532 units
    // The loop gives 10922 times 6, that is 65532 units, and "casa\n" adds 5, so the "!" lies at
    // offset 65537, just past 64K (65536). Changing either text moves it away from the boundary,
    // and the test would then pass without testing the join.
    text += "casa\n! bene.\n";
    CommandResult r = nlpIt({"--format", "ipa"}, text);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // One line per sentence: 10922 from the loop, one for the "casa" that "!" closes, one for
    // "bene.". If the mark were lost at the join, "casa bene." would be one sentence and the count
    // 10923.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 10924);
    const std::string tail = "\u02C8ka.sa \u2016\n\u02C8b\u025B.ne \u2016\n";
    // The size is checked first because the subtraction below is unsigned: on a shorter output it
    // would wrap round to a huge position and substr would throw.
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
}

TEST(EndToEnd, JsonHoldsTheWholeTree) {
    // Three sentences, the last without an end mark. The middle one holds the number, so it is the
    // one walked below.
    const std::string text = "Ciao, casa. Il 3 marzo! Oggi piove";
    CommandResult json = nlpIt({"--format", "json", text});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const nlohmann::json doc = nlohmann::json::parse(json.out);
    const auto& sentences = doc.at("sentences");
    CommandResult ipa = nlpIt({"--format", "ipa", text});
    // The IPA run gives a second count of the sentences, one per line, so the tree in the JSON and
    // the spoken output have to agree.
    EXPECT_EQ(sentences.size(), static_cast<std::size_t>(std::count(ipa.out.begin(), ipa.out.end(), '\n')));
    // Has to stop the test: the walk starts at sentences[1], and indexing a constant JSON array
    // past its end is undefined.
    ASSERT_EQ(sentences.size(), 3u);
    // Walk the second sentence without recursion: every token has its text leaf first, and the sub holds
    // the alias the converter gave.
    std::vector<const nlohmann::json*> stack = {&sentences[1]};
    int tokens = 0, subs = 0, words = 0;
    while (!stack.empty()) {
        const nlohmann::json& item = *stack.back();
        stack.pop_back();
        const auto& f = item.at("features");
        const std::string tag = f.value("tag", "");
        // A token is known by its tag or, when it has none, by a type without a text; the text
        // condition keeps the leaves from being counted. f.value gives "" where the tag is absent,
        // so such items do not throw.
        if (tag == "token" || (f.contains("type") && !f.contains("text"))) {
            ++tokens;
            // ASSERT, since the next line reads the first daughter.
            ASSERT_FALSE(item.at("daughters").empty());
            EXPECT_TRUE(item["daughters"][0]["features"].contains("text"));
        }
        if (f.contains("alias")) {
            ++subs;
            EXPECT_EQ(f["alias"], "tre");
        }
        if (f.contains("name") && f.contains("break")) ++words;
        // Daughters go on the stack in order and come off last first. The walk just counts, so the
        // order does not matter. The pointers stay valid because doc is constant and outlives the
        // stack.
        for (const auto& d : item.at("daughters")) stack.push_back(&d);
    }
    EXPECT_EQ(tokens, 4);  // Il, 3, marzo, !
    EXPECT_EQ(subs, 1);
    // "il", "tre" and "marzo": the "!" is a token but makes no word, hence one less than the
    // tokens.
    EXPECT_EQ(words, 3);
    EXPECT_EQ(sentences[0]["features"]["xml:lang"], "it-IT");

    // Empty input is no error: the output is still valid JSON, and at() would throw if the
    // "sentences" member were left out instead of being an empty array.
    CommandResult empty = nlpIt({"--format", "json"}, "");
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(empty.out).at("sentences").size(), 0u);
}

TEST(EndToEnd, PronunciationLookupOrder) {
    // The lexicon comes first, the built-in rules after it; --no-rules leaves unknown words without one.
    const std::string lexicon = tempFile("casa.tsv", "CASA\tk-a1|z-a\n");
    // The entry has z where other tests have s (k-a1|s-a), which marks the answer as this file's
    // own. Its key is in capitals, yet it serves both "casa" and "Casa", and the output keeps the
    // spelling of the text.
    CommandResult fromLexicon = bare({"--lexicon", lexicon, "--transcribe", "casa Casa"});
    EXPECT_EQ(fromLexicon.out, "casa\tk-a1|z-a\nCasa\tk-a1|z-a\n");
    EXPECT_EQ(bare({"--no-rules", "--no-system-lexicon", "--transcribe", "casa"}).out, "casa\t\n");
    CommandResult fromRules = bare({"--no-system-lexicon", "--transcribe", "casa"});
    ASSERT_EQ(fromRules.exitCode, 0) << fromRules.err;
    // rfind with position 0 tests for a prefix. Together with the size check it asks that
    // something follows the tab, without fixing which phones the rules choose.
    EXPECT_EQ(fromRules.out.rfind("casa\t", 0), 0u);
    EXPECT_GT(fromRules.out.size(), std::string("casa\t\n").size()) << "the rules gave nothing";
}

TEST(EndToEnd, SystemLexiconOptions) {
    // A small lexicon in the Festival layout stands in for the installed one.
    const std::string festival = tempFile(
        "system.lex", "MNCL\n(\"casa\" S-FS (((k a1) 1) ((s a) 0)))\n(\"mai\" B (((m a1) 1) ((i) 0)))\n");
    // Both lexicons have "mai", divided differently: two syllables in the system one, a single one
    // here. The expected m-a1-i therefore shows that the user's lexicon wins.
    const std::string user = tempFile("user.tsv", "mai\tm-a1-i\n");
    CommandResult r = bare(
        {"--system-lexicon", festival, "--lexicon", user, "-v", "--transcribe", "casa mai sono brumo show"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Compares just the first two lines, whose phones come from the files above. The later words
    // depend on the corrections and the rules, so the notes below check their source alone. If
    // "sono" were missing, the whole output would be compared and fail.
    EXPECT_EQ(r.out.substr(0, r.out.find("sono\t")), "casa\tk-a1|s-a\nmai\tm-a1-i\n");
    for (const char* note : {"nlp-it: system lexicon ", "\"casa\" from system lexicon",
                             "\"mai\" from lexicon", "\"sono\" from corrections", "\"brumo\" from rules",
                             "\"show\" from loanword respelling and the rules"})
        EXPECT_NE(r.err.find(note), std::string::npos) << note << " in " << r.err;
    // Left out, or missing: the rules answer, and -v says why.
    EXPECT_NE(
        bare({"--system-lexicon", festival, "--no-system-lexicon", "-v", "--transcribe", "casa"}).exitCode,
        0);
    CommandResult missing = bare({"--system-lexicon", "/nonexistent/lex.out", "-v", "--transcribe", "casa"});
    // A system lexicon that cannot be read leaves the run going, unlike a --lexicon file, which
    // ends it with exit code 2 (see the unreadableLexicon cases).
    EXPECT_EQ(missing.exitCode, 0);
    EXPECT_NE(missing.err.find("no system lexicon: /nonexistent/lex.out: No such file or directory"),
              std::string::npos)
        << missing.err;
    EXPECT_NE(missing.err.find("\"casa\" from rules"), std::string::npos) << missing.err;
    EXPECT_EQ(bare({"--system-lexicon", "/nonexistent/lex.out", "--transcribe", "casa"}).err, "");
}

TEST(EndToEnd, WarningsDoNotStopTheRun) {
    // Two unsupported things in one document, an element and a say-as kind. Each has to give its
    // warning, and neither may take its text out of the speech.
    CommandResult r =
        nlpIt({"--format", "ipa"},
              "<speak><foo>ciao</foo> <say-as interpret-as=\"x-unknown\">3/12/2024</say-as></speak>");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("warning: SSML line 1: element <foo> is not supported; its text is spoken"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("say-as \"x-unknown\" is not supported"), std::string::npos) << r.err;
    // Both texts are still spoken: "ciao" and the date by the host's own date reading.
    EXPECT_EQ(r.out,
              "\u02C8\u02A7a.o \u02C8tre di\u02C8\u02A7\u025Bm\u031A.bre \u02C8du.e \u02C8mi.la "
              "ven\u031A.ti\u02C8kwat\u031A.tro \u2016\n")
        << r.out;
}

TEST(EndToEnd, HelpNamesTheOptionsAndExitCodesAndTypographyItsMappings) {
    CommandResult r = bare({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* needle : {"--raw", "--module", "--help-typography", "Exit codes: 0 done", "Examples"})
        EXPECT_NE(r.out.find(needle), std::string::npos) << needle;
    EXPECT_EQ(r.out.find("U+2019"), std::string::npos) << "the table belongs to --help-typography";
    r = bare({"--help-typography"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    // The blanks in the needles count: they pin the column layout. The row of U+2026 shows the
    // character itself, while that of U+00A0 leaves its column blank.
    for (const char* needle : {"U+2019", "U+00AB", "U+2026 …  ", "U+00A0    ", "-> space", "-> ..."})
        EXPECT_NE(r.out.find(needle), std::string::npos) << needle;
}

// One failing run of the command: its arguments, its standard input, and the exit code and message
// it must end with. In the cases below, 1 stands for wrong options, 2 for input, lexicon or voice
// config that cannot be used, and 3 for the module. Code 4, for output, has its own test.
struct ErrorCase {
    // Becomes the end of the test's name through the lambda after the table, so it must be unique
    // and made of letters and digits.
    const char* name;
    std::vector<std::string> args;
    std::string input;
    int exitCode;
    std::string message;  // a part of standard error
};

// Holds no state; it ties the ErrorCase table to the one test body below.
class ErrorPaths : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorPaths, ExitCodeAndMessage) {
    const ErrorCase& c = GetParam();
    // bare and not nlpIt: the test lexicon's options would be mixed with the ones under test, such
    // as a --lexicon of the case's own.
    CommandResult r = bare(c.args, c.input);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "nothing is printed before an input or module error";
}

// A --lexicon path that cannot be read, and the reason the message gives.
ErrorCase unreadableLexicon(const char* name, const std::string& path, const std::string& reason) {
    // The text "x" is given as an argument, so the run does not depend on standard input. The name
    // is kept as a pointer, so callers must pass a literal or something else that outlives the
    // tests.
    return ErrorCase{
        name, {"--lexicon", path, "x"}, "", 2, "error: cannot read lexicon " + path + ": " + reason};
}

// Builds a document with 100000 nested elements, about 700 KB, which has to be refused with a
// message and not end in a stack overflow. It goes in through standard input because Linux does
// not accept a single argument of that size.
std::string deepSsml() {
    std::string s = "<speak>";
    for (int i = 0; i < 100000; ++i) s += "<s>";
    s += "ciao";
    for (int i = 0; i < 100000; ++i) s += "</s>";
    return s + "</speak>";
}

// Makes one test per row. Byte positions in the messages count from 0: in "ciao \xC3\x28 mondo"
// the bad sequence starts at byte 5, and in "<speak>caf\xC3" at 7 + 3 = 10. Lines and columns of
// SSML count from 1: column 18 is just past the 17 characters of "ciao <p>x</speak>". Reading
// /dev/zero would not come to an end, so that file has to be refused by its kind before any read.
INSTANTIATE_TEST_SUITE_P(
    EndToEnd, ErrorPaths,
    testing::Values(
        ErrorCase{"UnknownOption", {"--bogus"}, "", 1, "--bogus"},
        ErrorCase{"BadFormat",
                  {"--format", "xml", "x"},
                  "",
                  1,
                  "--format: xml not in {tree,ipa,json,transcribe,text,ids,segments}"},
        ErrorCase{"IdsWithoutVoiceConfig",
                  {"--format", "ids", "x"},
                  "",
                  1,
                  "--format ids needs --voice-config FILE"},
        ErrorCase{"VoiceConfigWithoutIds",
                  {"--voice-config", "v.json", "x"},
                  "",
                  1,
                  "--voice-config is for --format ids"},
        ErrorCase{"MissingVoiceConfig",
                  {"--format", "ids", "--voice-config", "/nonexistent/v.json", "x"},
                  "",
                  2,
                  "error: cannot read the voice config /nonexistent/v.json: No such file or directory"},
        ErrorCase{
            "BadNotation", {"--notation", "sampa", "x"}, "", 1, "--notation: sampa not in {nlp-it,espeak}"},
        ErrorCase{"NotationOfTheTree",
                  {"--notation", "espeak", "x"},
                  "",
                  1,
                  "--notation is for --format ipa or ids (or --lines --format json), not tree"},
        ErrorCase{
            "TieWithoutEspeak", {"--format", "ipa", "--tie", "x"}, "", 1, "--tie is for --notation espeak"},
        ErrorCase{"TranscribeWithFormat", {"--transcribe", "--format", "ipa", "x"}, "", 1, "excludes"},
        ErrorCase{"TextAndFile", {"-f", "x.txt", "ciao"}, "", 1, "excludes"},
        ErrorCase{"MissingFile",
                  {"-f", "/nonexistent/in.txt"},
                  "",
                  2,
                  "error: cannot read /nonexistent/in.txt: No such file or directory"},
        ErrorCase{"FileIsADirectory", {"-f", "/"}, "", 2, "error: cannot read /: is a directory"},
        ErrorCase{"FileIsADevice",
                  {"-f", "/dev/zero"},
                  "",
                  2,
                  "error: cannot read /dev/zero: is not a regular file"},
        ErrorCase{"EmptyFileName", {"-f", ""}, "ciao", 1, "needs a file name"},
        ErrorCase{"MalformedUtf8OnStdin",
                  {},
                  "ciao \xC3\x28 mondo",
                  2,
                  "error: malformed UTF-8 in standard input at byte 5: missing continuation byte"},
        ErrorCase{"MalformedUtf8InArguments",
                  {"ab\xFF"},
                  "",
                  2,
                  "error: malformed UTF-8 in the arguments at byte 2: invalid lead byte"},
        ErrorCase{"MalformedUtf8InSsml",
                  {},
                  "<speak>caf\xC3</speak>",
                  2,
                  "error: malformed UTF-8 in standard input at byte 10: missing continuation byte"},
        ErrorCase{"MalformedSsml",
                  {},
                  "<speak>\nciao <p>x</speak>",
                  2,
                  "error: SSML line 2, column 18: Opening and ending tag mismatch: p line 2 and speak"},
        ErrorCase{
            "SsmlRootNotSpeak", {"--ssml"}, "<p>ciao</p>", 2, "the root element must be <speak>, not <p>"},
        ErrorCase{"DeepSsml", {}, deepSsml(), 2, "elements nested too deeply"},
        unreadableLexicon("MissingLexicon", "/nonexistent/l.tsv", "No such file or directory"),
        unreadableLexicon("LexiconIsADirectory", "/", "is a directory"),
        unreadableLexicon("LexiconIsADevice", "/dev/zero", "is not a regular file"),
        // A regular file by its kind whose read fails.
        unreadableLexicon("LexiconUnreadable", "/proc/self/mem", "Input/output error"),
        ErrorCase{"LexiconWithoutFile", {"x", "--lexicon"}, "", 1, "--lexicon"},
        ErrorCase{
            "MissingModule",
            {"--module", "/nonexistent/libNLP_IT.so", "ciao"},
            "",
            3,
            "error: cannot load the module:\n  /nonexistent/libNLP_IT.so: cannot open shared object file"},
        ErrorCase{"ModuleWithoutLangCreate",
                  {"--module", NLP_IT_UTILS_LIBRARY, "ciao"},
                  "",
                  3,
                  "has no LangCreate"},
        ErrorCase{"ModuleWithoutProcessor",
                  {"--module", NLP_IT_FAKE_NO_PROCESSOR, "ciao"},
                  "",
                  3,
                  "error: the language object has no processor (registration refused or out of memory)"},
        ErrorCase{"ModuleWithoutLang",
                  {"--module", NLP_IT_FAKE_NO_LANG, "ciao"},
                  "",
                  3,
                  "error: LangCreate gave no language object"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(EndToEnd, EspeakNotationAndPhonemeIds) {
    EXPECT_EQ(nlpIt({"--format", "ipa", "--notation", "espeak", kRoad}).out,
              "il trˈe mˈartso, ˈore djˈɛtʃɪ.\n");
    // The two options add to the same reading: --tie joins the affricates with a tie bar, and
    // --syllables puts dots between syllables.
    EXPECT_EQ(nlpIt({"--format", "ipa", "--notation", "espeak", "--tie", "--syllables", kRoad}).out,
              "il trˈe mˈar.t͡so, ˈo.re djˈɛ.t͡ʃɪ.\n");
    const std::string voice = uniqueTempPath("voice.onnx.json");
    // A small map with just the signs of "il tre." and of the frame: "^" (1) opens a sequence, "$"
    // (2) closes it and "_" (0) follows each ID but the last. So "il" begins 1 0 21 0 24 0. It has
    // no "m", which the error case at the end of this test needs.
    writeFile(voice, R"({"phoneme_id_map": {"_": [0], "^": [1], "$": [2], " ": [3], ".": [10], "a": [14],
        "e": [18], "i": [21], "l": [24], "r": [30], "t": [32], "ˈ": [120]}})");
    // One line of IDs per sentence; with --lines one per record, its sentences joined by a space.
    EXPECT_EQ(nlpIt({"--format", "ids", "--voice-config", voice}, "Il tre. Il tre").out,
              "1 0 21 0 24 0 3 0 32 0 30 0 120 0 18 0 10 0 2\n"
              "1 0 21 0 24 0 3 0 32 0 30 0 120 0 18 0 2\n");
    // The record's two sentences share one frame, a single 1 at the start and a single 2 at the
    // end, with the space's ID 3 between them. The blank second line of the input is a record too
    // and gives an empty line, so output lines match input lines.
    EXPECT_EQ(nlpIt({"--lines", "--format", "ids", "--voice-config", voice}, "Il tre. Il tre\n\n").out,
              "1 0 21 0 24 0 3 0 32 0 30 0 120 0 18 0 10 0 3 0 21 0 24 0 3 0 32 0 30 0 120 0 18 "
              "0 2\n\n");
    // JSON records carry the reading and its IDs side by side, so the IPA shown is the string that
    // the IDs spell.
    const CommandResult json = nlpIt({"--lines", "--format", "json", "--voice-config", voice}, "Il tre\n");
    EXPECT_NE(json.out.find("\"ipa\":\"il trˈe\",\"ids\":[1,0,21,0,24,0,3,0,32,0,30,0,120,0,18,0,2]"),
              std::string::npos)
        << json.out;
    const CommandResult missing = nlpIt({"--format", "ids", "--voice-config", voice}, "Il tre marzo");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err,
              "nlp-it: error: the voice has no phoneme ID for U+006D \"m\" in the word \"marzo\"\n");
    // "Il tre" could be mapped in full, but nothing of the sentence is printed once one of its
    // phones has no ID.
    EXPECT_EQ(missing.out, "");
}

TEST(EndToEnd, BadLexiconLineNamesFileAndLine) {
    const std::string path = tempFile("bad.tsv", "# words\ncasa\tk-a1|s-a\nroma\tr-o1|m-x\n");
    CommandResult r = bare({"--lexicon", path, "ciao"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "nlp-it: error: " + path + ":3: unknown phone \"x\"\n");
}

TEST(EndToEnd, MalformedUtf8InAFileNamesIt) {
    const std::string path = tempFile("bad.txt", "ok\n\xE2\x82");
    CommandResult r = bare({"-f", path});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "nlp-it: error: malformed UTF-8 in " + path +
                         " at byte 3: sequence cut short by the end of the input (line 2)\n");
}

TEST(EndToEnd, OutputThatCannotBeWritten) {
    // A run with real output and both help texts, since help may be written on a path of its own
    // and must report a failed write as well.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--no-rules", "ciao"}, {"--help"}, {"--help-typography"}}) {
        // On Linux each write to /dev/full fails for lack of space. Output this short may sit in a
        // buffer until the end, so the failure may not show before the last flush.
        CommandResult r = bare(args, "", "/dev/full");
        EXPECT_EQ(r.exitCode, 4) << args[0];
        EXPECT_NE(r.err.find("error: cannot write the output"), std::string::npos) << r.err;
    }
}

// Control characters and line separators, which XML lets in as character references, never reach an
// output raw; a sentence with no words makes no IPA line.
TEST(EndToEnd, ControlCharactersNeverReachAnOutputRaw) {
    // The character references put DEL, a line separator, carriage returns, NEL, a paragraph
    // separator and line feeds into text, alias, ph, interpret-as and time, so each way from the
    // input to an output is tried.
    const std::string doc =
        "<speak>uno&#x7F;due&#x2028;tre&#13;quattro &#x85; <sub "
        "alias=\"a&#13;b&#x2028;c&#x7F;d&#10;e\">X</sub> "
        "<phoneme ph=\"tS&#13;a&#x2029;o\">ciao</phoneme> <say-as interpret-as=\"x&#10;y\">1</say-as> "
        "<break time=\"1&#10;s\"/>.</speak>";
    // Counts the unsafe characters of an output after decoding it, which also checks that the
    // output is well-formed UTF-8. Line feed and tab are left out of the count because the output
    // forms use them as separators.
    auto rawUnsafe = [](const std::string& utf8) {
        std::u16string text;
        EXPECT_FALSE(engine::decodeUtf8(utf8, text));
        std::size_t n = 0;
        for (char16_t u : text) n += u != '\n' && u != '\t' && engine::isUnsafeInOutput(u);
        return n;
    };
    for (const char* format : {"tree", "ipa", "json", "transcribe", "text"}) {
        SCOPED_TRACE(format);
        CommandResult r = nlpIt({"--format", format}, doc);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(rawUnsafe(r.out), 0u) << r.out;
        EXPECT_EQ(rawUnsafe(r.err), 0u) << r.err;
        // Messages stay one line each.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
        // The line feed inside the attribute appears as a backslash and an "n", which is what
        // keeps this message on one line. The two messages counted above are this one and the one
        // about the say-as kind.
        EXPECT_NE(r.err.find("<break> time \"1\\ns\" is no time"), std::string::npos) << r.err;
    }
    const std::string tree = nlpIt({}, doc).out;
    EXPECT_NE(tree.find("sub alias=\"a\\rb\\u2028c\\u007fd\\ne\""), std::string::npos) << tree;
    EXPECT_NE(tree.find("ph=\"tS\\ra\\u2029o\""), std::string::npos) << tree;
    const std::string json = nlpIt({"--format", "json"}, doc).out;
    EXPECT_NE(json.find("\"alias\":\"a\\rb\\u2028c\\u007fd\\ne\""), std::string::npos) << json;
    // The search above would also match in a damaged document; accept checks that the whole output
    // parses.
    EXPECT_TRUE(nlohmann::json::accept(json));

    // "hello world." is ended by its full stop and again by </s>, yet must give one line and no
    // empty one.
    CommandResult ipa = nlpIt({"--format", "ipa"},
                              "<speak><s><lang xml:lang=\"en\">hello world.</lang></s><s>casa.</s>"
                              "<s><lang xml:lang=\"fr\">oui</lang></s></speak>");
    EXPECT_EQ(ipa.exitCode, 0) << ipa.err;
    // Text in another language is read as Italian: the test lexicon has none of its words.
    EXPECT_EQ(ipa.out,
              "\u27E8hello\u27E9 \u27E8world\u27E9 \u2016\n\u02C8ka.sa \u2016\n\u27E8oui\u27E9 \u2016\n");
}

// A reader that stops early ends nlp-it by SIGPIPE, silently, as it ends cat; with SIGPIPE ignored the
// failed write is exit 4 with its message.
TEST(EndToEnd, AClosedPipe) {
    // 20000 sentences give more output than a pipe holds (64 KB by default on Linux), so nlp-it is
    // still writing when head exits. With a short input it could finish first and neither case
    // would arise.
    const std::string input = tempFile("many.txt", [] {
        std::string s;
        for (int i = 0; i < 20000; ++i) s += "casa. ";
        return s;
    }());
    // An ignored signal stays ignored in the programs a shell starts, so the trap in bash reaches
    // nlp-it; the empty string leaves the signal's default action.
    for (const std::string trap : {"", "trap '' PIPE; "}) {
        SCOPED_TRACE(trap);
        // The two paths are passed as $0 and $1 and quoted in the script, so blanks in them do no
        // harm. PIPESTATUS[0] is the status of nlp-it; $? would be that of head.
        CommandResult r =
            runCommand({"/bin/bash", "-c",
                        trap + "\"$0\" --no-system-lexicon --no-rules -f \"$1\" | head -c 1 >/dev/null; "
                               "echo \"${PIPESTATUS[0]}\"",
                        kCommand, input},
                       "");
        // 141 is 128 + 13, the way bash reports a program ended by signal 13, SIGPIPE.
        EXPECT_EQ(r.out, trap.empty() ? "141\n" : "4\n");
        EXPECT_EQ(r.err, trap.empty() ? "" : "nlp-it: error: cannot write the output\n");
    }
}

// A comment inside a word leaves it one word; what is in <metadata> is not spoken.
TEST(EndToEnd, SsmlCommentsAndMetadata) {
    // "Ciao" is split by a comment, "casa" by an empty one, and a processing instruction stands
    // right before "casa". Comparing the whole output also shows that "segreto" is not spoken.
    CommandResult r = nlpIt({"--transcribe"},
                            "<speak><metadata>segreto</metadata>Ci<!-- x -->ao <?pi?>ca<!---->sa</speak>");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Ciao\ttS-a1|o\ncasa\tk-a1|s-a\n");
    EXPECT_EQ(r.err, "");
}

// Each --lexicon takes one file: the text after it stays the text, and a second lexicon needs its own.
TEST(EndToEnd, LexiconsFromPipesAndFifos) {
    // A pipe from the shell is read once: the data hash names what was loaded from it (it was read again
    // for the hash, found empty, and two lexicons with different phones had the same hash).
    const std::string hashes = runCommand({"/bin/bash", "-c",
                                           "for p in k p; do '" + kCommand +
                                               "' --version --lexicon <(printf 'ciao\\t'$p'-a1|o\\n'); done"},
                                          "")
                                   .out;
    // The --version form of the hash, without the JSON quotes that maskDataHash looks for.
    const std::string key = "data fnv1a64:";
    const std::size_t first = hashes.find(key), second = hashes.find(key, first + 1);
    ASSERT_NE(second, std::string::npos) << hashes;
    // Compares the key and the 16 digits after it from the two rounds of the loop, whose lexicons
    // differ in one phone, k or p.
    EXPECT_NE(hashes.substr(first, key.size() + 16), hashes.substr(second, key.size() + 16));
    const std::string file = tempFile("piped.tsv", "ciao\tk-a1|o\n");
    // The file holds the same bytes as the first round's pipe, so the whole --version output has
    // to match. The search for the second run's "nlp-it" starts at 1 to step over the one that
    // opens the first.
    EXPECT_EQ(bare({"--version", "--lexicon", file}).out, hashes.substr(0, hashes.find("nlp-it", 1)))
        << "a file and a pipe of the same bytes";
    // A named FIFO nobody writes to blocked the open for ever: refused at once, for either lexicon.
    const std::string fifo = uniqueTempPath("lexicon.fifo");
    // Opening a FIFO for reading normally waits for a writer, and here there is none, so a command
    // that opened it that way would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const CommandResult user = bare({"--transcribe", "--lexicon", fifo, "ciao"});
    EXPECT_EQ(user.exitCode, 2);
    EXPECT_EQ(user.err, "nlp-it: error: cannot read lexicon " + fifo + ": is a FIFO, not a regular file\n");
    const CommandResult system = bare({"--transcribe", "-v", "--system-lexicon", fifo, "ciao"});
    // The same FIFO is fatal as --lexicon but not as the system lexicon, which is noted under -v
    // and passed over.
    EXPECT_EQ(system.exitCode, 0) << system.err;
    EXPECT_NE(system.err.find("no system lexicon: " + fifo + ": not a regular file"), std::string::npos)
        << system.err;
    unlink(fifo.c_str());
}

TEST(EndToEnd, OneFilePerLexiconOption) {
    const std::string first = tempFile("first.tsv", "buongiorno\tb-w-O-n|dZ-o1-r|J-o\n");
    const std::string second = tempFile("second.tsv", "tutti\tt-u1-t|t-i\n");
    // Each lexicon holds one word of the text, and with the rules and the system lexicon off
    // nothing else can supply it. Both words having phones shows that the second option adds to
    // the first; "a" is in neither and stays empty.
    CommandResult r = bare({"--transcribe", "--no-rules", "--no-system-lexicon", "--lexicon", first,
                            "--lexicon", second, "Buongiorno a tutti"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Buongiorno\tb-w-O-n|dZ-o1-r|J-o\na\t\ntutti\tt-u1-t|t-i\n");
}

TEST(EndToEnd, ACommandOutsideTheBuildTreeLooksOnlyInTheInstallLocations) {
    // A copy of the command is no longer the build's: a module planted in PREFIX/src is never loaded, one in
    // PREFIX/lib is.
    if (std::filesystem::exists(NLP_IT_INSTALLED_MODULE)) GTEST_SKIP() << "a module is installed";
    const std::filesystem::path prefix = uniqueTempPath("lone");
    const std::filesystem::path dir = prefix / "bin";
    std::filesystem::create_directories(dir);
    std::filesystem::create_directories(prefix / "src");
    const std::filesystem::path copy = dir / "nlp-it";
    std::filesystem::copy_file(kCommand, copy, std::filesystem::copy_options::overwrite_existing);
    // A real module that would load if it were looked for here, so the failure below comes from
    // the search order and not from a bad file.
    std::filesystem::copy_file(NLP_IT_MODULE, prefix / "src/libNLP_IT.so",
                               std::filesystem::copy_options::overwrite_existing);
    CommandResult r = runCommand({copy.string(), "ciao"}, "");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("error: cannot find libNLP_IT.so (give --module PATH); tried:"), std::string::npos)
        << r.err;
    // The path is built from the command's own directory, bin, going up one level, so an installed
    // tree can be moved as a whole.
    EXPECT_NE(r.err.find(prefix.string() + "/bin/../" NLP_IT_INSTALL_LIBDIR_NAME "/libNLP_IT.so"),
              std::string::npos)
        << r.err;
    // The message lists the places tried, so no "/src/" in it means the build tree's layout was
    // not even considered.
    EXPECT_EQ(r.err.find("/src/"), std::string::npos) << r.err;
    std::filesystem::create_directories(prefix / NLP_IT_INSTALL_LIBDIR_NAME);
    std::filesystem::copy_file(NLP_IT_MODULE, prefix / NLP_IT_INSTALL_LIBDIR_NAME / "libNLP_IT.so",
                               std::filesystem::copy_options::overwrite_existing);
    CommandResult installed = runCommand({copy.string(), "-v", "--no-rules", "--transcribe", "ciao"}, "");
    EXPECT_EQ(installed.exitCode, 0) << installed.err;
    // With -v the command names the module it loaded. This has to be the copy under prefix, as
    // another module found elsewhere would also give exit code 0.
    EXPECT_NE(installed.err.find(prefix.string() + "/" NLP_IT_INSTALL_LIBDIR_NAME "/libNLP_IT.so"),
              std::string::npos)
        << installed.err;
    // Removed again so that the next run can succeed through --module alone.
    std::filesystem::remove(prefix / NLP_IT_INSTALL_LIBDIR_NAME / "libNLP_IT.so");
    // The same copy works when told where the module is.
    CommandResult told = runCommand({copy.string(), "--module", NLP_IT_MODULE, "--no-rules",
                                     "--no-system-lexicon", "--transcribe", "ciao"},
                                    "");
    EXPECT_EQ(told.exitCode, 0) << told.err;
    // With no lexicon and no rules, the word comes back without phones. That is enough to show
    // that the module loaded and the text went through it.
    EXPECT_EQ(told.out, "ciao\t\n");
    std::filesystem::remove_all(prefix);
}

}  // namespace
