// nlp-it's record mode and corpus options, end to end: one output line per input line on tricky input,
// ids, JSON Lines, threads and determinism, errors later in a stream, and the GNU parallel recipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "run_command.h"

namespace {

// The program under test, whose path the build supplies; the tests run it as a separate process.
const std::string kCommand = NLP_IT_COMMAND;
const std::string kLexicon = std::string(NLP_IT_GOLDEN_DIR) + "/lexicon.tsv";

// Puts the test lexicon before the test's own arguments, so a test can pass another --lexicon, and
// the later one takes effect.
CommandResult nlpIt(std::vector<std::string> args, const std::string& input = "") {
    std::vector<std::string> argv = {kCommand, "--lexicon", kLexicon};
    argv.insert(argv.end(), args.begin(), args.end());
    return runCommand(argv, input);
}

// A line end closes a line and doesn't open a new one: "a\n\nb\n" gives "a", "" and "b", and empty
// output gives no lines. Empty lines are kept because the tests match output to input by position.
std::vector<std::string> splitLines(const std::string& out) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Runs a new process for one record; the result still has its line end.
std::string ipaOf(const std::string& text) {
    return nlpIt({"--lines", "--format", "ipa"}, text + "\n").out;
}

// The Italian fortunes, whole, as the corpus of the tests that compare runs.
std::string corpus() {
    static const std::string text = fortunesText();
    return text;
}

// Every tenth fortune of the corpus, about 160 KB: texts from every file, more than two of the 64 KiB
// pieces the command reads, thousands of lines and hundreds of paragraphs for the threads to share, at a
// tenth of the time.
std::string corpusSample() {
    static const std::string sample = [] {
        std::string kept;
        const std::string all = corpus();
        std::size_t index = 0;
        for (std::size_t at = 0; at < all.size(); ++index) {
            std::size_t end = all.find("\n%\n", at);
            end = end == std::string::npos ? all.size() : end + 3;
            if (index % 10 == 0) kept += all.substr(at, end - at);
            at = end;
        }
        return kept;
    }();
    return sample;
}

TEST(LineRecords, OneOutputLinePerInputLineOnTrickyInput) {
    std::string big;
    while (big.size() < (1u << 20)) big += "Il gatto dorme sul divano, e poi? ";
    struct Line {
        std::string text;
        std::string ipa;  // expected, or "?" for "not empty"
    } lines[] = {
        {"Il 3 marzo, ore 10.", "il̚ ˈtre ˈmar̚.ʦo ‖ ˈo.re ˈdjɛ.ʧi ‖"},
        {"", ""},
        {"...", ""},
        {"!!! ?", ""},
        {"ore\r", "ˈo.re ‖"},
        {"Ciao. Ore tre.", "?"},
        {"\xE4\xB8\xAD\xE6\x96\x87", ""},  // nothing the module accepts
        {big, "?"},
        {"   ", ""},
        {"ore", "ˈo.re ‖"},  // the last line, without a line end
    };
    std::string input;
    for (const Line& l : lines) input += l.text + "\n";
    input.pop_back();
    const CommandResult r = nlpIt({"--lines", "--format", "ipa"}, input);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), static_cast<long>(std::size(lines)));
    const std::vector<std::string> out = splitLines(r.out);
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        if (lines[i].ipa == "?")
            EXPECT_FALSE(out[i].empty()) << "line " << i + 1;
        else
            EXPECT_EQ(out[i], lines[i].ipa) << "line " << i + 1;
    }
    // A record's sentences are joined in its line, never split across lines.
    EXPECT_EQ(out[5], splitLines(ipaOf("Ciao."))[0] + " " + splitLines(ipaOf("Ore tre."))[0]);
    // The CR of a CRLF line end belongs to no record: in text the module would take it for a space, but an
    // id shows it.
    const CommandResult ids = nlpIt({"--lines", "--id", "--format", "ipa"}, "r1\tore\r\nr2\r\nr3\t\r\n");
    ASSERT_EQ(ids.exitCode, 0) << ids.err;
    EXPECT_EQ(ids.out, "r1\tˈo.re ‖\nr2\t\nr3\t\n");
}

