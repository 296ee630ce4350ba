// Roman numerals where Italian writes them, read as ordinals: after a name ("Leone XIII" -> "Leone
// tredicesimo"), and next to the words of roman_contexts.tsv ("il XVIII secolo", "atto III", "parte II" ->
// "parte seconda", "Vol. III", "il XXI sec."), after an article or articulated preposition of that table
// when it can only be a century or the like ("nel XIII", "la XVIII legislatura"). The words of
// roman_excluded.tsv ("I", "DC", "MI") only before a word that takes a numeral ("il I secolo"); never mixed
// case ("Vi", "Mi"). Two joined by a hyphen share their context: "XIX-XX secolo". Before a month a numeral
// is a day: "via XX Settembre" -> "via venti Settembre". After a name of roman_names.tsv the table says the
// reading: an ordinal agreeing with the name ("Caterina II" -> "seconda", "Elisabetta I" -> "prima") or
// the cardinal of products ("Pentium IV" -> "quattro"); other names take a masculine ordinal. A numeral of a
// thousand or more standing alone is a year: "MMXXIV" -> "duemilaventiquattro".
#include <algorithm>

#include "number_words.h"
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

int digitValue(char16_t u) {
    switch (u) {
        case u'I':
            return 1;
        case u'V':
            return 5;
        case u'X':
            return 10;
        case u'L':
            return 50;
        case u'C':
            return 100;
        case u'D':
            return 500;
        case u'M':
            return 1000;
        default:
            return 0;
    }
}

std::u16string toRoman(int v) {
    static const struct {
        int value;
        const char16_t* text;
    } kParts[] = {{1000, u"M"}, {900, u"CM"}, {500, u"D"}, {400, u"CD"}, {100, u"C"}, {90, u"XC"}, {50, u"L"},
                  {40, u"XL"},  {10, u"X"},   {9, u"IX"},  {5, u"V"},    {4, u"IV"},  {1, u"I"}};
    std::u16string out;
    for (const auto& p : kParts)
        while (v >= p.value) {
            out += p.text;
            v -= p.value;
        }
    return out;
}

bool isName(std::u16string_view w) {
    if (w.size() < 3 || !isUpper(w[0])) return false;
    for (std::size_t k = 1; k < w.size(); ++k)
        if (!isLower(w[k])) return false;
    return true;
}

}  // namespace

// The value of a Roman numeral in its usual form, or 0.
int romanValue(std::u16string_view w) {
    if (w.empty() || w.size() > 15) return 0;
    int total = 0;
    for (std::size_t k = 0; k < w.size(); ++k) {
        const int v = digitValue(w[k]);
        if (v == 0) return 0;
        const int next = k + 1 < w.size() ? digitValue(w[k + 1]) : 0;
        total += v < next ? -v : v;
    }
    return total > 0 && total < 4000 && toRoman(total) == w ? total : 0;
}

namespace {

// The word of t[k] as a context: without an elided article ("L'atto"), or the reading of an abbreviation
// ("Vol." -> "volume") when t[k] is its full stop.
std::string contextWord(const Context& c, std::size_t k) {
    const RawTokens& t = c.t;
    if (punctAt(t, k, u'.') && k >= 1 && wordAt(t, k - 1) && joined(t, k)) {
        std::string written = utf8(t[k - 1]) + ".";
        written[0] = static_cast<char>(written[0] | 0x20);
        const Row* row = c.data.abbreviations.first(written);
        return row ? row->at(1) : std::string();
    }
    if (!wordAt(t, k)) return std::string();
    // "sec." after the numeral: the abbreviation's reading.
    if (punctAt(t, k + 1, u'.') && joined(t, k + 1)) {
        std::string shortened = contextWord(c, k + 1);
        if (!shortened.empty()) return shortened;
    }
    std::u16string_view w = t[k].text;
    const std::size_t apostrophe = w.rfind(u'\'');
    if (apostrophe != w.npos) w.remove_prefix(apostrophe + 1);
    return utf8(w);
}

// The rows of roman_contexts.tsv for `word`, or for it with a small first letter ("Nel XIII").
const std::vector<const Row*>* contextRows(const Tables& data, std::string word) {
    const auto* rows = data.romanContexts.find(word);
    if (rows || word.size() < 2 || word[0] < 'A' || word[0] > 'Z' || word[1] < 'a' || word[1] > 'z')
        return rows;
    word[0] = static_cast<char>(word[0] - 'A' + 'a');
    return data.romanContexts.find(word);
}

// An article stands before a century only: two letters or more, up to XXI.
constexpr int kMaxCentury = 21;
// A numeral of four letters or more from here on, out of any context, is a year ("MMXXIV").
constexpr int kFirstYear = 1000;

}  // namespace

