// What a normalizer class sees and gives back. Each class is a reader in a file of its own: it looks at
// the tokens from t[i] on (and may look back), and either claims a span with its reading or passes.
#ifndef NLP_IT_ENGINE_NORMALIZE_READER_H
#define NLP_IT_ENGINE_NORMALIZE_READER_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "known_word.h"
#include "number_words.h"
#include "speaker.h"
#include "tables.h"
#include "tokens.h"

namespace engine::normalize {

// The number last read at a token, for the next class that asks there: money, percent, measure and decimal
// all read the number a run of digits starts, and get it without a copy (3.6 M of the 304 M instructions
// of nlp-it --format ipa on bench/data/numbers_it.txt, 0.7 M of 324 M on the first 200 KB of fortunes-it;
// callgrind).
struct NumberMemo {
    std::size_t at = static_cast<std::size_t>(-1);
    bool sign = false;
    std::optional<WrittenNumber> number;
};

struct Context {
    const RawTokens& t;
    std::size_t i;
    const Tables& data;
    Speaker& speak;
    const std::vector<std::string>& months;  // the converter's month names, "gennaio" first
    std::string& refused;  // set by a reader that recognises a span it will not read, with why
    // SSML say-as asked for the class: the text is known to be one, so the readers ask less of it.
    bool asked = false;
    std::string_view format = {};      // say-as format ("dmy")
    const KnownWord* known = nullptr;  // the lexicons, for capital words; null: none
    mutable NumberMemo numbers = {};   // a context serves one token's readers
};

// readNumber(c.t, j, allowSign), kept in c until it is asked at another token.
const std::optional<WrittenNumber>& numberAt(const Context& c, std::size_t j, bool allowSign = true);

struct Span {
    std::size_t count = 0;      // tokens covered from t[i]
    std::string words;          // the reading, UTF-8
    const char* cls = nullptr;  // another class than the reader's, when the reading makes it one
};

// The value of a Roman numeral written in its usual form ("XIII"), or 0.
int romanValue(std::u16string_view w);

// The Italian names of the letters of `w`, apart: "BBC" -> "bi bi ci"; empty when one has none.
std::string spelled(const Tables& data, std::u16string_view w);

// A unit of units.tsv written after a number that ends before t[afterNumber] ("18 km", "21°C"): its row,
// and the last token it covers. A bare degree sign counts only after a `signedNumber`.
struct UnitAt {
    const Row* unit;
    std::size_t last;
};
std::optional<UnitAt> unitAfter(const Context& c, std::size_t afterNumber, bool signedNumber);

using Reader = std::optional<Span> (*)(const Context&);

// The classes, in the order they are tried: the first that claims a span reads it.
std::optional<Span> readElectronic(const Context& c);
std::optional<Span> readPostcode(const Context& c);
std::optional<Span> readTelephone(const Context& c);
std::optional<Span> readTime(const Context& c);
std::optional<Span> readMoney(const Context& c);
std::optional<Span> readPercent(const Context& c);
std::optional<Span> readDate(const Context& c);
// A whole date in the order of `c.format` ("dmy", "mdy", "ymd", "dm", "md", "my", "ym", "d", "m", "y";
// "dmy" when none), read day, month, year as Italians say it.
std::optional<Span> readDateAs(const Context& c);
std::optional<Span> readVersion(const Context& c);
std::optional<Span> readNumberList(const Context& c);
std::optional<Span> readDecimal(const Context& c);
std::optional<Span> readHashtag(const Context& c);
std::optional<Span> readFraction(const Context& c);
std::optional<Span> readRange(const Context& c);
std::optional<Span> readMeasure(const Context& c);
std::optional<Span> readOrdinal(const Context& c);
std::optional<Span> readCardinal(const Context& c);
std::optional<Span> readYear(const Context& c);
std::optional<Span> readAbbreviation(const Context& c);
std::optional<Span> readInitial(const Context& c);
std::optional<Span> readRoman(const Context& c);
std::optional<Span> readAlphanumeric(const Context& c);
std::optional<Span> readAcronym(const Context& c);
std::optional<Span> readSymbol(const Context& c);

}  // namespace engine::normalize

#endif  // NLP_IT_ENGINE_NORMALIZE_READER_H
