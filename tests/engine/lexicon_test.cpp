/*
 * Checks that tab-separated text loads into a lexicon, that its words are found again whatever
 * their case, and that bad input is refused with an exact message. The error tests pass text
 * through one helper, which loads it into a new lexicon and turns the thrown error into a string
 * to compare. Because the lexicon is new each time, a word may recur from case to case without
 * clashing. Case folding and the transcription check are also called directly, and the last test
 * goes through a real file on disk.
 */
#include "pronounce/lexicon.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "errors.h"
#include "scratch_dir.h"

namespace {

using engine::EngineError;
using engine::Lexicon;

// The message of the error that loading `text` throws, or "" when it loads.
std::string loadError(const std::string& text) {
    Lexicon lexicon;
    try {
        lexicon.loadText(text, "words.tsv");
    } catch (const EngineError& e) {
        // A mismatch here does not stop the function, so the message is still returned and
        // compared as well.
        EXPECT_EQ(e.code(), engine::kExitInput);
        return e.what();
    }
    return "";
}

TEST(Lexicon, LoadsEntriesAndSkipsCommentsAndBlankLines) {
    Lexicon lexicon;
    // The byte-order mark is dropped before the first line is read, so that line still starts with
    // # and counts as a comment. Four entries remain.
    lexicon.loadText(
        "\xEF\xBB\xBF# a comment\n"
        "casa\tk-a1|s-a\r\n"
        "\n"
        "   \n"
        "citt\xC3\xA0\tts-i-t|t-a1\n"
        "dell'anno\td-e-l|l-a1-n|n-o\n"
        "perch\xC3\xA9\tp-e-r|k-e1",  // no newline at the end
        "words.tsv");
    EXPECT_EQ(lexicon.size(), 4u);
    ASSERT_NE(lexicon.find(u"casa"), nullptr);
    EXPECT_EQ(*lexicon.find(u"casa"), "k-a1|s-a");  // the CR of a CRLF line is not part of it
    ASSERT_NE(lexicon.find(u"dell'anno"), nullptr);
    ASSERT_NE(lexicon.find(u"perch\u00E9"), nullptr);
    EXPECT_EQ(*lexicon.find(u"perch\u00E9"), "p-e-r|k-e1");
    // A prefix of an entry is not a match: "casa" is there, "cas" is not.
    EXPECT_EQ(lexicon.find(u"cas"), nullptr);
    EXPECT_EQ(lexicon.find(u"# a comment"), nullptr);
}

TEST(Lexicon, LooksUpWithoutRegardToCase) {
    Lexicon lexicon;
    lexicon.loadText("Citt\xC3\xA0\tts-i-t|t-a1\nROMA\tr-o1|m-a\n", "words.tsv");
    for (const char16_t* w : {u"citt\u00E0", u"CITT\u00C0", u"Citt\u00E0", u"roma", u"Roma"})
        EXPECT_NE(lexicon.find(w), nullptr) << engine::foldCase(w).size();
    // The same word in another case is the same entry.
    EXPECT_EQ(loadError("casa\tk-a1|s-a\nCASA\tk-a1|s-a\n"), "");
    // Both spellings fold to one key, so differing transcriptions clash. The message quotes the
    // word as written on the later line and points back to the earlier one.
    EXPECT_EQ(loadError("casa\tk-a1|s-a\nCasa\tk-a|s-a1\n"),
              "words.tsv:2: \"Casa\" already has another transcription, on line 1");
}

// Latin-1 text is folded without ICU; it must come out as ICU's full folding has it.
TEST(Lexicon, FoldsLatin1AsUnicodeDoes) {
    auto icuFold = [](const std::u16string& s) {
        char16_t out[64];
        UErrorCode status = U_ZERO_ERROR;
        // Folding can lengthen text, so the buffer needs room to spare: the nine units of the
        // mixed word below become eleven, as ß gives "ss" and İ gives i and a combining dot.
        int32_t n =
            u_strFoldCase(out, 64, s.data(), static_cast<int32_t>(s.size()), U_FOLD_CASE_DEFAULT, &status);
        EXPECT_TRUE(U_SUCCESS(status));
        return std::u16string(out, static_cast<size_t>(n));
    };
    std::u16string all;
    for (char16_t u = 1; u <= 0xFF; ++u) {
        const std::u16string one(1, u);
        EXPECT_EQ(engine::foldCase(one), icuFold(one)) << static_cast<int>(u);
        all += u;
    }
    // Beyond Latin-1 ICU folds the whole word.
    const std::u16string mixed = u"Stra\u00DFe\u0130\u212A\u00C9";
    EXPECT_EQ(engine::foldCase(mixed), icuFold(mixed));
    // The buffer starts out longer than the result, so text that was appended or not cut off would
    // show.
    std::u16string buffer = u"left over";
    engine::foldCase(u"CASA", buffer);
    EXPECT_EQ(buffer, u"casa");
    engine::foldCase(mixed, buffer);
    EXPECT_EQ(buffer, icuFold(mixed));
}

TEST(Lexicon, BadLinesNameTheFileAndLine) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Comments and blank lines count towards the line number, and the byte position in a word
    // counts from 0. Only the last digit of a phone is its stress, so "a12" leaves the unknown
    // "a1". The NUL case gives its length because a bare literal would end at the NUL.
    const Case cases[] = {
        {"casa k-a1|s-a\n", "words.tsv:1: expected word<TAB>transcription"},
        {"casa\tk-a1|s-a\nroma\tr-o1\tm-a\n", "words.tsv:2: more than one tab"},
        {"\tk-a1\n", "words.tsv:1: empty word"},
        {"casa\t\n", "words.tsv:1: empty transcription"},
        {"# ok\n\ncasa\tc-a1|s-a\n", "words.tsv:3: unknown phone \"c\""},
        {"casa\tk-a1||s-a\n", "words.tsv:1: empty syllable"},
        {"casa\tk-a1|s-a|\n", "words.tsv:1: empty syllable"},
        {"casa\tk--a1|s-a\n", "words.tsv:1: empty phone"},
        {"casa\tk-1|s-a\n", "words.tsv:1: stress digit without a phone"},
        {"casa\tk-a12|s-a\n", "words.tsv:1: unknown phone \"a1\""},
        {"casa\tk-a1 |s-a\n", "words.tsv:1: transcription holds a character that is no phone symbol"},
        {"new york\tn-u1\n", "words.tsv:1: the word holds a space; entries are single words"},
        {"new\xE3\x80\x80york\tn-u1\n", "words.tsv:1: the word holds a space; entries are single words"},
        {std::string("ca\0sa\tk-a1|s-a\n", 11), "words.tsv:1: the word holds a NUL or a byte-order mark"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "casa\tk-a1|s-a\n",
         "words.tsv:1: the word holds a NUL or a byte-order mark"},
        {"ca\xEF\xBB\xBFsa\tk-a1|s-a\n", "words.tsv:1: the word holds a NUL or a byte-order mark"},
        {"ca\xC3sa\tk-a1|s-a\n",
         "words.tsv:1: malformed UTF-8 in the word at byte 2: missing continuation byte"},
    };
    for (const Case& c : cases) EXPECT_EQ(loadError(c.text), c.message) << c.text;
}