std::optional<Span> readRoman(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!wordAt(t, i) || !startAt(t, i)) return std::nullopt;
    const int value = romanValue(t[i].text);
    if (value == 0) return std::nullopt;
    // "XIX-XX secolo": a later numeral after a hyphen shares the context of the pair.
    const bool pair = punctAt(t, i + 1, u'-') && joined(t, i + 1) && wordAt(t, i + 2) && joined(t, i + 2) &&
                      boundaryAt(t, i + 3) && romanValue(t[i + 2].text) > value;
    if (!pair && !boundaryAt(t, i + 1)) return std::nullopt;
    const std::size_t last = pair ? i + 2 : i;
    char gender = 0;
    const bool century = t[i].text.size() >= 2 && value <= kMaxCentury;
    auto contextOf = [&](std::size_t k, const char* where) {
        if (k == std::string::npos) return;
        if (const auto* rows = contextRows(c.data, contextWord(c, k)))
            for (const Row* row : *rows)
                if (Table::field(*row, 1) == where && (century || Table::field(*row, 3) != "article"))
                    gender = Table::field(*row, 2)[0];
    };
    const std::size_t before = i >= 2 && spaceAt(t, i - 1) ? i - 2 : std::string::npos;
    const std::size_t after = afterSpace(t, last);
    Span span;
    span.count = last + 1 - i;
    // "XX Settembre": a day, said as a number.
    if (!pair && after != std::string::npos && wordAt(t, after) && value <= 31 &&
        !c.data.romanExcluded.contains(utf8(t[i])) &&
        std::find(c.months.begin(), c.months.end(), lower(utf8(t[after]))) != c.months.end()) {
        if (!c.speak.run("xn", std::to_string(value), span.words)) return std::nullopt;
        return span;
    }
    // The name before it, in roman_names.tsv or not.
    const Row* named =
        before != std::string::npos && wordAt(t, before) ? c.data.romanNames.first(utf8(t[before])) : nullptr;
    bool cardinal = false;
    // Regnal numbers stay small; "Serie C" or "Vitamina D" are letters.
    constexpr int kMaxRegnal = 40;
    // A look-alike ("I", "DC", "MI") is a numeral only before a word that takes one ("il I secolo") or
    // after a ruler's name of the table ("Elisabetta I").
    if (c.data.romanExcluded.contains(utf8(t[i]))) {
        contextOf(after, "before");
        if (!gender && !pair && named && named->at(1) == "ordinal" && value <= kMaxRegnal)
            gender = Table::field(*named, 2)[0];
    } else {
        contextOf(before, "after");
        if (!gender) contextOf(after, "before");
        if (!gender && !pair && value <= kMaxRegnal && named) {
            gender = Table::field(*named, 2)[0];
            cardinal = named->at(1) == "cardinal";
        } else if (!gender && !pair && value <= kMaxRegnal && before != std::string::npos &&
                   wordAt(t, before) && isName(t[before].text)) {
            // A capitalised word is no name for sure ("Analisi Matematica II"): the masculine.
            gender = 'm';
        }
    }
    if (!gender && !pair && value >= kFirstYear && t[i].text.size() >= 4) {
        if (!c.speak.run("xn", std::to_string(value), span.words)) return std::nullopt;
        return span;
    }
    if (!gender) return std::nullopt;
    for (std::size_t k = i; k <= last; k += 2) {
        std::string words;
        if (!c.speak.run(cardinal ? "xn" : "xord", std::to_string(romanValue(t[k].text)), words))
            return std::nullopt;
        if (gender == 'f') makeFeminine(words);
        appendWords(span.words, words);
    }
    return span;
}

}  // namespace engine::normalize
