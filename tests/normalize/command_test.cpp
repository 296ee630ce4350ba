// The command's side: --no-normalize, -v with each span's class and reading, the class in --format json, and
// a span that cannot be read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "normalize_fixture.h"
#include "run_command.h"
#include "utils_host.h"

namespace {

CommandResult nlpIt(std::vector<std::string> args) {
    args.insert(args.begin(), {NLP_IT_COMMAND, "--no-rules"});
    return runCommand(args, "");
}

}  // namespace

TEST(Command, ClassInJsonAndNoNormalize) {
    const CommandResult on = nlpIt({"--format", "json", "il 12%"});
    ASSERT_EQ(on.exitCode, 0) << on.err;
    const auto doc = nlohmann::json::parse(on.out);
    const auto& sub = doc["sentences"][0]["daughters"][1]["features"];
    EXPECT_EQ(sub["tag"], "sub");
    EXPECT_EQ(sub["alias"], "dodici per cento");
    EXPECT_EQ(sub["class"], "percent");

    const CommandResult off = nlpIt({"--format", "json", "--no-normalize", "il 12%"});
    ASSERT_EQ(off.exitCode, 0) << off.err;
    const auto plain = nlohmann::json::parse(off.out)["sentences"][0]["daughters"][1]["features"];
    EXPECT_EQ(plain["alias"], "dodici");
    EXPECT_FALSE(plain.contains("class"));
}

TEST(Command, VerboseReportsEachSpan) {
    const CommandResult r = nlpIt({"-v", "--format", "ipa", "alle 9:15 la BBC"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("normalizer: \"9:15\" time: \"nove e quindici\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("normalizer: \"BBC\" acronym: \"bi bi ci\""), std::string::npos) << r.err;
    const CommandResult quiet = nlpIt({"--format", "ipa", "alle 9:15"});
    EXPECT_EQ(quiet.err.find("normalizer"), std::string::npos) << quiet.err;
}

TEST(Command, AnUnreadSpanIsReadAsBeforeAndSaidSo) {
    std::string address = "www";
    for (int k = 0; k < 100; ++k) address += ".a";
    const CommandResult r = nlpIt({"-v", "--format", "ipa", address});
    const CommandResult before = nlpIt({"--no-normalize", "--format", "ipa", address});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, before.out);
    EXPECT_NE(r.err.find("not read as electronic"), std::string::npos) << r.err;
}

// A converter that fails while a class reads its span: -v names the class and the call, and the span is read
// as without the stage (where the same failure is warned about, and the text read as tokens).
TEST(Command, AFailingConverterLeavesTheSpanAsBefore) {
    utils_fault_arm(UTILS_FAULT_SAYAS_CARDINAL, 0, 0);
    const Heard heard = hear("calo del -3%");
    utils_fault_disarm_all();
    EXPECT_TRUE(heard.classes.empty());
    EXPECT_NE(heard.notes.find("normalizer: \"-\" not read as percent (converter cardinal on \"-3\""),
              std::string::npos)
        << heard.notes;
    EXPECT_EQ(heard.words, "calo del [meno tre] %");
}

// --format text: a line per sentence, the words as read, phrase marks kept, brackets and quotes left out.
TEST(Command, TextFormatIsTheTextReadAloud) {
    const CommandResult r =
        nlpIt({"--format", "text", "Parte alle 9:15, binario 3. (Poi) \"basta\"! Il kernel 5.10.3"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "Parte alle nove e quindici, binario tre.\n"
              "Poi basta!\n"
              "Il kernel cinque punto dieci punto tre\n");
    EXPECT_EQ(nlpIt({"--format", "text", "L'8 marzo"}).out, "L'otto marzo\n");
    const CommandResult off = nlpIt({"--format", "text", "--no-normalize", "alle 9:15"});
    ASSERT_EQ(off.exitCode, 0) << off.err;
    EXPECT_EQ(off.out, "alle nove: quindici\n");
    // Nothing to read: no line.
    EXPECT_EQ(nlpIt({"--format", "text", "(((\"\"))) ..."}).out, "");
}

// With --lines, each record's sentences on one line; an empty record an empty line.
TEST(Command, TextFormatOfLineRecords) {
    const CommandResult r = runCommand({NLP_IT_COMMAND, "--no-rules", "--lines", "--format", "text"},
                                       "Il kernel 5.10.3. Poi alle 9:15\n\n(max. 50)\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "Il kernel cinque punto dieci punto tre. Poi alle nove e quindici\n\nmassimo cinquanta\n");
}
