// Digits with º, ª or °. º and ª always make an ordinal ("la 3ª" -> "la terza"). The degree sign is an
// ordinal only where one is meant: before a month ("1° maggio"), after an article ("il 2° piano", "al 3°
// posto") or before a noun of ordinal_nouns.tsv ("arrivò 5° posto", "5° tappa" -> "quinta tappa");
// elsewhere it is degrees ("fa 25° all'ombra" -> "venticinque gradi").
#include <algorithm>

#include "number_words.h"
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

// `gender` is set to that of a noun of ordinal_nouns.tsv after the number.
bool ordinalMeant(const Context& c, char& gender) {
    const RawTokens& t = c.t;
    const std::size_t next = afterSpace(t, c.i + 1);
    if (next != std::string::npos && wordAt(t, next)) {
        const std::string w = lower(utf8(t[next]));
        if (std::find(c.months.begin(), c.months.end(), w) != c.months.end()) return true;
        if (const Row* noun = c.data.ordinalNouns.first(w)) {
            gender = Table::field(*noun, 1)[0];
            return true;
        }
    }
    std::size_t before = wordBefore(t, c.i);
    if (before == std::string::npos && c.i >= 1 && wordAt(t, c.i - 1) && joined(t, c.i))
        before = c.i - 1;  // "l'8°"
    if (before == std::string::npos) return false;
    const Row* row = c.data.triggers.first(lower(utf8(t[before])));
    return row && Table::field(*row, 1) == "ordinal";
}

}  // namespace

std::optional<Span> readOrdinal(const Context& c) {
    const RawTokens& t = c.t;
    if (!digitsAt(t, c.i, 1, kMaxCardinalDigits) || !kindAt(t, c.i + 1, RawKind::Ordinal) ||
        !boundaryAt(t, c.i + 2))
        return std::nullopt;
    const std::string digits = ascii(t[c.i].text);
    const char16_t sign = t[c.i + 1].text[0];
    Span span;
    span.count = 2;
    char gender = 'm';
    if (sign == u'\u00B0' && !ordinalMeant(c, gender)) {
        span.cls = "measure";
        const Row* degree = c.data.units.first("°");
        if (!degree) return std::nullopt;
        std::string words;
        if (digits == "1") {
            if (!speakOne(c.speak, 'm', degree->at(1), c.data, words)) return std::nullopt;
            span.words = numberAndNoun(words, degree->at(1));
        } else {
            if (!c.speak.run("xn", digits, words)) return std::nullopt;
            span.words = words + " " + Table::field(*degree, 2);
        }
        return span;
    }
    if (!c.speak.run("xord", digits, span.words)) return std::nullopt;
    if (sign == u'\u00AA' || (sign == u'\u00B0' && gender == 'f')) makeFeminine(span.words);
    return span;
}

}  // namespace engine::normalize