TEST(LineRecords, MalformedUtf8NamesItsLineOrLeavesTheRecordEmpty) {
    const std::string input = "ore\nIl 3 marzo.\ncaf\xC3\x28\nore\n";
    const CommandResult failed = nlpIt({"--lines", "--format", "ipa"}, input);
    EXPECT_EQ(failed.exitCode, 2);
    EXPECT_EQ(
        failed.err,
        "nlp-it: error: malformed UTF-8 in standard input at byte 19 (line 3): "
        "missing continuation byte; the bytes read as Windows-1252: give --encoding cp1252 (or latin1)\n");
    // The records before it are printed, whole.
    EXPECT_EQ(failed.out, "ˈo.re ‖\nil̚ ˈtre ˈmar̚.ʦo ‖\n");

    // With ids the offset still counts from the start of the input, id included.
    const CommandResult withId = nlpIt({"--lines", "--id", "--format", "ipa"}, "a1\tore\nb2\tcaf\xC3\x28\n");
    EXPECT_EQ(withId.exitCode, 2);
    EXPECT_EQ(
        withId.err,
        "nlp-it: error: malformed UTF-8 in standard input at byte 13 (line 2): "
        "missing continuation byte; the bytes read as Windows-1252: give --encoding cp1252 (or latin1)\n");

    // A record of malformed SSML is bad input too, not a failure of the command.
    const CommandResult ssml =
        nlpIt({"--lines", "--ssml", "--format", "ipa"}, "<speak>ciao</speak>\n<speak>ciao\n");
    EXPECT_EQ(ssml.exitCode, 2) << ssml.err;
    EXPECT_EQ(ssml.out, "ˈʧa.o ‖\n");

    const CommandResult skipped = nlpIt({"--lines", "--skip-bad", "--format", "ipa"}, input);
    EXPECT_EQ(skipped.exitCode, 0) << skipped.err;
    EXPECT_EQ(skipped.out, "ˈo.re ‖\nil̚ ˈtre ˈmar̚.ʦo ‖\n\nˈo.re ‖\n");
    EXPECT_NE(skipped.err.find("warning: malformed UTF-8 in standard input at byte 19 (line 3)"),
              std::string::npos)
        << skipped.err;
}

TEST(LineRecords, IdsPassThroughInIpaAndJsonLines) {
    const CommandResult tsv = nlpIt({"--lines", "--id", "--format", "ipa"}, "a1\tore\nb 2\t\nc3\n");
    ASSERT_EQ(tsv.exitCode, 0) << tsv.err;
    EXPECT_EQ(tsv.out, "a1\tˈo.re ‖\nb 2\t\nc3\t\n");
    const CommandResult pipe =
        nlpIt({"--lines", "--id", "--id-separator", "|", "--format", "ipa", "--no-pauses"},
              "x|Il 3 marzo\ny|ore|tre\n");
    EXPECT_EQ(pipe.out, "x|il̚ ˈtre ˈmar̚.ʦo\ny|ˈo.re ˈtre\n");

    const CommandResult json =
        nlpIt({"--lines", "--id", "--format", "json"}, "r1\tCitt\u00E0 di marzo\nr2\t\n");
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const std::vector<std::string> lines = splitLines(json.out);
    ASSERT_EQ(lines.size(), 2u);
    const nlohmann::json first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first.at("id"), "r1");
    EXPECT_EQ(first.at("line"), 1);
    ASSERT_EQ(first.at("words").size(), 3u);
    EXPECT_EQ(first.at("words")[2].at("word"), "marzo");
    EXPECT_EQ(first.at("words")[2].at("transcription"), "m-a1-r|ts-o");
    EXPECT_EQ(first.at("words")[2].at("begin"), 9);  // code points of the text after the id
    EXPECT_EQ(first.at("words")[2].at("end"), 14);
    const nlohmann::json second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second.at("ipa"), "");
    EXPECT_TRUE(second.at("words").empty());
    // The spans count from the text after a separator of any length.
    const CommandResult longSeparator =
        nlpIt({"--lines", "--id", "--id-separator", "::", "--format", "json"}, "r1::Citt\u00E0 di marzo\n");
    ASSERT_EQ(longSeparator.exitCode, 0) << longSeparator.err;
    const nlohmann::json spans = nlohmann::json::parse(longSeparator.out).at("words");
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].at("begin"), 0);
    EXPECT_EQ(spans[2].at("begin"), 9);
    EXPECT_EQ(spans[2].at("end"), 14);
    // Every line carries the version and the data hash that --version prints.
    const std::vector<std::string> version = splitLines(nlpIt({"--version"}).out);
    ASSERT_EQ(version.size(), 2u);
    EXPECT_EQ("nlp-it " + first.at("version").get<std::string>(), version[0]);
    EXPECT_EQ("data " + first.at("data").get<std::string>(), version[1]);
}

