// IPA in <phoneme alphabet="ipa"> onto the host's phone keys.
#include "text/ipa_phones.h"

#include <gtest/gtest.h>

namespace {

std::string narrow(const std::u16string& s) {
    std::string out;
    for (char16_t u : s) out += u < 0x80 ? static_cast<char>(u) : '?';
    return out;
}

TEST(IpaPhones, SymbolsSyllablesAndStress) {
    const struct {
        const char16_t* ipa;
        const char* keys;
    } cases[] = {
        {u"\u02C8fejsbuk", "f-e1-j-s-b-u-k"},
        {u"kaf\u02C8f\u025B", "k-a-f|f-E1"},
        {u"\u02C8kaf.f\u025B", "k-a1-f|f-E"},
        {u"\u02C8t\u0361\u0283a.o", "tS-a1|o"},       // a tie bar
        {u"\u02C8\u02A7a.o", "tS-a1|o"},              // the ligature
        {u"\u02C8d\u0292\u0254r.no", "dZ-O1-r|n-o"},  // two letters without a tie
        {u"\u02C8pit.tsa", "p-i1-t|ts-a"},
        {u"\u02C8\u0261at\u031A.to", "g-a1-t|t-o"},       // script g, the unreleased mark dropped
        {u"\u02C8gat\u02D0o", "g-a1-t-t-o"},              // a long consonant doubles
        {u"\u02C8ka\u02D0.sa", "k-a1|s-a"},               // a long vowel is one
        {u"\u02C8a\u014B.ko.ra", "a1-n|k-o|r-a"},         // ŋ is n
        {u"\u02CCko.mu\u02C8ni.ka", "k-o|m-u|n-i1|k-a"},  // secondary stress only cuts
        {u"'pa\u027Ea", "p-a1-r-a"},                      // an apostrophe for the mark, ɾ is r
        {u"tre", "t-r-e1"},                               // one syllable without a mark
        {u"\u02C8\u0272\u025B.\u028Ee \u0283i", "J-E1|L-e|S-i"},
    };
    for (const auto& c : cases) {
        std::u16string keys, unknown;
        ASSERT_TRUE(engine::ipaToPhoneKeys(c.ipa, keys, unknown)) << c.keys << ": " << narrow(unknown);
        EXPECT_EQ(narrow(keys), c.keys);
    }
}

TEST(IpaPhones, ASymbolNoItalianPhoneStandsForIsNamed) {
    const struct {
        const char16_t* ipa;
        const char16_t* unknown;
    } cases[] = {
        {u"\u02C8\u03B8ink", u"\u03B8"},                                  // θ
        {u"\u02C8ha.lo", u"h"},          {u"\u02C8\u0292ur", u"\u0292"},  // ʒ alone
        {u"ka\u0303", u"\u0303"},                                         // a nasal vowel's mark
        {u"\U0001D11E", u"\U0001D11E"},                                   // a whole surrogate pair
    };
    for (const auto& c : cases) {
        std::u16string keys, unknown;
        EXPECT_FALSE(engine::ipaToPhoneKeys(c.ipa, keys, unknown));
        EXPECT_EQ(unknown, c.unknown);
    }
    std::u16string keys, unknown = u"x";
    EXPECT_FALSE(engine::ipaToPhoneKeys(u"\u02C8. ", keys, unknown));  // marks alone: no phone
    EXPECT_TRUE(unknown.empty());
}

}  // namespace
