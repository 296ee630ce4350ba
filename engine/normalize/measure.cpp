// Measures: a number and a unit of units.tsv, "18 km" -> "diciotto chilometri", "1 km" -> "un chilometro",
// "21 °C" -> "ventuno gradi", "40 km/h", "10 m²". The unit is matched on the text as written, so a sign the
// module passes over ("°" after a space, "²") still counts; a unit written as an abbreviation keeps its full
// stop ("10 min. circa").
#include "number_words.h"
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

constexpr std::size_t kMaxUnitTokens = 4;  // "km/h": three tokens; "°C" after a space: one and a gap

}  // namespace

std::optional<UnitAt> unitAfter(const Context& c, std::size_t afterNumber, bool signedNumber) {
    const RawTokens& t = c.t;
    // The unit starts right after the number or after one space.
    const std::size_t before = blankAt(t, afterNumber) ? afterNumber : afterNumber - 1;
    const std::size_t first = before + 1;
    if (first >= t.size() || t[first].kind == RawKind::Space || t[first].kind == RawKind::Digits)
        return std::nullopt;
    for (std::size_t m = std::min(t.size(), first + kMaxUnitTokens); m-- > first;) {
        if (t[m].kind == RawKind::Space || (m > first && !joined(t, m))) continue;
        if (t[m].kind != RawKind::Word && t[m].kind != RawKind::Ordinal) continue;
        if (!boundaryAt(t, m + 1)) continue;
        bool together = true;
        for (std::size_t k = first + 1; k <= m; ++k) together = together && joined(t, k);
        if (!together) continue;
        // A mark passed over right after the unit ("m²") is part of it.
        std::u16string_view text = textAfter(t, before, m);
        if (m + 1 < t.size()) text = std::u16string_view(text.data(), t[m + 1].text.data() - text.data());
        const std::string written = utf8(text);
        // A bare degree sign is the ordinal class's to decide, unless a sign says degrees ("-3°").
        if (written == "°" && !signedNumber) continue;
        const Row* unit = c.data.units.first(written);
        if (!unit) continue;
        if (Table::field(*unit, 4) == "word") {
            const std::size_t next = afterSpace(t, m);
            const bool markOrEnd = m + 1 >= t.size() || !spaceAt(t, m + 1) ||
                                   (next != std::string::npos && t[next].kind == RawKind::Punct);
            if (!markOrEnd && !(next != std::string::npos && wordAt(t, next) && t[next].text == u"di"))
                return std::nullopt;
        }
        // "16 A", "2,5 A"; but "classe 5 A", "72A", "4000 A.C.".
        if (Table::field(*unit, 4) == "letter" &&
            (before == afterNumber - 1 || (punctAt(t, m + 1, u'.') && wordAt(t, m + 2) && joined(t, m + 2)) ||
             !(digitsAt(t, afterNumber - 1, 2) ||
               (afterNumber >= 2 && punctAt(t, afterNumber - 2, u',') && digitsAt(t, afterNumber - 1)))))
            return std::nullopt;
        return UnitAt{unit, m};
    }
    return std::nullopt;
}

std::optional<Span> readMeasure(const Context& c) {
    const RawTokens& t = c.t;
    const auto& n = numberAt(c, c.i);
    if (!n) return std::nullopt;
    const auto at = unitAfter(c, c.i + n->count, !n->sign.empty());
    if (!at) return std::nullopt;
    const Row* unit = at->unit;
    Span span;
    span.count = at->last + 1 - c.i;
    // "10 min. circa": a unit written as an abbreviation keeps its full stop, which then ends no sentence
    // unless the text ends there or a capitalised word follows.
    if (punctAt(t, at->last + 1, u'.') && joined(t, at->last + 1) &&
        c.data.abbreviations.contains(utf8(textOf(t, at->last, at->last)) + ".") &&
        !stopEndsSentence(t, at->last + 2))
        ++span.count;
    const std::string& singular = unit->at(1);
    const std::string& plural = Table::field(*unit, 2);
    const char gender = Table::field(*unit, 3).empty() ? 'm' : Table::field(*unit, 3)[0];
    std::string words;
    if (n->isOne()) {
        if (!speakOne(c.speak, gender, singular, c.data, words)) return std::nullopt;
        span.words = numberAndNoun(words, singular);
    } else {
        if (!speakNumber(*n, c.speak, words)) return std::nullopt;
        span.words = words + " " + plural;
    }
    return span;
}

}  // namespace engine::normalize
