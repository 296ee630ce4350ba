// The forms input comes in, end to end through nlp-it: any Unicode normal form, other encodings, SSML roots,
// IPA in <phoneme>.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "run_command.h"

namespace {

const std::string kCommand = NLP_IT_COMMAND;

CommandResult nlpIt(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), kCommand);
    return runCommand(args, input);
}

std::string corpus() {
    std::string all;
    const std::string dir = "/usr/share/games/fortunes/it";
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name[0] != '.' && name.find('.') == std::string::npos) names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) all += readFile(dir + "/" + name);
    return all;
}

std::string nfd(const std::string& utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFDInstance(status);
    std::string out;
    n->normalize(icu::UnicodeString::fromUTF8(utf8), status).toUTF8String(out);
    EXPECT_TRUE(U_SUCCESS(status));
    return out;
}

TEST(InputForms, DecomposedTextGivesTheComposedTextsOutput) {
    const std::string text = corpus();
    ASSERT_GT(text.size(), 1000000u) << "the fortunes-it corpus is missing";
    const std::string decomposed = nfd(text);
    ASSERT_NE(decomposed, text);  // the corpus has accented letters to decompose
    for (const std::vector<std::string>& mode :
         {std::vector<std::string>{"--format", "ipa"}, {"--lines", "--format", "ipa", "--jobs", "0"},
          {"--format", "tree", "--jobs", "0"}}) {
        const CommandResult composedRun = nlpIt(mode, text), decomposedRun = nlpIt(mode, decomposed);
        ASSERT_EQ(composedRun.exitCode, 0) << composedRun.err;
        ASSERT_EQ(decomposedRun.exitCode, 0) << decomposedRun.err;
        EXPECT_TRUE(composedRun.out == decomposedRun.out) << mode[1] << ": NFD and NFC differ";
    }
}

// A word's span covers the combining marks of the input it came from.
TEST(InputForms, SpansOfDecomposedWordsCoverTheirMarks) {
    const CommandResult r = nlpIt({"--lines", "--format", "json"}, "citta\xCC\x80 e\xCC\x80\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json words = nlohmann::json::parse(r.out)["words"];
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0]["word"], "citt\u00E0");
    EXPECT_EQ(words[0]["begin"], 0);
    EXPECT_EQ(words[0]["end"], 6);
    EXPECT_EQ(words[1]["word"], "\u00E8");
    EXPECT_EQ(words[1]["begin"], 7);
    EXPECT_EQ(words[1]["end"], 9);
}

}  // namespace
