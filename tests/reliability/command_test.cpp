// nlp-it on input no user should send: SSML nested 100,000 deep, lone surrogates, every control character,
// a megabyte word or digit string. Each ends with a clear answer (done, or nlp-it's input error with a
// message), never a crash or a sanitizer report.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Result {
    int exitCode = -1;  // 128 + signal when killed
    std::string out;
    std::string err;
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class CommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/nlp_it_reliability_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    // Runs nlp-it with the input as a file; output and errors go to files of their own.
    Result run(const std::string& input, const std::string& options = "") {
        const std::string in = dir_ + "/in", out = dir_ + "/out", err = dir_ + "/err";
        std::ofstream(in, std::ios::binary) << input;
        const std::string command = std::string("'") + NLP_IT_COMMAND + "' " + options + " -f '" + in +
                                    "' > '" + out + "' 2> '" + err + "'";
        int status = std::system(command.c_str());
        Result r;
        if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) r.exitCode = 128 + WTERMSIG(status);
        r.out = readAll(out);
        r.err = readAll(err);
        return r;
    }

  private:
    std::string dir_;
};

constexpr int kExitOk = 0;
constexpr int kExitInput = 2;

std::string nested(int depth, const std::string& element) {
    std::string s = "<speak>";
    for (int i = 0; i < depth; ++i) s += "<" + element + ">";
    s += "testo";
    for (int i = 0; i < depth; ++i) s += "</" + element + ">";
    return s + "</speak>";
}

// An input error: the exit code, one message naming it, nothing printed as a result.
void expectInputError(const Result& r, const std::string& about) {
    EXPECT_EQ(r.exitCode, kExitInput) << r.err;
    EXPECT_EQ(r.err.rfind("nlp-it: error: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(about), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
}

TEST_F(CommandTest, DeeplyNestedSsmlIsRefusedClearly) {
    for (const char* element : {"s", "p", "voice", "lang"}) {
        SCOPED_TRACE(element);
        Result r = run(nested(100000, element));
        expectInputError(r, "SSML");
        EXPECT_TRUE(r.out.empty());
    }
}

TEST_F(CommandTest, NestingWithinTheLimitIsRead) {
    Result r = run(nested(200, "s"), "--format ipa");
    EXPECT_EQ(r.exitCode, kExitOk) << r.err;
    EXPECT_FALSE(r.out.empty());
}

// U+D800 to U+DFFF written as three-byte sequences are no UTF-8; as character references, no XML.
TEST_F(CommandTest, LoneSurrogatesAreRefusedInTextAndSsml) {
    for (unsigned unit : {0xD800u, 0xDBFFu, 0xDC00u, 0xDFFFu}) {
        SCOPED_TRACE(unit);
        std::string utf8 = "ciao ";
        utf8 += static_cast<char>(0xE0 | (unit >> 12));
        utf8 += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (unit & 0x3F));
        expectInputError(run(utf8 + " mondo"), "UTF-8");
        char reference[32];
        std::snprintf(reference, sizeof reference, "&#x%X;", unit);
        expectInputError(run(std::string("<speak>ciao ") + reference + "</speak>"), "SSML");
    }
}

TEST_F(CommandTest, EveryControlCharacterInText) {
    std::string text = "inizio ";
    for (int c = 0; c < 0x20; ++c) {
        text += static_cast<char>(c);
        text += "a ";
    }
    for (unsigned c = 0x7F; c <= 0x9F; ++c) {
        // C1 controls as UTF-8.
        if (c >= 0x80)
            text += static_cast<char>(0xC0 | (c >> 6)), text += static_cast<char>(0x80 | (c & 0x3F));
        else
            text += static_cast<char>(c);
        text += "b ";
    }
    text += "fine.";
    for (const char* format : {"", "--format ipa", "--format json", "--transcribe", "--raw"}) {
        SCOPED_TRACE(format);
        Result r = run(text, format);
        EXPECT_EQ(r.exitCode, kExitOk) << r.err;
        // Every format but IPA shows the words themselves.
        EXPECT_NE(r.out.find(std::string(format) == "--format ipa" ? "fi.ne" : "fine"), std::string::npos)
            << r.out;
        EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
    }
}

TEST_F(CommandTest, ControlCharactersInSsmlAreRefused) {
    expectInputError(run(std::string("<speak>ciao \x01 mondo</speak>")), "SSML");
}

TEST_F(CommandTest, MegabyteWordAndDigitString) {
    for (char c : {'a', '7'}) {
        SCOPED_TRACE(c);
        Result r = run(std::string(1 << 20, c) + ".", "--format ipa");
        EXPECT_EQ(r.exitCode, kExitOk) << r.err.substr(0, 500);
        EXPECT_FALSE(r.out.empty());
    }
}

// nlp-it reads its input as a stream, cut into pieces of about 64K bytes as blocks come in: a blank line
// made of a line break, a Unicode space and a line break, or of CRs, or U+2029, ends the sentence before it
// wherever the block and piece edges fall, a character split by a block edge included.
TEST_F(CommandTest, StreamPiecesNeverMoveASentenceBoundary) {
    const std::string line = "uno due tre quattro cinque sei sette otto.\n";
    for (const char* blank : {"\n\u00A0\n", "\n\u3000\n", "\r\r", "\u2029"}) {
        for (std::size_t at : {65531u, 65535u, 131064u, 131067u, 131070u, 131071u}) {
            SCOPED_TRACE(std::to_string(at) + " " + blank);
            std::string text;
            while (text.size() + line.size() < at - 6) text += line;
            text.append(at - 6 - text.size(), 'b');
            text += " prima";  // the blank line starts at `at`
            text += blank;
            text += "dopo fine\n";
            const Result r = run(text, "--format ipa");
            ASSERT_EQ(r.exitCode, kExitOk) << r.err;
            // "prima" ends its line, with the pause mark of a sentence's last word.
            const std::size_t prima = r.out.find("\u02C8pri.ma");
            ASSERT_NE(prima, std::string::npos);
            const std::size_t lineEnd = r.out.find('\n', prima);
            EXPECT_LE(lineEnd - prima, std::string("\u02C8pri.ma \u2016").size()) << r.out.substr(prima, 40);
        }
    }
}

}  // namespace
