#include "utf8.h"

#include <gtest/gtest.h>

namespace {

using engine::decodeUtf8;

TEST(Utf8Decode, DecodesEveryLengthOfSequence) {
    std::u16string out;
    // A, è (2 bytes), € (3 bytes), 😀 (4 bytes, a surrogate pair).
    ASSERT_FALSE(decodeUtf8("A\xC3\xA8\xE2\x82\xAC\xF0\x9F\x98\x80", out));
    EXPECT_EQ(out, u"A\u00E8\u20AC\U0001F600");
    // The string still holds the previous result here, so this also shows that decoding empty
    // input clears it.
    ASSERT_FALSE(decodeUtf8("", out));
    EXPECT_TRUE(out.empty());
    // The edges of the ranges are valid.
    ASSERT_FALSE(
        decodeUtf8("\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", out));
    EXPECT_EQ(out, u"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF");
}

// ASCII goes eight bytes at a time: a character of each length at every place around and across the
// eight-byte steps, and text whose length is no multiple of eight, decode as they encode.
TEST(Utf8Decode, LongAsciiRunsWithCharactersAtEveryPlace) {
    for (const std::u16string wide : {u"\u00E8", u"\u20AC", u"\U0001F600"}) {
        for (std::size_t at = 0; at <= 25; ++at) {
            std::u16string text(at, u'a');
            for (std::size_t i = 0; i < at; ++i) text[i] = static_cast<char16_t>(u'a' + i % 26);
            text += wide;
            text += u"0123456789abcdef!";
            std::u16string out;
            ASSERT_FALSE(decodeUtf8(engine::toUtf8(text), out)) << at;
            EXPECT_EQ(out, text) << at;
        }
    }
    // A longer string into one that held more: only the new text is left.
    std::u16string out(100, u'x');
    ASSERT_FALSE(decodeUtf8("abcdefghijk", out));
    EXPECT_EQ(out, u"abcdefghijk");
}

TEST(Utf8Decode, MalformedInputNamesTheByteOffset) {
    struct Case {
        std::string bytes;
        std::size_t offset;
        const char* reason;
    };
    const Case cases[] = {
        {"ab\x80", 2, "unexpected continuation byte"},
        {"\xC0\x80", 0, "invalid lead byte"},  // overlong NUL
        {"x\xC1\xBF", 1, "invalid lead byte"},
        {"ciao \xC3\x28 mondo", 5, "missing continuation byte"},
        {"abc\xE2\x82", 3, "sequence cut short by the end of the input"},
        {"\xE0\x80\x80", 0, "overlong encoding"},
        {"\xF0\x8F\xBF\xBF", 0, "overlong encoding"},
        {"ok\xED\xA0\x80", 2, "encoded surrogate"},
        {"\xF4\x90\x80\x80", 0, "code point above U+10FFFF"},
        {"\xF5\x80\x80\x80", 0, "invalid lead byte"},
        {"\xFF", 0, "invalid lead byte"},
        // After whole eight-byte steps of ASCII, and inside one.
        {"ciao mondo, come va?\x80", 20, "unexpected continuation byte"},
        {"ciao mon\xC3\x28"
         "do, come va?",
         8, "missing continuation byte"},
        {"0123456789abcde\xE2\x82", 15, "sequence cut short by the end of the input"},
    };
    for (const Case& c : cases) {
        std::u16string out;
        auto err = decodeUtf8(c.bytes, out);
        ASSERT_TRUE(err.has_value()) << c.reason;
        EXPECT_EQ(err->offset, c.offset) << c.reason;
        EXPECT_EQ(err->reason, c.reason);
        // What came before the bad byte stays decoded.
        EXPECT_EQ(out.size(), c.offset) << c.reason;
    }
}

TEST(Utf8Encode, RoundTripsAndReplacesLoneSurrogates) {
    const std::u16string text = u"perch\u00E9 \u20AC \U0001F600 \u0294";
    std::u16string back;
    ASSERT_FALSE(decodeUtf8(engine::toUtf8(text), back));
    EXPECT_EQ(back, text);
    // Each half of a surrogate pair standing alone becomes U+FFFD. The expected literal is cut in
    // two because "b" is a hex digit and would otherwise be read as part of the escape before it.
    EXPECT_EQ(engine::toUtf8(std::u16string(u"a") + char16_t(0xD800) + u"b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(engine::toUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

}  // namespace
