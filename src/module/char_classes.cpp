/*
 * Ties the header's wide and narrow locale, set sizes and letter test to fixed expectations at
 * compile time, so a slip stops the build.
 */
#include "module/char_classes.h"

namespace nlp_it {

constexpr bool localesAgree() {
    for (size_t i = 0; i < sizeof(kLocaleNarrow); ++i)
        if (kLocale[i] != static_cast<char16_t>(kLocaleNarrow[i])) return false;
    return sizeof(kLocale) / sizeof(char16_t) == sizeof(kLocaleNarrow);
}
static_assert(localesAgree());

// The added 1 is the terminator: the ten digits make an array of 11 units.
static_assert(sizeof(kPunctuation) / sizeof(char16_t) == 32 + 1);
static_assert(sizeof(kOpenMarks) / sizeof(char16_t) == 9 + 1);
static_assert(sizeof(kPauseMarks) / sizeof(char16_t) == 6 + 1);
static_assert(sizeof(kDigits) / sizeof(char16_t) == 10 + 1);
static_assert(sizeof(kSpaces) / sizeof(char16_t) == 4 + 1);
static_assert(sizeof(kCurrency) / sizeof(char16_t) == 4 + 1);

// Every letter lies below U+0100; the unit tests sweep the whole 16-bit range.
constexpr int countLetters() {
    int n = 0;
    for (int u = 0; u <= 0xFF; ++u) n += isItalianLetter(static_cast<char16_t>(u)) ? 1 : 0;
    return n;
}
// 52 ASCII letters plus 20 accented vowels.
static_assert(countLetters() == 72);

}  // namespace nlp_it
