// Roman numerals where Italian writes them, read as ordinals: after a name ("Leone XIII" -> "Leone
// tredicesimo"), and next to the words of roman_contexts.tsv ("il XVIII secolo", "atto III", "parte II" ->
// "parte seconda"). Never the words of roman_excluded.tsv ("I", "DC", "MI"), nor mixed case ("Vi", "Mi").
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

std::optional<Span> readRoman(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!wordAt(t, i) || !startAt(t, i) || !boundaryAt(t, i + 1)) return std::nullopt;
    const int value = romanValue(t[i].text);
    if (value == 0) return std::nullopt;
    const std::string written = utf8(t[i]);
    if (c.data.romanExcluded.contains(written)) return std::nullopt;
    char gender = 0;
    auto contextOf = [&](std::size_t k, const char* where) {
        if (k == std::string::npos || !wordAt(t, k)) return;
        if (const auto* rows = c.data.romanContexts.find(utf8(t[k])))
            for (const Row* row : *rows)
                if (Table::field(*row, 1) == where) gender = Table::field(*row, 2)[0];
    };
    const std::size_t before = wordBefore(t, i);
    contextOf(before, "after");
    if (!gender) contextOf(afterSpace(t, i), "before");
    // Regnal numbers stay small; "Serie C" or "Vitamina D" are letters.
    constexpr int kMaxRegnal = 40;
    if (!gender && value <= kMaxRegnal && before != std::string::npos && isName(t[before].text)) gender = 'm';
    if (!gender) return std::nullopt;
    Span span;
    span.count = 1;
    if (!c.speak.run("xord", std::to_string(value), span.words)) return std::nullopt;
    if (gender == 'f') makeFeminine(span.words);
    return span;
}

}  // namespace engine::normalize
