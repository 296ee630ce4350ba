// The letter-to-sound tables learned from the Italian Festival lexicon (learned_rules.txt, made by
// learn_rules.py): stress and the quality of a stressed e or o from the word's ending, s or z for an s
// between vowels and ts or dz for a z from the letters around it. The longest listed context wins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pronounce::detail {

struct LearnedRules {
    struct Stress {
        uint8_t fromEnd;  // letters from the end of the word to the stressed vowel
        char quality;     // e E o O for a closed or open e or o, '-' for another vowel
    };
    std::unordered_map<std::string, Stress> stress;  // by the word's last letters
    std::unordered_map<std::string, char> s;         // "left_right" -> 's' or 'z'
    std::unordered_map<std::string, char> z;         // "left_right" -> 't' (ts) or 'd' (dz)
    std::size_t longestSuffix = 0;
    std::vector<uint32_t> rejectedLines;
};

// `unknownWords`: the stress from the table for words no lexicon holds ("unknown" lines) in place of the
// one for any word ("stress" lines).
LearnedRules parseLearnedRules(std::string_view text, bool unknownWords = false);
const LearnedRules& builtinLearnedRules();
const LearnedRules& builtinUnknownWordRules();

// `word` lower-case a-z. False when no entry applies (or the stressed letter would be no vowel).
bool learnedStress(const LearnedRules& rules, std::string_view word, std::size_t& letter, char& quality);
// For the letter at `k`: 's' or 'z', 't' or 'd', or 0 when the tables say nothing.
char learnedS(const LearnedRules& rules, std::string_view word, std::size_t k);
char learnedZ(const LearnedRules& rules, std::string_view word, std::size_t k);

}  // namespace pronounce::detail
