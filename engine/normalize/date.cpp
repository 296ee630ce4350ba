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
    if (!digitsAt(t, c.i, 1, 2) || !(startAt(t, c.i) || elided) || !blankAt(t, c.i + 1) ||
        !wordAt(t, c.i + 2))
        return std::nullopt;
    const int day =
        (t[c.i].text.size() == 2 ? (t[c.i].text[0] - u'0') * 10 : 0) + (t[c.i].text.back() - u'0');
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

namespace engine::normalize {

namespace {

int number(std::u16string_view digits) {
    int v = 0;
    for (char16_t u : digits) v = v * 10 + (u - u'0');
    return v;
}

}  // namespace

std::optional<Span> readDateAs(const Context& c) {
    const RawTokens& t = c.t;
    const std::string_view format = c.format.empty() ? std::string_view("dmy") : c.format;
    if (format.size() > 3) return std::nullopt;
    int day = 0, month = 0;
    std::string year;
    std::size_t field = 0;
    std::size_t k = c.i;
    for (; k < t.size() && field < format.size(); ++k) {
        const RawToken& tok = t[k];
        if (tok.kind == RawKind::Space || punctAt(t, k, u'/') || punctAt(t, k, u'-') || punctAt(t, k, u'.'))
            continue;
        const char what = format[field++];
        if (tok.kind == RawKind::Word && what == 'm') {
            const auto at = std::find(c.months.begin(), c.months.end(), lower(utf8(tok)));
            if (at == c.months.end()) return std::nullopt;
            month = static_cast<int>(at - c.months.begin()) + 1;
            continue;
        }
        if (tok.kind != RawKind::Digits || tok.text.size() > (what == 'y' ? 4u : 2u)) return std::nullopt;
        if (what == 'd')
            day = number(tok.text);
        else if (what == 'm')
            month = number(tok.text);
        else if (what == 'y')
            year = ascii(tok.text);
        else
            return std::nullopt;
    }
    if (field != format.size()) return std::nullopt;
    if (format.find('d') != format.npos && (day < 1 || day > 31)) return std::nullopt;
    if (format.find('m') != format.npos && (month < 1 || month > 12)) return std::nullopt;
    Span span;
    span.count = k - c.i;
    std::string words;
    if (day > 0) {
        if (!c.speak.run(day == 1 ? "xord" : "xn", std::to_string(day), words)) return std::nullopt;
        span.words = words;
    }
    if (month > 0) {
        if (!c.speak.run("xmonth", std::to_string(month), words)) return std::nullopt;
        span.words += (span.words.empty() ? "" : " ") + words;
    }
    if (!year.empty()) {
        if (!c.speak.run("xn", year, words)) return std::nullopt;
        span.words += (span.words.empty() ? "" : " ") + words;
    }
    return span;
}

}  // namespace engine::normalize
