// Written numbers as the classes meet them ("7", "-3", "1.234.567", "0,5"), and the words for them,
// all from the module's converters.
#ifndef NLP_IT_ENGINE_NORMALIZE_NUMBER_WORDS_H
#define NLP_IT_ENGINE_NORMALIZE_NUMBER_WORDS_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "numbers.h"
#include "speaker.h"
#include "tables.h"
#include "tokens.h"

namespace engine::normalize {

struct WrittenNumber {
    std::size_t count = 0;  // tokens
    std::string sign;       // "", "+" or "-"
    std::string integer;    // the digits, groups joined
    std::string fraction;   // the digits after the decimal comma
    bool isOne() const { return sign.empty() && fraction.empty() && integer == "1"; }
    bool plain() const { return sign.empty() && fraction.empty(); }
};

// The number at t[j]: digits, groups of three after dots, a decimal comma, a sign at a span start.
// Nullopt for none, for a leading zero ("007": digits, not a number) and beyond 12 significant digits.
std::optional<WrittenNumber> readNumber(const RawTokens& t, std::size_t j, bool allowSign = true);

// More than three decimals are read digit by digit: "12,03571" -> "dodici virgola zero tre cinque sette uno".
bool speakNumber(const WrittenNumber& n, Speaker& speak, std::string& words);

// The converter's "uno" agreed with a noun: "un", "uno" (before "st", "z" ...), "una", or "un'" before a
// feminine noun that starts with a vowel (the caller joins it to the noun).
bool speakOne(Speaker& speak, char gender, std::string_view noun, const Tables& data, std::string& words);

// 'f' or 'm', from gender.tsv; of a plural noun ("tazze") by the table's plural endings.
char genderOf(const std::string& noun, const Tables& data, bool plural = false);

// Ordinal words made plural ("terzo" -> "terzi"); makeFeminine is in numbers.h.
void makePlural(std::string& words);

void appendWords(std::string& out, const std::string& words);

// The words of `noun` after the number words `number`: "un'" joins its noun.
std::string numberAndNoun(const std::string& number, const std::string& noun);

}  // namespace engine::normalize

#endif  // NLP_IT_ENGINE_NORMALIZE_NUMBER_WORDS_H
