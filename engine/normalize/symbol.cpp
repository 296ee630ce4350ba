// Symbols standing alone between words or numbers, from symbols.tsv: "Rossi & Figli" -> "Rossi e Figli",
// "3 + 4 = 7", "4x4" and "4 x 4" -> "quattro per quattro". A symbol with the same spacing on both sides, so
// that runs of marks ("%%%", "&&") and marks stuck to one word are left alone.
#include "number_words.h"
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

bool operand(const RawTokens& t, std::size_t k) {
    return k < t.size() && (t[k].kind == RawKind::Word || t[k].kind == RawKind::Digits);
}

}  // namespace

std::optional<Span> readSymbol(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    // "4x4" and "8192 x 8192": digits, a letter symbol, digits, all together or over single spaces.
    if (digitsAt(t, i, 1, 6) && startAt(t, i)) {
        const bool spaced = blankAt(t, i + 1) && blankAt(t, i + 3);
        const std::size_t op = spaced ? i + 2 : i + 1, b = spaced ? i + 4 : i + 2;
        if (!wordAt(t, op) || !digitsAt(t, b, 1, 6) || !boundaryAt(t, b + 1) ||
            (!spaced && !(joined(t, op) && joined(t, b))))
            return std::nullopt;
        const Row* times = c.data.symbols.first(utf8(t[op]));
        std::string x, y;
        if (!times || !c.speak.run("xn", ascii(t[i].text), x) || !c.speak.run("xn", ascii(t[b].text), y))
            return std::nullopt;
        return Span{b + 1 - i, x + " " + times->at(1) + " " + y};
    }
    if (i == 0 || i + 1 >= t.size() || t[i].kind != RawKind::Punct || t[i].text.size() != 1)
        return std::nullopt;
    const std::string written = utf8(t[i]);
    const Row* row = c.data.symbols.first(written);
    if (!row) return std::nullopt;
    const bool spaced = spaceAt(t, i - 1) && spaceAt(t, i + 1);
    const bool tight = joined(t, i) && joined(t, i + 1) && operand(t, i - 1) && operand(t, i + 1);
    if (!tight && !(spaced && i >= 2 && operand(t, i - 2) && operand(t, i + 2))) return std::nullopt;
    // "*" between numbers is a product; elsewhere it is a note mark.
    if (Table::field(*row, 2) == "numbers" &&
        !(digitsAt(t, spaced ? i - 2 : i - 1) && digitsAt(t, spaced ? i + 2 : i + 1)))
        return std::nullopt;
    return Span{1, row->at(1)};
}

}  // namespace engine::normalize
