// Structural check of a transcription: syllables cut by "|", phones by "-", every phone a key of the phone
// table, one vowel per syllable, exactly one stress digit "1" on a vowel.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

inline ::testing::AssertionResult isWellFormed(std::string_view t) {
    static constexpr std::array<std::string_view, 30> kKeys = {
        "a", "e", "i", "o", "u", "O", "E", "j", "J", "L", "S", "w",  "z",  "p",  "b",
        "t", "d", "k", "g", "f", "v", "s", "m", "n", "r", "l", "ts", "tS", "dZ", "dz"};
    auto isVowel = [](std::string_view p) {
        return p == "a" || p == "e" || p == "i" || p == "o" || p == "u" || p == "O" || p == "E";
    };
    if (t.empty()) return ::testing::AssertionFailure() << "empty transcription";
    int stresses = 0;
    size_t syllableStart = 0;
    while (syllableStart <= t.size()) {
        size_t syllableEnd = t.find('|', syllableStart);
        if (syllableEnd == std::string_view::npos) syllableEnd = t.size();
        std::string_view syllable = t.substr(syllableStart, syllableEnd - syllableStart);
        if (syllable.empty()) return ::testing::AssertionFailure() << "empty syllable in " << t;
        int vowels = 0;
        size_t phoneStart = 0;
        while (phoneStart <= syllable.size()) {
            size_t phoneEnd = syllable.find('-', phoneStart);
            if (phoneEnd == std::string_view::npos) phoneEnd = syllable.size();
            std::string_view phone = syllable.substr(phoneStart, phoneEnd - phoneStart);
            if (!phone.empty() && phone.back() == '1') {
                phone.remove_suffix(1);
                ++stresses;
                if (!isVowel(phone)) return ::testing::AssertionFailure() << "stress on a non-vowel in " << t;
            }
            bool known = false;
            for (std::string_view k : kKeys) known = known || k == phone;
            if (!known) return ::testing::AssertionFailure() << "unknown phone '" << phone << "' in " << t;
            if (isVowel(phone)) ++vowels;
            phoneStart = phoneEnd + 1;
        }
        if (vowels != 1)
            return ::testing::AssertionFailure()
                   << vowels << " vowels in syllable '" << syllable << "' of " << t;
        syllableStart = syllableEnd + 1;
    }
    if (stresses != 1) return ::testing::AssertionFailure() << stresses << " stress marks in " << t;
    return ::testing::AssertionSuccess();
}
