// Days before a month name: "il 1 aprile" -> "il primo aprile", "8 marzo" -> "otto marzo". The numeric
// forms (d/m/yyyy) stay with the host's number rules. Month names are the converter's own.
#include <algorithm>

#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

std::optional<Span> readDate(const Context& c) {
    const RawTokens& t = c.t;
    // "l'8 marzo": after an elided article too.
    const bool elided = c.i > 0 && joined(t, c.i) && wordAt(t, c.i - 1) && t[c.i - 1].text.back() == u'\'';
    if (!digitsAt(t, c.i, 1, 2) || !(startAt(t, c.i) || elided) || !spaceAt(t, c.i + 1) || !wordAt(t, c.i + 2))
        return std::nullopt;
    const int day = (t[c.i].text.size() == 2 ? (t[c.i].text[0] - u'0') * 10 : 0) + (t[c.i].text.back() - u'0');
    if (day < 1 || day > 31 || t[c.i].text[0] == u'0') return std::nullopt;
    const std::string month = lower(utf8(t[c.i + 2]));
    if (std::find(c.months.begin(), c.months.end(), month) == c.months.end()) return std::nullopt;
    Span span;
    span.count = 1;
    // Italians say "il primo maggio" but "il due maggio".
    if (!c.speak.run(day == 1 ? "xord" : "xn", std::to_string(day), span.words)) return std::nullopt;
    return span;
}

}  // namespace engine::normalize