TEST(LineRecords, AnIdOfMalformedUtf8IsAnInputErrorEvenWithSkipBad) {
    for (const char* format : {"ipa", "json"})
        for (bool skip : {false, true}) {
            std::vector<std::string> args = {"--lines", "--id", "--format", format};
            if (skip) args.push_back("--skip-bad");
            const CommandResult r = nlpIt(args,
                                          "a\tore\nid\xff"
                                          "1\tore\n");
            EXPECT_EQ(r.exitCode, 2) << format << skip;
            EXPECT_EQ(r.err,
                      "nlp-it: error: malformed UTF-8 in standard input at byte 8 (line 2, in the id): "
                      "invalid lead byte\n");
            EXPECT_EQ(splitLines(r.out).size(), 1u) << r.out;  // the record before it, whole
        }
}

// The JSON document carries them too, on one stream and from paragraph jobs alike, and the hash names the
// data: the same with another lexicon file of the same text, another with another text.
TEST(LineRecords, JsonDocumentCarriesTheVersionAndTheDataHash) {
    const std::vector<std::string> version = splitLines(nlpIt({"--version"}).out);
    ASSERT_EQ(version.size(), 2u);
    // Three paragraphs, run with one job and with three: the pieces must be joined into a single
    // document with one version, one hash and all three sentences.
    for (const char* jobs : {"1", "3"}) {
        const CommandResult r = nlpIt({"--format", "json", "--jobs", jobs}, "Ciao.\n\nCasa.\n\nOre 10.\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const nlohmann::json doc = nlohmann::json::parse(r.out);
        EXPECT_EQ("nlp-it " + doc.at("version").get<std::string>(), version[0]) << jobs;
        EXPECT_EQ("data " + doc.at("data").get<std::string>(), version[1]) << jobs;
        EXPECT_EQ(doc.at("sentences").size(), 3u) << jobs;
    }
    // The first two files differ in path alone and the third in one phone, which separates the
    // effect of the name from that of the content.
    const std::string a = uniqueTempPath("a.tsv"), b = uniqueTempPath("b.tsv"), c = uniqueTempPath("c.tsv");
    writeFile(a, "casa\tk-a1|z-a\n");
    writeFile(b, "casa\tk-a1|z-a\n");
    writeFile(c, "casa\tk-a1|s-a\n");
    // This --lexicon comes after the one that nlpIt adds and replaces it. If the hash line is
    // missing, at(1) throws and the test fails.
    auto hash = [](const std::string& lexicon) {
        return splitLines(nlpIt({"--lexicon", lexicon, "--version"}).out).at(1);
    };
    EXPECT_EQ(hash(a), hash(b));
    EXPECT_NE(hash(a), hash(c));
    EXPECT_NE(hash(a), version[1]);
}

TEST(LineRecords, SeparatorOptionsReachTheOutput) {
    // The word separator brings its own spaces, and the comma joins the word before it without a
    // phone separator: "ʦ o, _ o". The empty syllable separator leaves the phone separator between
    // syllables.
    const CommandResult r =
        nlpIt({"--lines", "--format", "ipa", "--phone-separator", " ", "--syllable-separator", "",
               "--word-separator", " _ ", "--no-stress", "--no-pauses", "--preserve-punctuation"},
              "Il 3 marzo, ore 10.\n");
    EXPECT_EQ(r.out, "i l̚ _ t r e _ m a r̚ ʦ o, _ o r e _ d j ɛ ʧ i.\n");
    // In plain-text mode too, a line per sentence.
    EXPECT_EQ(nlpIt({"--format", "ipa", "--no-pauses", "Ore tre. Ore."}).out, "ˈo.re ˈtre\nˈo.re\n");
}

// Each fortune joined into one record, so that runs are long enough for the module's length rule: no pause
// may sit between two words whose sources overlap (the words of one token or sub item), and short pauses do
// occur.
TEST(LineRecords, NoPauseBetweenWordsOfOneSource) {
    std::string records, record;
    for (const std::string& line : splitLines(corpusSample())) {
        if (line == "%") {
            records += record + "\n";
            record.clear();
        } else {
            record += (record.empty() ? "" : " ") + line;
        }
    }
    ASSERT_GT(records.size(), 140000u) << "the fortunes-it corpus is missing";
    const CommandResult r = nlpIt({"--lines", "--format", "json", "--jobs", "0"}, records);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    long shortPauses = 0, inside = 0;
    for (const std::string& line : splitLines(r.out)) {
        const nlohmann::json words = nlohmann::json::parse(line)["words"];
        for (std::size_t k = 0; k + 1 < words.size(); ++k) {
            const int pause = words[k]["pause"].get<int>();
            shortPauses += pause == 1;
            if (pause != 0 && words[k]["end"].get<long>() > words[k + 1]["begin"].get<long>()) {
                ++inside;
                ADD_FAILURE() << "a pause after \"" << words[k]["word"].get<std::string>() << "\" in "
                              << line.substr(0, 300);
            }
        }
    }
    EXPECT_EQ(inside, 0);
    EXPECT_GT(shortPauses, 1000);
}

TEST(LineRecords, ThreadsGiveTheSameBytesInInputOrder) {
    const std::string text = corpusSample();
    ASSERT_GT(text.size(), 140000u) << "the fortunes-it corpus is missing";
    const long lines = std::count(text.begin(), text.end(), '\n') + (text.back() != '\n');
    for (const char* format : {"ipa", "json"}) {
        const CommandResult one = nlpIt({"--lines", "--format", format, "--jobs", "1"}, text);
        ASSERT_EQ(one.exitCode, 0) << one.err;
        EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), lines) << format;
        for (const char* jobs : {"2", "0"}) {
            const CommandResult many = nlpIt({"--lines", "--format", format, "--jobs", jobs}, text);
            EXPECT_EQ(many.exitCode, 0) << many.err;
            EXPECT_TRUE(many.out == one.out) << format << " --jobs " << jobs << " differs from --jobs 1";
        }
    }
}

