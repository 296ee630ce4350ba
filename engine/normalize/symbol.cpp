// Symbols standing alone between words or numbers, from symbols.tsv: "Rossi & Figli" -> "Rossi e Figli",
// "3 + 4 = 7", "a >= b", "4x4" and "4 x 4" -> "quattro per quattro", "2^10" -> "due elevato alla decima". A
// symbol with the same spacing on both sides, so that runs of marks ("%%%", "&&") and marks stuck to one
// word are left alone; alone in brackets or quotes, its name: "(*)" -> "asterisco". Also "~5" -> "circa
// cinque", and an address between spaced angle brackets, "< nome@example.org >", read without them.
#include "number_words.h"
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

bool operand(const RawTokens& t, std::size_t k) {
    return k < t.size() && (t[k].kind == RawKind::Word || t[k].kind == RawKind::Digits);
}

bool closing(const RawTokens& t, std::size_t k) {
    return punctAt(t, k, u')') || punctAt(t, k, u']') || punctAt(t, k, u'"');
}

// "2^10" -> "due elevato alla decima", the exponent an ordinal agreeing with "potenza".
std::optional<Span> power(const Context& c, const Row& row, std::size_t a, std::size_t b) {
    std::string x, y;
    if (!c.speak.run("xn", ascii(c.t[a].text), x) || !c.speak.run("xord", ascii(c.t[b].text), y))
        return std::nullopt;
    makeFeminine(y);
    return Span{b + 1 - c.i, x + " " + row.at(1) + " " + y, nullptr};
}

// "4x4", "8192 x 8192", "2^10": digits, a symbol, digits, all together or over single spaces.
std::optional<Span> betweenDigits(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    const bool spaced = blankAt(t, i + 1) && blankAt(t, i + 3);
    const std::size_t op = spaced ? i + 2 : i + 1, b = spaced ? i + 4 : i + 2;
    if (!(wordAt(t, op) || kindAt(t, op, RawKind::Punct)) || !digitsAt(t, b, 1, 6) || !boundaryAt(t, b + 1) ||
        (!spaced && !(joined(t, op) && joined(t, b))))
        return std::nullopt;
    const Row* row = c.data.symbols.first(utf8(t[op]));
    if (!row) return std::nullopt;
    if (Table::field(*row, 2) == "power") return power(c, *row, i, b);
    if (!wordAt(t, op)) return std::nullopt;  // marks between numbers are read at the mark
    std::string x, y;
    if (!c.speak.run("xn", ascii(t[i].text), x) || !c.speak.run("xn", ascii(t[b].text), y))
        return std::nullopt;
    return Span{b + 1 - i, x + " " + row->at(1) + " " + y};
}

// "< nome@example.org >": the address read, the brackets silent.
std::optional<Span> bracketedAddress(const Context& c) {
    const RawTokens& t = c.t;
    if (!punctAt(t, c.i, u'<') || !blankAt(t, c.i + 1)) return std::nullopt;
    const Context inside{t, c.i + 2, c.data, c.speak, c.months, c.refused};
    auto address = readElectronic(inside);
    if (!address) return std::nullopt;
    const std::size_t end = c.i + 2 + address->count;
    if (!blankAt(t, end) || !punctAt(t, end + 1, u'>')) return std::nullopt;
    return Span{end + 2 - c.i, std::move(address->words), "electronic"};
}

}  // namespace

std::optional<Span> readSymbol(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (digitsAt(t, i, 1, 6) && startAt(t, i)) return betweenDigits(c);
    if (t[i].kind != RawKind::Punct || t[i].text.size() != 1 || i + 1 >= t.size()) return std::nullopt;
    if (auto span = bracketedAddress(c)) return span;
    // "~5": about; the number is read on its own ("~1 MB" -> "circa un megabyte").
    if (punctAt(t, i, u'~') && startAt(t, i) && digitsAt(t, i + 1) && joined(t, i + 1))
        return Span{1, c.data.word("number.about")};
    // Two marks written together may be one symbol: "<=", ">>".
    std::size_t last = i;
    const Row* row = nullptr;
    if (kindAt(t, i + 1, RawKind::Punct) && joined(t, i + 1) && t[i + 1].text.size() == 1)
        if ((row = c.data.symbols.first(utf8(textOf(t, i, i + 1))))) last = i + 1;
    if (!row) row = c.data.symbol(t[i].text[0]);
    if (!row || i == 0 || last + 1 >= t.size()) return std::nullopt;
    // "(*)", "\"+\"": its name.
    if (openingAt(t, i - 1) && joined(t, i) && closing(t, last + 1) && joined(t, last + 1) &&
        !Table::field(*row, 3).empty())
        return Span{last + 1 - i, Table::field(*row, 3)};
    const bool spaced = spaceAt(t, i - 1) && spaceAt(t, last + 1);
    const bool tight = joined(t, i) && joined(t, last + 1) && operand(t, i - 1) && operand(t, last + 1);
    if (!tight && !(spaced && i >= 2 && operand(t, i - 2) && operand(t, last + 2))) return std::nullopt;
    const std::string& only = Table::field(*row, 2);
    const bool numbers = digitsAt(t, spaced ? i - 2 : i - 1) && digitsAt(t, spaced ? last + 2 : last + 1);
    // "*" between numbers is a product; elsewhere it is a note mark.
    if ((only == "numbers" || only == "power") && !numbers) return std::nullopt;
    if (only == "alone") return std::nullopt;
    return Span{last + 1 - i, row->at(1)};
}

}  // namespace engine::normalize
