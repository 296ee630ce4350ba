// Every nlp-it example of the README and of docs/*.md run as written: the command lines of their sh blocks,
// and the "$ nlp-it ..." blocks, whose lines after the command are the output ("..." stands for lines left
// out). The build and test lines around them (cmake, scripts/install-deps.sh) are what made this test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>

#include "run_command.h"

namespace {

const std::string kCommand = NLP_IT_COMMAND;

struct Example {
    std::string file;
    std::size_t line;
    std::string command;
    std::vector<std::string> output;  // for a "$" block; empty for an sh line
    bool shown = false;
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// A "  # comment" after a command, outside quotes.
std::string withoutComment(const std::string& line) {
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '#' && i > 0 && line[i - 1] == ' ') {
            std::string s = line.substr(0, i);
            while (!s.empty() && s.back() == ' ') s.pop_back();
            return s;
        }
    }
    return line;
}

// The markdown files, separated by '|'.
std::vector<std::string> documents() {
    std::vector<std::string> files;
    std::istringstream in(NLP_IT_DOCUMENTS);
    for (std::string f; std::getline(in, f, '|');) files.push_back(f);
    return files;
}

void addExamples(const std::string& file, std::vector<Example>& examples) {
    const std::vector<std::string> readme = lines(readFile(file));
    const std::string name = std::filesystem::path(file).filename().string();
    for (std::size_t i = 0; i < readme.size(); ++i) {
        if (!readme[i].starts_with("```")) continue;
        const bool sh = readme[i] == "```sh";
        std::size_t end = i + 1;
        while (end < readme.size() && !readme[end].starts_with("```")) ++end;
        if (sh) {
            for (std::size_t k = i + 1; k < end; ++k) {
                // The nlp-it part of a line of build steps joined by &&.
                std::string rest = withoutComment(readme[k]);
                for (std::size_t at; !rest.empty();
                     rest = at == std::string::npos ? "" : rest.substr(at + 4)) {
                    at = rest.find(" && ");
                    std::string step = rest.substr(0, at);
                    if (step.find("nlp-it") == std::string::npos) continue;
                    // build/release/engine/nlp-it is the command of another build: the one on PATH stands for
                    // it.
                    step = std::regex_replace(step, std::regex(R"((^|\s)\S*/nlp-it(\s|$))"), "$1nlp-it$2");
                    examples.push_back({name, k + 1, step, {}, false});
                }
            }
        } else if (i + 1 < end && readme[i + 1].starts_with("$ nlp-it")) {
            Example e{name, i + 2, readme[i + 1].substr(2), {}, true};
            for (std::size_t k = i + 2; k < end; ++k) e.output.push_back(readme[k]);
            examples.push_back(e);
        }
        i = end;
    }
}

// A folder holding the files the examples name.
std::filesystem::path exampleFiles() {
    const std::filesystem::path dir = uniqueTempPath("readme");
    std::filesystem::create_directories(dir);
    writeFile((dir / "testo.txt").string(), "Il 3 marzo, ore 10.\nBuongiorno a tutti.\n");
    writeFile((dir / "parole.tsv").string(), "buongiorno\tb-w-O-n|dZ-o1-r|J-o\n");
    // A piper voice's config, cut down to the phonemes of the examples.
    writeFile(
        (dir / "voce.onnx.json").string(),
        R"({"phoneme_id_map": {"_": [0], "^": [1], "$": [2], " ": [3], "!": [4], "a": [14], "o": [27], "t": [32], "u": [33], "ɪ": [74], "ʃ": [96], "ˈ": [120], "ː": [122]}})");
    return dir;
}

CommandResult runIn(const std::filesystem::path& dir, const std::string& command) {
    const std::string bin = std::filesystem::path(kCommand).parent_path().string();
    return runCommand(
        {"/bin/sh", "-c", "cd '" + dir.string() + "' && PATH='" + bin + "':\"$PATH\" && " + command}, "");
}

TEST(Readme, EveryExampleWorksAsWritten) {
    const std::filesystem::path dir = exampleFiles();
    const std::vector<std::string> files = documents();
    ASSERT_GE(files.size(), 2u) << "docs/*.md were not found: " << NLP_IT_DOCUMENTS;
    std::vector<Example> examples;
    for (const std::string& f : files) addExamples(f, examples);
    ASSERT_GE(examples.size(), 6u) << "the README's examples were not found";
    for (const Example& e : examples) {
        SCOPED_TRACE(e.file + " line " + std::to_string(e.line) + ": " + e.command);
        CommandResult r = runIn(dir, e.command);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_FALSE(r.out.empty());
        if (!e.shown) {
            EXPECT_EQ(r.err, "");
            continue;
        }
        bool elided = false;
        for (const std::string& l : e.output) elided = elided || l == "...";
        if (!elided) {
            EXPECT_EQ(lines(r.out), e.output);
            continue;
        }
        // The lines shown are among those printed, on standard output or error.
        std::vector<std::string> printed = lines(r.out);
        for (const std::string& l : lines(r.err)) printed.push_back(l);
        for (const std::string& l : e.output) {
            if (l != "...") {
                EXPECT_NE(std::find(printed.begin(), printed.end(), l), printed.end()) << l;
            }
        }
    }
    std::filesystem::remove_all(dir);
}

// The examples at the end of --help, run as written on the same files.
TEST(Readme, HelpExamplesWorkAsWritten) {
    const CommandResult help = runCommand({kCommand, "--help"}, "");
    ASSERT_EQ(help.exitCode, 0) << help.err;
    const std::vector<std::string> text = lines(help.out);
    auto at = std::find_if(text.begin(), text.end(),
                           [](const std::string& l) { return l.starts_with("Examples"); });
    ASSERT_NE(at, text.end()) << help.out;
    const std::filesystem::path dir = exampleFiles();
    int run = 0;
    for (++at; at != text.end() && at->starts_with("  nlp-it "); ++at, ++run) {
        const std::string command = withoutComment(at->substr(2));
        SCOPED_TRACE(command);
        const CommandResult r = runIn(dir, command);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_FALSE(r.out.empty());
    }
    EXPECT_GE(run, 3) << help.out;
    std::filesystem::remove_all(dir);
}

}  // namespace