TEST(LineRecords, GnuParallelGivesTheSameOutputAsOneProcess) {
    if (runCommand({"/bin/sh", "-c", "command -v parallel"}, "").exitCode != 0)
        GTEST_FAIL() << "GNU parallel is missing (scripts/install-deps.sh installs it)";
    const std::string path = uniqueTempPath("corpus.txt");  // other runs may share the temporary folder
    writeFile(path, corpusSample());
    const std::string command = kCommand + " --lexicon " + kLexicon + " --lines --format ipa";
    // The README's recipe, with small blocks so that many processes share the corpus.
    const CommandResult parallel = runCommand(
        {"/bin/sh", "-c", "parallel --will-cite --pipe --keep-order --block 64k " + command + " < " + path},
        "");
    const CommandResult single = runCommand({"/bin/sh", "-c", command + " < " + path}, "");
    ASSERT_EQ(single.exitCode, 0) << single.err;
    ASSERT_EQ(parallel.exitCode, 0) << parallel.err;
    EXPECT_GT(single.out.size(), 100000u);
    EXPECT_TRUE(parallel.out == single.out) << "parallel's output differs from one process's";
}

TEST(PlainStream, AnErrorLaterInTheStreamKeepsWhatWasPrinted) {
    std::string good;
    while (good.size() < 300000) good += "Il 3 marzo, ore 10.\nOre tre.\n\n";
    // The error comes after 300000 bytes or more, so that output has been printed by the time it
    // is found.
    const std::string input = good + "ancora \xE2\x82 qui\n";
    const CommandResult r = nlpIt({"--format", "ipa"}, input);
    EXPECT_EQ(r.exitCode, 2);
    // The bad line follows the last line end of the good part, hence plus 1; the offset adds the 7
    // bytes of "ancora ".
    const long line = std::count(good.begin(), good.end(), '\n') + 1;
    EXPECT_EQ(r.err, "nlp-it: error: malformed UTF-8 in standard input at byte " +
                         std::to_string(good.size() + 7) + ": missing continuation byte (line " +
                         std::to_string(line) + ")\n");
    // The good part alone gives the reference. What was printed before the error must be its
    // start, up to a line end.
    const std::string whole = nlpIt({"--format", "ipa"}, good).out;
    ASSERT_FALSE(r.out.empty()) << "the stream printed nothing before the error";
    EXPECT_EQ(whole.compare(0, r.out.size(), r.out), 0) << "what was printed is not the start of the output";
    EXPECT_EQ(r.out.back(), '\n');
}

