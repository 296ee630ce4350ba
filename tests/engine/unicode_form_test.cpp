#include "text/unicode_form.h"

#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <string>

namespace {

using engine::mayChangeUnderNfc;

bool icuSaysNfc(const std::u16string& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    EXPECT_TRUE(U_SUCCESS(status));
    const icu::UnicodeString s(false, text.data(), static_cast<int32_t>(text.size()));
    const UBool yes = nfc->isNormalized(s, status);
    EXPECT_TRUE(U_SUCCESS(status));
    return yes;
}

// The quick check answers without ICU, so whatever it lets through must be NFC in ICU's eyes: every unit of
// the BMP alone, after a letter it might compose with, and before a combining mark.
TEST(UnicodeForm, QuickCheckNeverPassesTextIcuWouldChange) {
    std::size_t passed = 0;
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        const char16_t u = static_cast<char16_t>(c);
        for (const std::u16string& text :
             {std::u16string(1, u), u"a" + std::u16string(1, u), u"e" + std::u16string(1, u) + u"x"}) {
            if (mayChangeUnderNfc(text)) continue;
            ++passed;
            ASSERT_TRUE(icuSaysNfc(text)) << std::hex << static_cast<unsigned>(c);
        }
    }
    // Latin-1 and the punctuation and currency signs of Italian text pass without ICU.
    EXPECT_GT(passed, 3 * 0x300u);
    for (const char16_t* text :
         {u"perch\u00E9", u"l\u2019uomo \u2014 \u201Cs\u00EC\u201D\u2026", u"7,20 \u20AC"})
        EXPECT_FALSE(mayChangeUnderNfc(text)) << static_cast<unsigned>(text[0]);
}

// A text is looked at a block of units at a time: a mark that composes is found wherever it stands.
TEST(UnicodeForm, QuickCheckFindsAMarkAnywhereInALongText) {
    const std::u16string plain(100, u'a');
    EXPECT_FALSE(mayChangeUnderNfc(plain));
    for (std::size_t at = 0; at < plain.size(); ++at)
        for (char16_t mark : {u'\u0301', u'\u2126', u'\uAC00'}) {
            std::u16string text = plain;
            text[at] = mark;
            EXPECT_TRUE(mayChangeUnderNfc(text)) << at << " " << static_cast<unsigned>(mark);
        }
}

}  // namespace
