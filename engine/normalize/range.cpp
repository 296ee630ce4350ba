// Ranges of whole numbers: "8-12 anni" -> "da otto a dodici anni", "1915-1918", "pp. 3-9", and of
// percentages: "10-15%" -> "da dieci a quindici per cento"; scores: "3-1" -> "tre a uno". A year with a
// later one cut to its last two digits is said as written, the two years one after the other, as a
// newsreader says "la guerra 1915-18" (millenovecentoquindici-diciotto); so is a season, two years that
// follow each other after a slash: "la stagione 2023/24", "2023/2024". Two whole years take articulated
// prepositions: "1861-1870" -> "dal milleottocentosessantuno al milleottocentosettanta"; after an article or
// a preposition of triggers.tsv ("nel 1915-1918") they are said one after the other.
#include "number_words.h"
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

// "1915-18", "2023-24", "2023/24", "2023/2024": a year of four digits and a later one, cut or whole.
std::optional<Span> years(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    const bool slash = digitPair(t, i, u'/', 4);
    if (!(slash || digitPair(t, i, u'-', 4)) || !boundaryAt(t, i + 3) || t[i].text.size() != 4 ||
        t[i].text[0] == u'0' || t[i + 2].text[0] == u'0')
        return std::nullopt;
    const int first = digitsValue(t[i].text);
    const int second = digitsValue(t[i + 2].text);
    if (t[i + 2].text.size() == 2) {
        // A season runs over two years; a range may span more ("1915-18").
        if (slash ? second != (first + 1) % 100 : second <= first % 100) return std::nullopt;
    } else if (!slash || t[i + 2].text.size() != 4 || second != first + 1) {
        return std::nullopt;
    }
    std::string from, to;
    if (!c.speak.run("xn", ascii(t[i].text), from) || !c.speak.run("xn", ascii(t[i + 2].text), to))
        return std::nullopt;
    return Span{3, from + " " + to, nullptr};
}

}  // namespace

std::optional<Span> readRange(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (auto span = years(c)) return span;
    if (!digitPair(t, i, u'-', 4)) return std::nullopt;
    if ((t[i].text.size() > 1 && t[i].text[0] == u'0') ||
        (t[i + 2].text.size() > 1 && t[i + 2].text[0] == u'0'))
        return std::nullopt;
    Span span;
    span.count = 3;
    const bool percent = punctAt(t, i + 3, u'%') && joined(t, i + 3);
    if (percent) span.count = 4;
    if (!boundaryAt(t, i + span.count)) return std::nullopt;
    std::string from, to;
    if (!c.speak.run("xn", ascii(t[i].text), from) || !c.speak.run("xn", ascii(t[i + 2].text), to))
        return std::nullopt;
    // A range goes up; "3-1" or "2-2" is a score, "tre a uno"; "1915-18" is left as it is.
    if (digitsValue(t[i].text) >= digitsValue(t[i + 2].text)) {
        if (percent || t[i].text.size() > 2 || t[i + 2].text.size() > 2) return std::nullopt;
        span.words = from + " " + c.data.word("range.to") + " " + to;
        return span;
    }
    const bool years = t[i].text.size() == 4 && t[i + 2].text.size() == 4 && !percent;
    if (years) {
        const std::size_t w = wordBefore(t, i);
        const Row* row = w == std::string::npos ? nullptr : c.data.triggers.first(lower(utf8(t[w])));
        if (row && Table::field(*row, 1) == "ordinal") {
            span.words = from + " " + to;
            return span;
        }
        span.words =
            c.data.word("range.from.year") + " " + from + " " + c.data.word("range.to.year") + " " + to;
        return span;
    }
    span.words = c.data.word("range.from") + " " + from + " " + c.data.word("range.to") + " " + to;
    if (percent) appendWords(span.words, c.data.word("percent"));
    return span;
}

}  // namespace engine::normalize