// A paragraph after a job's cut read as one stream reads it: no reader looks back across the blank line (a
// Roman numeral after "atto" was an ordinal in one stream only), and the text after it is cut as the
// start of a text is (a leading dash was kept in one stream only).
TEST(PlainStream, NoReadingCrossesAParagraphCut) {
    const std::string filler = [] {
        std::string s;
        for (int i = 0; i < 10000; ++i) s += "parola ";
        return s;
    }();
    for (const std::string& tail : {std::string("atto\n\nIII atto."), std::string("\n\n- Bene, grazie."),
                                    std::string("Leone\n\nXIII papa."), std::string("2023\n\n/24 dopo.")})
        for (const char* format : {"ipa", "tree"}) {
            const CommandResult one = nlpIt({"--format", format}, filler + tail);
            const CommandResult two = nlpIt({"--format", format, "--jobs", "2"}, filler + tail);
            EXPECT_EQ(one.exitCode, 0) << one.err;
            EXPECT_TRUE(one.out == two.out) << format << ": " << tail;
        }
}

// A paragraph too long for a job (text without blank lines) goes through one stream between the jobs: the
// same bytes, in bounded memory (it was held whole and rescanned after every read: 1.1 GB and 34 s for
// 100 MB). An input error after it prints the valid output before it, as one stream does.
TEST(PlainStream, AParagraphBeyondAJobStreamsBetweenTheJobs) {
    std::string text = corpus().substr(0, 100000);
    for (std::size_t at = 0; (at = text.find("\n%\n", at)) != std::string::npos;) text.replace(at, 3, "\n\n");
    std::string flat = corpus();
    std::replace(flat.begin(), flat.end(), '%', ' ');
    for (std::size_t at = 0; (at = flat.find("\n\n", at)) != std::string::npos;) flat.replace(at, 2, "\n ");
    // 320 KB without a blank line, five times the most one job holds here (--job-bytes).
    text += "\n\n" + flat.substr(0, 320u << 10) + "\n\n" + text;
    for (const char* format : {"tree", "json"}) {
        const CommandResult one = nlpIt({"--format", format}, text);
        ASSERT_EQ(one.exitCode, 0) << one.err;
        const CommandResult many = nlpIt({"--format", format, "--jobs", "3", "--job-bytes", "65536"}, text);
        EXPECT_EQ(many.exitCode, 0) << many.err;
        EXPECT_TRUE(many.out == one.out) << format << " differs from one stream";
        const CommandResult late = nlpIt({"--format", format, "--jobs", "3", "--job-bytes", "65536"},
                                         text + "\n\nancora \xE2\x82 qui\n");
        EXPECT_EQ(late.exitCode, 2);
        EXPECT_GT(late.out.size(), one.out.size() / 2)
            << format << ": the output before the error is missing";
        EXPECT_EQ(one.out.compare(0, late.out.size(), late.out), 0) << format;
    }
}

