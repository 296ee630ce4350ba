// Abbreviations and titles of abbreviations.tsv: "pag. 4" -> "pagina 4", "il Dott. Neri" -> "il dottor
// Neri", "min. 5" -> "minimo 5" (the reading before a number) but "5 min." -> "5 minuti". The full stop is
// part of the span, so it ends no sentence, unless the text ends there or the abbreviation is one that also
// closes sentences ("ecc.") and a capitalised word follows.
#include "number_words.h"
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

std::optional<Span> readAbbreviation(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!wordAt(t, i) || !punctAt(t, i + 1, u'.') || !joined(t, i + 1) || !startAt(t, i)) return std::nullopt;
    // An elided article or preposition stays with it: "l'art. 3" -> "l'articolo 3".
    const std::size_t apostrophe = t[i].text.rfind(u'\'');
    const std::size_t from = apostrophe == std::u16string_view::npos ? 0 : apostrophe + 1;
    if (!c.data.mayHeadAbbreviation(t[i].text.substr(from))) return std::nullopt;
    const std::string elided = utf8(t[i].text.substr(0, from));
    const std::size_t longest = std::min(c.data.longestAbbreviation, t.size() - i);
    for (std::size_t len = longest; len >= 2; --len) {
        const std::size_t last = i + len - 1;
        // "Sig.ra" ends with letters, "Dott." with its full stop.
        if (!punctAt(t, last, u'.') && !wordAt(t, last)) continue;
        bool together = true;
        for (std::size_t k = i + 1; k <= last && together; ++k) together = joined(t, k);
        if (!together) continue;
        if (last + 1 < t.size() && joined(t, last + 1) &&
            (t[last + 1].kind == RawKind::Word || t[last + 1].kind == RawKind::Digits))
            continue;
        std::string written = utf8(textOf(t, i, last).substr(from));
        if (written.size() < 2) continue;
        const Row* row = c.data.abbreviations.first(written);
        // "Pag. 4" at a sentence start, "il prof. Neri" in lower case.
        if (!row && written[0] >= 'A' && written[0] <= 'Z' && written[1] != '.') {
            written[0] = static_cast<char>(written[0] - 'A' + 'a');
            row = c.data.abbreviations.first(written);
        } else if (!row && written[0] >= 'a' && written[0] <= 'z' && written[1] != '.') {
            written[0] = static_cast<char>(written[0] - 'a' + 'A');
            row = c.data.abbreviations.first(written);
        }
        if (!row) continue;
        const std::size_t next = nextContent(t, last + 1);
        const bool nameFollows =
            next < t.size() && next > last + 1 && wordAt(t, next) && isUpper(t[next].text[0]);
        const bool numberFollows = next < t.size() && next > last + 1 && digitsAt(t, next);
        Span span;
        span.count = len;
        span.words = elided;
        if (numberFollows && !Table::field(*row, 4).empty())
            appendWords(span.words, Table::field(*row, 4));
        else
            appendWords(span.words,
                        nameFollows && !Table::field(*row, 2).empty() ? Table::field(*row, 2) : row->at(1));
        const bool stop = punctAt(t, last, u'.');
        if (stop && (next >= t.size() || (nameFollows && Table::field(*row, 3) == "end")))
            span.count = len - 1;
        return span;
    }
    return std::nullopt;
}

}  // namespace engine::normalize
