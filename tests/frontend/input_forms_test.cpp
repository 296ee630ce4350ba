// The forms input comes in, end to end through nlp-it: any Unicode normal form, other encodings, SSML roots,
// IPA in <phoneme>.
#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <nlohmann/json.hpp>

#include "run_command.h"

namespace {

const std::string kCommand = NLP_IT_COMMAND;

CommandResult nlpIt(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), kCommand);
    return runCommand(args, input);
}

std::string corpus() {
    return fortunesText();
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
    for (const std::vector<std::string>& mode : {std::vector<std::string>{"--format", "ipa"},
                                                 {"--lines", "--format", "ipa", "--jobs", "0"},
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

// The same text in UTF-8, Latin-1 and Windows-1252 reads alike; Windows-1252 has the euro sign at 0x80.
TEST(InputForms, EncodingsThroughIcuConverters) {
    const std::string utf8 = "La citt\u00E0 \u00E8 bella, perch\u00E9 costa \u20AC 5.\n";
    const std::string latin1 = "La citt\xE0 \xE8 bella, perch\xE9 costa";
    const CommandResult reference = nlpIt({"--format", "ipa"}, utf8);
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    EXPECT_EQ(nlpIt({"--encoding", "cp1252", "--format", "ipa"}, latin1 + " \x80 5.\n").out, reference.out);
    EXPECT_EQ(nlpIt({"--encoding", "utf-8", "--format", "ipa"}, utf8).out, reference.out);
    EXPECT_EQ(nlpIt({"--encoding", "latin1", "--format", "ipa"}, latin1 + ".\n").out,
              nlpIt({"--format", "ipa"}, "La citt\u00E0 \u00E8 bella, perch\u00E9 costa.\n").out);
    // Record mode and the TEXT arguments are converted too.
    EXPECT_EQ(nlpIt({"--encoding", "latin1", "--lines", "--format", "ipa"}, "citt\xE0\n").out,
              nlpIt({"--lines", "--format", "ipa"}, "citt\u00E0\n").out);
    EXPECT_EQ(nlpIt({"--encoding", "latin1", "--format", "ipa", "citt\xE0"}).out,
              nlpIt({"--format", "ipa", "citt\u00E0"}).out);
    EXPECT_EQ(nlpIt({"--encoding", "utf-16", "ciao"}).exitCode, 1);
}

// Malformed UTF-8 that reads as Windows-1252 names the option; bytes Windows-1252 leaves undefined do not.
TEST(InputForms, MalformedUtf8NamesTheEncodingOptionWhenItFits) {
    const std::string hint = "the bytes read as Windows-1252: give --encoding cp1252 (or latin1)";
    const CommandResult plain = nlpIt({"--format", "ipa"}, "La citt\xE0 \xE8 bella.\n");
    EXPECT_EQ(plain.exitCode, 2);
    EXPECT_NE(plain.err.find("malformed UTF-8 in standard input at byte 7"), std::string::npos) << plain.err;
    EXPECT_NE(plain.err.find(hint), std::string::npos) << plain.err;
    const CommandResult lines = nlpIt({"--lines", "--format", "ipa"}, "ciao\ncitt\xE0\n");
    EXPECT_EQ(lines.exitCode, 2);
    EXPECT_NE(lines.err.find(hint), std::string::npos) << lines.err;
    const CommandResult undefined = nlpIt({"--format", "ipa"}, "citt\xE0 \x81\n");
    EXPECT_EQ(undefined.exitCode, 2);
    EXPECT_EQ(undefined.err.find("Windows-1252"), std::string::npos) << undefined.err;
}

// A document whose root is not <speak> is refused by name, detected or asked for.
TEST(InputForms, AnSsmlRootOtherThanSpeakIsAnInputError) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--ssml"}}) {
        const CommandResult r = nlpIt(args, "<speek>ciao</speek>\n");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("the root element must be <speak>, not <speek>"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // Text that only starts with "<" is still text.
    for (const char* text : {"<3 ciao\n", "< ciao\n", "<ciao\n"}) {
        const CommandResult r = nlpIt({"--format", "ipa"}, text);
        EXPECT_EQ(r.exitCode, 0) << text << r.err;
    }
}

// <phoneme alphabet="ipa"> maps IPA onto the phone keys; an unknown symbol is a warning and the text is read
// as the lexicon has it.
TEST(InputForms, PhonemeInIpa) {
    const std::string ssml =
        "<speak>un <phoneme alphabet=\"ipa\" ph=\"kaf\u02C8f\u025B\">caff\u00E8</phoneme> "
        "<phoneme alphabet=\"ipa\" ph=\"\u02C8ts\u025Bn.to\">x</phoneme></speak>";
    const CommandResult r = nlpIt({"--format", "ipa", "--no-system-lexicon"}, ssml);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "un\u031A kaf\u02C8f\u025B \u02C8\u02A6\u025Bn\u031A.to \u2016\n");
    const std::string unknown =
        "<speak><phoneme alphabet=\"ipa\" ph=\"\u02C8\u03B8\u025Bn.to\">cento</phoneme></speak>";
    const CommandResult u = nlpIt({"--format", "ipa", "--no-system-lexicon"}, unknown);
    ASSERT_EQ(u.exitCode, 0) << u.err;
    EXPECT_EQ(u.out, nlpIt({"--format", "ipa", "--no-system-lexicon"}, "cento").out);
    EXPECT_NE(u.err.find("\"\u03B8\" in ph=\"\u02C8\u03B8\u025Bn.to\" is no Italian phone"),
              std::string::npos)
        << u.err;
}

}  // namespace

namespace {

// Text in another language is never dropped: read by the Italian rules (the default), spelled, or its
// sentence (with --lines its record) left out; -v names the words.
TEST(ForeignText, PoliciesForUntaggedWordsAndLangElements) {
    const std::string base = "--no-system-lexicon";
    const std::string text = "Ho aperto Facebook. Poi basta.\n";
    const std::string ssml = "<speak>Ciao <lang xml:lang=\"en-US\">hello world</lang> fine. Altro.</speak>";
    const struct {
        const char* policy;
        const char* text;  // the IPA of `text`
        const char* ssml;  // the IPA of `ssml`
        const char* done;  // what -v says
    } cases[] = {
        {"read",
         "\u02C8\u0254 a\u02C8p\u025Br\u031A.to fa\u02C8\u02A7\u025B.buk\u031A \u2016\n\u02C8p\u0254j "
         "\u02C8ba.sta \u2016\n",
         "\u02C8\u02A7a.o \u02C8\u025Bl\u031A.lo \u02C8w\u0254r\u031Al\u031Ad\u031A \u02C8fi.ne "
         "\u2016\n\u02C8al\u031A.tro \u2016\n",
         "read as Italian"},
        {"spell",
         "\u02C8\u0254 a\u02C8p\u025Br\u031A.to \u025Bf.fe.a.\u02A7i.e.bi.o.o\u02C8kap\u031A.pa "
         "\u2016\n\u02C8p\u0254j \u02C8ba.sta \u2016\n",
         nullptr, "spelled"},
        {"remove", "\u02C8p\u0254j \u02C8ba.sta \u2016\n", "\u02C8al\u031A.tro \u2016\n",
         "the sentence left out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.policy);
        const CommandResult plain = nlpIt({base, "-v", "--foreign", c.policy, "--format", "ipa"}, text);
        ASSERT_EQ(plain.exitCode, 0) << plain.err;
        EXPECT_EQ(plain.out, c.text);
        EXPECT_NE(plain.err.find(std::string("text in another language, ") + c.done + ": \"Facebook\""),
                  std::string::npos)
            << plain.err;
        const CommandResult tagged = nlpIt({base, "-v", "--foreign", c.policy, "--format", "ipa"}, ssml);
        ASSERT_EQ(tagged.exitCode, 0) << tagged.err;
        if (c.ssml) {
            EXPECT_EQ(tagged.out, c.ssml);
        }
        EXPECT_NE(tagged.err.find("text in another language (en-US), " + std::string(c.done)),
                  std::string::npos)
            << tagged.err;
    }
    // Spelled, the <lang> text is its letters; the sentence's Italian words stay words.
    const CommandResult spelled = nlpIt({base, "--foreign", "spell", "--format", "ipa"}, ssml);
    EXPECT_EQ(spelled.out.find("\u02C8\u025Bl\u031A.lo"), std::string::npos) << spelled.out;
    EXPECT_NE(spelled.out.find("\u02C8ak\u031A.ka"), std::string::npos) << spelled.out;
    EXPECT_NE(spelled.out.find("\u02C8fi.ne"), std::string::npos) << spelled.out;
    // A record with foreign text is left empty whole, as phonemizer's remove-utterance leaves it.
    EXPECT_EQ(nlpIt({base, "--lines", "--foreign", "remove", "--format", "ipa"},
                    "Ho aperto Facebook. Poi basta.\nPoi basta.\n")
                  .out,
              "\n\u02C8p\u0254j \u02C8ba.sta \u2016\n");
    // Without -v nothing is said; a policy of another name is a bad command line.
    EXPECT_EQ(nlpIt({base, "--format", "ipa"}, text).err, "");
    EXPECT_EQ(nlpIt({"--foreign", "drop", "ciao"}).exitCode, 1);
}

}  // namespace
