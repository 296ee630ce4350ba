// Fractions with a denominator up to ten: "1/2" -> "un mezzo", "3/4" -> "tre quarti", "1/10" -> "un
// decimo". Anything with another "/" after it (d/m/yyyy) is no fraction.
#include "number_words.h"
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

std::optional<Span> readFraction(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!digitPair(t, i, u'/', 2) || !boundaryAt(t, i + 3)) return std::nullopt;
    const std::string num = ascii(t[i].text);
    const std::string den = ascii(t[i + 2].text);
    const int d = std::stoi(den);
    // Asked by say-as, any denominator: "3/16" -> "tre sedicesimi".
    if (num[0] == '0' || den[0] == '0' || d < 2 || (d > 10 && !c.asked)) return std::nullopt;
    const bool one = num == "1";
    std::string part;
    if (d == 2) {
        part = c.data.word(one ? "fraction.half" : "fraction.halves");
    } else {
        if (!c.speak.run("xord", den, part)) return std::nullopt;
        if (!one) makePlural(part);
    }
    Span span;
    span.count = 3;
    std::string number;
    if (one ? !speakOne(c.speak, 'm', part, c.data, number) : !c.speak.run("xn", num, number))
        return std::nullopt;
    span.words = numberAndNoun(number, part);
    return span;
}

}  // namespace engine::normalize
