// Italian postcodes (CAP), five digits read one by one as Italians say them: "00184 Roma" -> "zero zero uno
// otto quattro", "20121 Milano" -> "due zero uno due uno". Five digits are a postcode after a word marked
// "postcode" in triggers.tsv ("CAP 20121"), or before a capitalised word (the town) where an address puts
// them: at the start of a line or after a comma ("Via Roma 1, 20121 Milano"); elsewhere they stay a number.
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

bool addressStart(const RawTokens& t, std::size_t i) {
    if (i == 0) return true;
    if (spaceAt(t, i - 1))
        return i == 1 || t[i - 1].text.find(u'\n') != std::u16string_view::npos || punctAt(t, i - 2, u',');
    return false;
}

}  // namespace

std::optional<Span> readPostcode(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!digitsAt(t, i, 5, 5) || !startAt(t, i) || !boundaryAt(t, i + 1) || markThenDigits(t, i + 1, u'.') ||
        markThenDigits(t, i + 1, u','))
        return std::nullopt;
    const std::size_t before = wordBefore(t, i);
    const Row* trigger = before == std::string::npos ? nullptr : c.data.triggers.first(utf8(t[before]));
    const bool marked = trigger && Table::field(*trigger, 1) == "postcode";
    const std::size_t town = afterSpace(t, i);
    // A currency is no town: "10000 EUR", "10000 Euro".
    const bool townAfter = blankAt(t, i + 1) && town != std::string::npos && wordAt(t, town) &&
                           isUpper(t[town].text[0]) && !c.data.currencies.contains(utf8(t[town])) &&
                           !c.data.currencies.contains(lower(utf8(t[town])));
    if (!marked && !(townAfter && addressStart(t, i))) return std::nullopt;
    Span span;
    span.count = 1;
    if (!c.speak.run("xnd", ascii(t[i].text), span.words)) return std::nullopt;
    return span;
}

}  // namespace engine::normalize
