// Words of other languages in no lexicon: respelled for the rules and stressed as Italians say them
// (loanwords.txt).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pronounce {

struct Loanwords {
    struct Respelling {
        std::string from, to, example;
        bool beforeVowel = false;
        bool atEnd = false;        // only as the word's ending, which marks the word foreign
        bool atStart = false;      // only as the word's beginning
        std::size_t stressed = 0;  // 1 + the index in `to` of the vowel a final piece stresses, or 0
    };
    std::vector<Respelling> respellings;  // longest first
    std::vector<uint32_t> rejectedLines;
    // The places in `respellings` of the pieces by their first letter, and of the final pieces by their last,
    // in their order there: trying every piece at every letter cost the pipeline 4.4 M of its 443 M
    // instructions over 200 KB of fortunes-it. index() makes them again after a change to `respellings`.
    std::array<std::vector<uint32_t>, 26> byFirstLetter, endingsByLastLetter;
    void index();
};
Loanwords parseLoanwords(std::string_view text);
const Loanwords& builtinLoanwords();

// Whether a word (lower case a-z) is spelled as no Italian word is (the table's endings aside).
bool looksForeign(std::string_view word);

// The approximation of a foreign-looking word; false for a word that looks Italian.
struct LearnedTables;
bool transcribeLoanword(std::u16string_view word, const Loanwords& table, std::string& out,
                        const LearnedTables* learned);

}  // namespace pronounce
