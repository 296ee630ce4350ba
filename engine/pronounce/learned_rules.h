// The letter-to-sound tables learned from the Italian Festival lexicon (learned_rules.txt, made by
// learn_rules.py): stress and the quality of a stressed e or o from the word's ending, s or z for an s
// between vowels and ts or dz for a z from the letters around it. The longest listed context wins.
//
// Derived from a GPL lexicon, the tables are not compiled into any library: they are a data file installed
// under share/nlp_it/ with their licence beside it, and read at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

// `word` lower-case a-z. False when no entry applies (or the stressed letter would be no vowel).
bool learnedStress(const LearnedRules& rules, std::string_view word, std::size_t& letter, char& quality);
// For the letter at `k`: 's' or 'z', 't' or 'd', or 0 when the tables say nothing.
char learnedS(const LearnedRules& rules, std::string_view word, std::size_t k);
char learnedZ(const LearnedRules& rules, std::string_view word, std::size_t k);

}  // namespace pronounce::detail

namespace pronounce {

// One learned_rules.txt as read: the tables for any word and for words no lexicon holds, and its text (for
// the data hash).
struct LearnedTables {
    detail::LearnedRules any;
    detail::LearnedRules unknown;
    std::string path;
    std::string text;
};

// The file read, or why there is none. `error` is set for a file that was asked for by path and cannot be
// read, and for any file with a malformed line; a file missing at the default place only leaves a note.
struct LearnedRulesFile {
    std::shared_ptr<const LearnedTables> tables;  // null: the rules without learned tables
    std::string note;
    std::string error;
};

// Where the tables are looked for when no path is given: share/nlp_it/learned_rules.txt beside the lib/
// directory of the binary holding this code (the front-end library, installed or in a wheel); in the build
// tree, the build's copy.
std::string defaultLearnedRulesPath();
// `path` empty: the default place. Files are read once and shared while anyone holds them.
LearnedRulesFile openLearnedRules(const std::string& path);
// The tables at the default place (null when none), for tests and tools.
const LearnedTables* defaultLearnedTables();

}  // namespace pronounce
