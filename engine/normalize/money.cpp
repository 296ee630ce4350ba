// Money: "€ 7,20", "7,20 €", "7,20 euro", "EUR 7,20" -> "sette euro e venti"; "€ 1" -> "un euro";
// "€ 0,40" -> "quaranta centesimi"; "€ 4 milioni", "€ 4.000.000" -> "quattro milioni di euro".
#include "number_words.h"
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

// The currency written at t[k]: a symbol, a code, or (after the amount) a name such as "euro".
const Row* currencyAt(const Context& c, std::size_t k, bool before) {
    if (k >= c.t.size()) return nullptr;
    const RawToken& tok = c.t[k];
    if (tok.kind == RawKind::Punct) {
        if (tok.text.size() != 1) return nullptr;
    } else if (tok.kind != RawKind::Word || (before && !isAsciiUpperWord(tok.text))) {
        return nullptr;
    }
    const std::string written = utf8(tok);
    if (const Row* row = c.data.currencies.first(written)) return row;
    // A code in small letters after the amount: "10 chf", "5 usd".
    if (before || written.size() != 3 || !lowercaseWord(tok.text)) return nullptr;
    std::string code = written;
    for (char& ch : code) ch = static_cast<char>(ch - 'a' + 'A');
    return c.data.currencies.first(code);
}

// The scale word at t[k] as it is read ("mln" -> "milioni"), or "".
std::string scaleAt(const Context& c, std::size_t k) {
    const Row* row = wordAt(c.t, k) ? c.data.scales.first(utf8(c.t[k])) : nullptr;
    if (!row) return std::string();
    return Table::field(*row, 1).empty() ? row->at(0) : Table::field(*row, 1);
}

// The last of `words` is a scale word after which the currency takes "di": "quattro milioni di euro".
bool takesOf(const Context& c, const std::string& words) {
    const std::size_t space = words.rfind(' ');
    const Row* row = c.data.scales.first(space == std::string::npos ? words : words.substr(space + 1));
    return row && Table::field(*row, 2) == "di";
}

bool speakAmount(const Context& c, const WrittenNumber& n, const std::string* scale, const Row& cur,
                 std::string& out) {
    const std::string& singular = cur[1];
    const std::string& plural = Table::field(cur, 2);
    const char gender = Table::field(cur, 3).empty() ? 'm' : Table::field(cur, 3)[0];
    std::string words;
    if (scale) {
        if (n.isOne()) {
            if (!speakOne(c.speak, 'm', *scale, c.data, words)) return false;
        } else if (!speakNumber(n, c.speak, words)) {
            return false;
        }
        out = words + " " + *scale + (takesOf(c, *scale) ? " " + c.data.word("money.of") : "") + " " + plural;
        return true;
    }
    // More than two decimals is no amount in cents: "2,505 euro" is read as a decimal.
    if (!n.plain() && (n.fraction.size() > 2 || !n.sign.empty())) {
        if (!speakNumber(n, c.speak, words)) return false;
        out = words + " " + plural;
        return true;
    }
    std::string cents = n.fraction;
    if (cents.size() == 1) cents += '0';
    const bool someCents = !cents.empty() && cents != "00";
    if (someCents && cents[0] == '0') cents.erase(0, 1);
    const bool noUnits = n.integer == "0";
    if (!noUnits || !someCents) {
        if (n.integer == "1") {
            if (!speakOne(c.speak, gender, singular, c.data, words)) return false;
            out = numberAndNoun(words, singular);
        } else {
            if (!c.speak.run("xn", n.integer, words)) return false;
            out = words + (takesOf(c, words) ? " " + c.data.word("money.of") : "") + " " + plural;
        }
    }
    if (someCents) {
        const std::string& centSingular = Table::field(cur, 4);
        const std::string& centPlural = Table::field(cur, 5);
        std::string centWords;
        // "un centesimo", "un euro e un centesimo": a lone "e uno" would be heard as a unit.
        if (cents == "1") {
            if (!speakOne(c.speak, 'm', centSingular, c.data, centWords)) return false;
            if (noUnits)
                out = numberAndNoun(centWords, centSingular);
            else
                out += " " + c.data.word("money.and") + " " + numberAndNoun(centWords, centSingular);
        } else {
            if (!c.speak.run("xn", cents, centWords)) return false;
            if (noUnits)
                out = centWords + " " + centPlural;
            else
                out += " " + c.data.word("money.and") + " " + centWords;
        }
    }
    return true;
}

}  // namespace

std::optional<Span> readMoney(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!startAt(t, i)) return std::nullopt;
    // The currency first ("€ 7,20", "EUR 7,20", "$5") or after the amount ("7,20 €", "40$", "7,20 euro",
    // "4 milioni €").
    const Row* cur = currencyAt(c, i, true);
    const std::size_t from = !cur ? i : blankAt(t, i + 1) ? i + 2 : i + 1;
    if (cur && from == i + 1 && !joined(t, from)) return std::nullopt;
    const auto& n = numberAt(c, from, false);
    if (!n) return std::nullopt;
    std::size_t end = from + n->count;
    const std::string scale = blankAt(t, end) ? scaleAt(c, end + 1) : std::string();
    if (!scale.empty()) end += 2;
    if (!cur) {
        if (blankAt(t, end)) ++end;
        // A name such as "euro" stands apart from the amount.
        cur = currencyAt(c, end, false);
        if (!cur || (t[end].kind == RawKind::Word && !blankAt(t, end - 1))) return std::nullopt;
        ++end;
    }
    if (!boundaryAt(t, end)) return std::nullopt;
    Span span;
    span.count = end - i;
    if (!speakAmount(c, *n, scale.empty() ? nullptr : &scale, *cur, span.words)) return std::nullopt;
    return span;
}

}  // namespace engine::normalize