TEST(Lexicon, AcceptsEveryPhoneKeyWithAStressDigit) {
    EXPECT_EQ(
        engine::transcriptionProblem("#-a-e-i-o-u-O-E-j-J-L-S-w-z|p-b-t-d-k-g-f-v-s-m-n-r-l-ts-tS-dZ-dz0"),
        std::nullopt);
    EXPECT_EQ(engine::transcriptionProblem("a9"), std::nullopt);
    // A key is matched whole between hyphens: "t" and "z" are phones, "tz" is not.
    EXPECT_EQ(engine::transcriptionProblem("tz"), "unknown phone \"tz\"");
}

TEST(Lexicon, ReadsAFileAndReportsAMissingOne) {
    const std::string path = scratch::path("lexicon_test.tsv");
    {
        // The inner block closes the stream, so the text is on disk before it is loaded.
        std::ofstream out(path);
        out << "casa\tk-a1|s-a\nbad\n";
    }
    Lexicon lexicon;
    try {
        lexicon.loadFile(path);
        // Reached only if nothing was thrown; without it a load that wrongly succeeds would pass
        // unnoticed.
        ADD_FAILURE() << "a bad line must not load";
    } catch (const EngineError& e) {
        EXPECT_EQ(std::string(e.what()), path + ":2: expected word<TAB>transcription");
    }
    // With the file gone, the same path serves as the missing one.
    std::remove(path.c_str());
    try {
        Lexicon().loadFile(path);
        ADD_FAILURE() << "a missing file must not load";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), engine::kExitInput);
        EXPECT_EQ(std::string(e.what()), "cannot read lexicon " + path + ": No such file or directory");
    }
}

}  // namespace
