#include "safe_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SafeText, EscapesControlsAndSeparatorsOnly) {
    struct Case {
        std::u16string text;
        const char* escaped;
    };
    const Case cases[] = {
        {u"a\nb\rc\td", "a\\nb\\rc\\td"},
        {std::u16string(u"\0x", 2), "\\u0000x"},
        {u"\u001F\u007F\u0080\u009F", "\\u001f\\u007f\\u0080\\u009f"},
        {u"\u2028\u2029", "\\u2028\\u2029"},
        // Their neighbours stay as they are.
        {u" ~\u00A0\u00A1\u2027\u202A\u00E8", "\x20~\xC2\xA0\xC2\xA1\xE2\x80\xA7\xE2\x80\xAA\xC3\xA8"},
    };
    for (const Case& c : cases) {
        std::string fromWide;
        engine::appendEscaped(fromWide, c.text);
        EXPECT_EQ(fromWide, c.escaped);
        // The UTF-8 form gives the same.
        EXPECT_EQ(engine::escapeUnsafe(engine::toUtf8(c.text)), c.escaped);
    }
    // A cut sequence at the end is copied, not read past.
    EXPECT_EQ(engine::escapeUnsafe("a\xC2"), "a\xC2");
    EXPECT_EQ(engine::escapeUnsafe("a\xE2\x80"), "a\xE2\x80");
}

}  // namespace
