// Ranges of whole numbers: "8-12 anni" -> "da otto a dodici anni", "1915-1918", "pp. 3-9".
#include "number_words.h"
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

std::optional<Span> readRange(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!digitsAt(t, i, 1, 4) || !startAt(t, i) || !punctAt(t, i + 1, u'-') || !joined(t, i + 1) ||
        !digitsAt(t, i + 2, 1, 4) || !joined(t, i + 2) || !boundaryAt(t, i + 3) ||
        (joined(t, i + 3) && (punctAt(t, i + 3, u'-') || punctAt(t, i + 3, u'.'))))
        return std::nullopt;
    if ((t[i].text.size() > 1 && t[i].text[0] == u'0') ||
        (t[i + 2].text.size() > 1 && t[i + 2].text[0] == u'0'))
        return std::nullopt;
    std::string from, to;
    if (!c.speak.run("xn", ascii(t[i].text), from) || !c.speak.run("xn", ascii(t[i + 2].text), to))
        return std::nullopt;
    Span span;
    span.count = 3;
    span.words = c.data.word("range.from") + " " + from + " " + c.data.word("range.to") + " " + to;
    return span;
}

}  // namespace engine::normalize
