// Years and centuries cut with an apostrophe: "il '77" -> "il settantasette", "gli anni '60", "il '500".
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

std::optional<Span> readYear(const Context& c) {
    const RawTokens& t = c.t;
    if (!punctAt(t, c.i, u'\'') || !startAt(t, c.i) || !digitsAt(t, c.i + 1, 2, 3) || !joined(t, c.i + 1) ||
        !boundaryAt(t, c.i + 2))
        return std::nullopt;
    // "'500" is the century, whose words are the number's; "'07" is read "zero sette".
    const std::string digits = ascii(t[c.i + 1].text);
    Span span;
    span.count = 2;
    if (!c.speak.run(digits[0] == '0' ? "xnd" : "xn", digits, span.words)) return std::nullopt;
    return span;
}

}  // namespace engine::normalize
