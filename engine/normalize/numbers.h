// The plain reading of numbers, the policy when the normalizer is off (and for a number no reader claims):
// which tokens form one number and which converter or say-as kind speaks it.
#ifndef NLP_IT_ENGINE_NUMBERS_H
#define NLP_IT_ENGINE_NUMBERS_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "nlp_it.h"
#include "tokens.h"

namespace engine::normalize {

struct ConverterCall {
    bool sayAs;         // through the registry's say-as hook rather than a named converter
    std::string name;   // converter name ("xn", "xord", "xmonth") or say-as kind ("cardinal")
    std::string input;  // narrow (ASCII) text handed over
};

struct NumberPlan {
    std::size_t count = 0;  // tokens covered, from the one the plan was asked at
    // Read digit by digit by the module (one token of type "digit"), no converter call.
    bool spellDigits = false;
    std::vector<ConverterCall> calls;  // their words, joined by spaces, make the alias
    bool feminine = false;             // an ordinal with U+00AA: "prima", not "primo"
};

// Significant digits above which a number is read digit by digit.
constexpr std::size_t kMaxCardinalDigits = NLP_IT_MAX_CARDINAL_DIGITS;
// Groups of three after the first that one grouped number ("1.234.567") takes at most: more make no
// number the converters speak as one, and the bound keeps the look-ahead short.
constexpr std::size_t kMaxNumberGroups = 6;
// Tokens after the first that a plan may read: a sign, the first group, the groups with their dots, and a
// decimal comma with its digits.
constexpr std::size_t kNumberLookahead = 1 + 1 + 2 * kMaxNumberGroups + 2;

// The plan for the number that starts at tokens[i] (a digit run, or a sign right before one), or nullopt
// when no number starts there.
std::optional<NumberPlan> planNumber(const RawTokens& tokens, std::size_t i);

// Makes an ordinal's words feminine: the final "o" of the last word becomes "a" ("primo" -> "prima").
void makeFeminine(std::string& words);

// The converter that says a day of the month: Italians say "il primo maggio" but "il due maggio".
inline const char* dayConverter(int day) {
    return day == 1 ? "xord" : "xn";
}

}  // namespace engine::normalize

#endif  // NLP_IT_ENGINE_NUMBERS_H