// Plain text on threads: paragraphs (the fortunes, their % lines made blank) in every format, the same bytes
// as one stream, and an error in a late paragraph placed in the whole input.
TEST(PlainStream, ParagraphsOnThreadsGiveOneStreamsBytes) {
    std::string text = corpusSample();
    ASSERT_GT(text.size(), 140000u) << "the fortunes-it corpus is missing";
    for (std::size_t at = 0; (at = text.find("\n%\n", at)) != std::string::npos;) text.replace(at, 3, "\n\n");
    for (const char* format : {"ipa", "tree", "json", "transcribe", "text"}) {
        const CommandResult one = nlpIt({"--format", format}, text);
        ASSERT_EQ(one.exitCode, 0) << one.err;
        // Two threads for two of the formats, eight for every one: the paragraphs' order is the same task.
        const bool joined = std::string(format) == "ipa" || std::string(format) == "json";
        for (const char* jobs : {"2", "8"}) {
            if (!joined && std::string(jobs) == "2") continue;
            const CommandResult many = nlpIt({"--format", format, "--jobs", jobs}, text);
            EXPECT_EQ(many.exitCode, 0) << many.err;
            EXPECT_TRUE(many.out == one.out) << format << " --jobs " << jobs << " differs from one stream";
        }
    }
    const std::string bad = text + "\n\nancora \xE2\x82 qui\n";
    const long line = std::count(text.begin(), text.end(), '\n') + 3;
    const std::string message = "nlp-it: error: malformed UTF-8 in standard input at byte " +
                                std::to_string(text.size() + 9) + ": missing continuation byte (line " +
                                std::to_string(line) + ")\n";
    EXPECT_EQ(nlpIt({"--format", "ipa"}, bad).err, message);
    const CommandResult threaded = nlpIt({"--format", "ipa", "--jobs", "4"}, bad);
    EXPECT_EQ(threaded.exitCode, 2);
    EXPECT_EQ(threaded.err, message);
}

// The notes a paragraph job makes reach standard error with its output, in input order, as one stream
// gives them: here the English words of every fifth paragraph, over more paragraphs than fit in one job.
TEST(PlainStream, NotesOfParagraphJobsComeInInputOrder) {
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text += "Il " + std::to_string(i) + " marzo piove forte sulla citta.\n";
        if (i % 5 == 0) text += "The quick brown fox number " + std::to_string(i) + " jumps.\n";
        text += "Una riga ancora di prova per riempire il paragrafo.\n\n";
    }
    auto notes = [](const std::string& err) {
        std::vector<std::string> kept;
        for (const std::string& line : splitLines(err))
            if (line.find("text in another language") != std::string::npos) kept.push_back(line);
        return kept;
    };
    const CommandResult one = nlpIt({"-v", "--format", "ipa"}, text);
    ASSERT_EQ(one.exitCode, 0) << one.err;
    ASSERT_EQ(notes(one.err).size(), 400u) << one.err.substr(0, 2000);
    const CommandResult many = nlpIt({"-v", "--format", "ipa", "--jobs", "4"}, text);
    EXPECT_EQ(many.exitCode, 0) << many.err;
    EXPECT_TRUE(many.out == one.out);
    EXPECT_EQ(notes(many.err), notes(one.err));
}

TEST(CorpusOptions, MisuseIsABadCommandLine) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--lines", "--format", "tree"}, "--lines prints one line per record"},
        {{"--lines", "--transcribe"}, "--lines prints one line per record"},
        {{"--skip-bad", "ciao"}, "--skip-bad works on line records"},
        {{"--id", "ciao"}, "--id requires --lines"},
        {{"--lines", "--jobs", "-1"}, "--jobs"},
        // Separators are copied into the output: malformed UTF-8 there would make invalid JSON.
        {{"--lines", "--id", "--id-separator", "\xff"}, "is not valid UTF-8"},
        {{"--lines", "--word-separator", "a\xC3"}, "is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        const CommandResult r = nlpIt(c.args, "x\n");
        EXPECT_EQ(r.exitCode, 1) << c.args[0];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
