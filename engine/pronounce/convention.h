// The one convention for what the host hands the module, whichever source a transcription comes from:
// - ng (before k, g) and nf (before f, v) are n: the module knows no allophones;
// - a long affricate is a stop closing the syllable before it: t|ts, d|dz, t|tS, d|dZ;
// - an unstressed i or u after a vowel, before a consonant or the end of the word, is a glide in the syllable
//   of that vowel (m-a1-j, E1-w|r-o): a falling diphthong, not a syllable of its own;
// - a hiatus (a syllable that is a vowel after a vowel, stressed or before a vowel: p-a|u1|r-a) is kept;
// - a syllable without a vowel (the end of watt, sport, a lone j) joins the syllable before it (the first
//   syllable: the one after it), a doubled consonant at the end of the word becoming one.
#pragma once

#include <string>
#include <string_view>

namespace pronounce {

// A Festival syllable list, "(((k a1) 1) ((s a) 0))", in the lookup format under the convention:
// "k-a1|s-a". False (out cleared) when the text is not such a list or holds no vowel.
bool festivalToLookup(std::string_view syllables, std::string& out);

// A transcription in the lookup format brought under the convention, in place.
void applyConvention(std::string& transcription);

// A vowel among the phone keys (a e i o u E O), without its stress digit.
inline bool isVowelPhone(std::string_view phone) {
    if (phone.size() != 1) return false;
    switch (phone[0]) {
        case 'a':
        case 'e':
        case 'i':
        case 'o':
        case 'u':
        case 'E':
        case 'O':
            return true;
        default:
            return false;
    }
}

}  // namespace pronounce
