// Hostile spans: huge phone numbers, runs of marks, addresses of endless dots. Each is read as before (or
// left to the module) without a crash; the ctest time limit catches work that grows faster than the input.
#include <string>

#include "normalize_fixture.h"

namespace {

std::string repeat(const std::string& piece, std::size_t times) {
    std::string s;
    s.reserve(piece.size() * times);
    for (std::size_t k = 0; k < times; ++k) s += piece;
    return s;
}

}  // namespace

TEST(Hostile, AHugePhoneNumberIsReadDigitByDigitAsBefore) {
    const std::string digits = "0" + repeat("6", 9999);
    const Heard heard = hear("+39 " + digits);
    EXPECT_TRUE(heard.classes.empty());
    EXPECT_EQ(heard.words, hear("+39 " + digits, false).words);
}

TEST(Hostile, AMegabyteOfPercentSigns) {
    const std::string marks = repeat("%", 1 << 20);
    const Heard heard = hear("12" + marks);
    EXPECT_TRUE(heard.classes.empty());
    EXPECT_EQ(heard.words, hear("12" + marks, false).words);
}

TEST(Hostile, AnAddressOfAHundredThousandDots) {
    const std::string dots = repeat(".", 100000);
    for (const std::string& text : {"www" + dots + "it", "www." + repeat("a.", 50000) + "it", "a@" + dots}) {
        SCOPED_TRACE(text.substr(0, 8));
        const Heard heard = hear(text);
        EXPECT_TRUE(heard.classes.empty());
        EXPECT_EQ(heard.words, hear(text, false).words);
    }
    // Too long to read as an address, and -v says so.
    const Heard long_ = hear("www." + repeat("a.", 50000) + "it");
    EXPECT_NE(long_.notes.find("not read as electronic (an address of more than"), std::string::npos);
}

TEST(Hostile, ManyShortSpansAreAllRead) {
    const std::size_t n = 20000;
    const Heard heard = hear(repeat("12% 9:15 € 3 ", n));
    EXPECT_EQ(heard.classes.size(), 3 * n);
}
