// Letters and digits together: "A3", "G7", "F1", "3D", "COVID-19": letters by their Italian names (or as a
// word, for the acronyms read as words), digits as a number.
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

constexpr std::size_t kMaxLetters = 5;
constexpr std::size_t kMaxDigits = 4;

std::string letters(const Context& c, std::u16string_view w) {
    const std::string written = utf8(w);
    return c.data.acronyms.contains(written) ? lower(written) : spelled(c.data, w);
}

}  // namespace

std::optional<Span> readAlphanumeric(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!startAt(t, i)) return std::nullopt;
    Span span;
    std::string a, b;
    // An elided article before the letters stays with them: "l'A3".
    std::u16string_view w = wordAt(t, i) ? t[i].text : std::u16string_view();
    const std::size_t apostrophe = w.rfind(u'\'');
    const std::u16string_view elided =
        apostrophe == w.npos ? std::u16string_view() : w.substr(0, apostrophe + 1);
    w.remove_prefix(elided.size());
    if (!w.empty() && w.size() <= kMaxLetters && isAsciiUpperWord(w)) {
        std::size_t d = i + 1;
        if (punctAt(t, d, u'-') && joined(t, d)) ++d;
        if (!digitsAt(t, d, 1, kMaxDigits) || !joined(t, d) || !boundaryAt(t, d + 1)) return std::nullopt;
        a = letters(c, w);
        if (!a.empty()) a = utf8(elided) + a;
        if (a.empty() || !c.speak.run("xn", ascii(t[d].text), b)) return std::nullopt;
        span.count = d + 1 - i;
    } else if (digitsAt(t, i, 1, 2) && wordAt(t, i + 1) && joined(t, i + 1) && t[i + 1].text.size() <= 2 &&
               isAsciiUpperWord(t[i + 1].text) && boundaryAt(t, i + 2)) {
        if (!c.speak.run("xn", ascii(t[i].text), a)) return std::nullopt;
        b = spelled(c.data, t[i + 1].text);
        if (b.empty()) return std::nullopt;
        span.count = 2;
    } else {
        return std::nullopt;
    }
    span.words = a + " " + b;
    return span;
}

}  // namespace engine::normalize
