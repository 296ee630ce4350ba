// Structural check of a transcription: syllables cut by "|", phones by "-", every phone a key of the host's
// phone inventory but the pause "#", one vowel per syllable, exactly one stress digit "1" on a vowel.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "phones.h"

inline ::testing::AssertionResult isWellFormed(std::string_view t) {
    // Finds a phone without its stress digit. Case matters, as e and E are different phones, and
    // the result is null for the pause as for an unknown key.
    auto inventoryEntry = [](std::string_view p) -> const HostPhone* {
        for (const HostPhone& h : kHostPhones)
            if (p == h.key && p != "#") return &h;
        return nullptr;
    };
    auto isVowel = [&](std::string_view p) {
        const HostPhone* h = inventoryEntry(p);
        return h != nullptr && h->vowel;
    };
    if (t.empty()) return ::testing::AssertionFailure() << "empty transcription";
    int stresses = 0;
    size_t syllableStart = 0;
    // The test is <= so that a closing bar is caught: in "k-a1|" the bar is at 4, the next start
    // is 5, equal to the size, and the empty syllable there fails. The phone loop below treats a
    // closing hyphen the same way.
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
            // The digit is taken off before the lookup, since the inventory is searched for the
            // bare phone; it may stand on a vowel only.
            if (!phone.empty() && phone.back() == '1') {
                phone.remove_suffix(1);
                ++stresses;
                if (!isVowel(phone)) return ::testing::AssertionFailure() << "stress on a non-vowel in " << t;
            }
            if (inventoryEntry(phone) == nullptr)
                return ::testing::AssertionFailure() << "unknown phone '" << phone << "' in " << t;
            if (isVowel(phone)) ++vowels;
            phoneStart = phoneEnd + 1;
        }
        if (vowels != 1)
            return ::testing::AssertionFailure()
                   << vowels << " vowels in syllable '" << syllable << "' of " << t;
        syllableStart = syllableEnd + 1;
    }
    // The count runs over the whole word, so words of one syllable need their mark too.
    if (stresses != 1) return ::testing::AssertionFailure() << stresses << " stress marks in " << t;
    return ::testing::AssertionSuccess();
}
