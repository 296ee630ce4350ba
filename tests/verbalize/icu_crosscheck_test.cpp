// The cardinal converter against ICU's Italian spellout. Both sides are compared without spaces, accents,
// soft hyphens or case; two deliberate differences of this module's Italian are undone on ICU's side.
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/rbnf.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <memory>
#include <random>

#include "verbalize_fixture.h"

namespace {

std::string normalise(const std::string& utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString decomposed = nfd->normalize(icu::UnicodeString::fromUTF8(utf8), status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    icu::UnicodeString kept;
    for (int32_t i = 0; i < decomposed.length();) {
        UChar32 c = decomposed.char32At(i);
        i += U16_LENGTH(c);
        if (c == 0x00AD || u_isUWhiteSpace(c) || u_charType(c) == U_NON_SPACING_MARK) continue;
        kept.append(c);
    }
    std::string out;
    kept.toLower(icu::Locale("it")).toUTF8String(out);
    return out;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
}

// ICU elides the o of cento before otto and ottanta ("centottanta"); this module says "cento ottanta".
void restoreCentoBeforeOtt(std::string& icu) {
    replaceAll(icu, "centott", "centoott");
}

// ICU shortens a final -tuno before a plural scale word ("ventunmila"); this module says "ventuno mila".
void restoreTunoBeforeScale(std::string& icu) {
    for (const char* scale : {"mila", "milioni", "miliardi"}) {
        replaceAll(icu, std::string("tun") + scale, std::string("tuno") + scale);
    }
}

class IcuCrossCheck : public VerbalizeTest {
  protected:
    void SetUp() override {
        VerbalizeTest::SetUp();
        UErrorCode status = U_ZERO_ERROR;
        icu_ = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT, icu::Locale("it"), status);
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    }
    void TearDown() override {
        VerbalizeTest::TearDown();
    }

    // Compares one number; reports it when the two sides differ beyond the two known differences.
    void check(int64_t n) {
        icu::UnicodeString spelled;
        icu_->format(n, spelled);
        std::string icuText;
        spelled.toUTF8String(icuText);
        std::string theirs = normalise(icuText);
        restoreCentoBeforeOtt(theirs);
        restoreTunoBeforeScale(theirs);

        setOutput("");
        int rc = nlp_it::convertCardinal(std::to_string(n).c_str(), out_);
        std::string ours = normalise(output());
        if (rc != 0 || ours != theirs) {
            if (++mismatches_ <= 20) {
                ADD_FAILURE() << n << ": ours \"" << output() << "\" (rc " << rc << "), ICU \"" << icuText
                              << "\"";
            }
        }
    }

    std::unique_ptr<icu::RuleBasedNumberFormat> icu_;
    long mismatches_ = 0;
};

TEST_F(IcuCrossCheck, EveryNumberUpToOneMillion) {
    for (int64_t n = 0; n <= 1000000; ++n) check(n);
    EXPECT_EQ(mismatches_, 0);
}

TEST_F(IcuCrossCheck, RandomNumbersOfUpToTwelveDigits) {
    std::mt19937_64 rng(0x17A11A);
    for (int i = 0; i < 200000; ++i) {
        int digits = 1 + static_cast<int>(rng() % 12);
        int64_t low = 1;
        for (int d = 1; d < digits; ++d) low *= 10;
        int64_t high = low * 10 - 1;
        check(low + static_cast<int64_t>(rng() % static_cast<uint64_t>(high - low + 1)));
    }
    EXPECT_EQ(mismatches_, 0);
}

TEST_F(IcuCrossCheck, LargestTwelveDigitNumbers) {
    for (int64_t n = 999999999000; n <= 999999999999; ++n) check(n);
    EXPECT_EQ(mismatches_, 0);
}

}  // namespace
