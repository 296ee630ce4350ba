// Times: "9:15" -> "nove e quindici", "16:00" -> "sedici", "00:00" -> "mezzanotte"; "7.40" only after a
// word of time ("alle", "ore" ...), since otherwise it is two numbers around a full stop.
#include "number_words.h"
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

int value(std::u16string_view digits) {
    int v = 0;
    for (char16_t u : digits) v = v * 10 + (u - u'0');
    return v;
}

bool timeWordBefore(const Context& c) {
    const std::size_t w = wordBefore(c.t, c.i);
    if (w == std::string::npos) return false;
    const Row* row = c.data.triggers.first(lower(utf8(c.t[w])));
    return row && Table::field(*row, 1) == "time";
}

}  // namespace

std::optional<Span> readTime(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!digitsAt(t, i, 1, 2) || !startAt(t, i)) return std::nullopt;
    // say-as "time" on a whole hour: "9".
    if (c.asked && boundaryAt(t, i + 1) && !punctAt(t, i + 1, u':') && !punctAt(t, i + 1, u'.')) {
        const int hours = value(t[i].text);
        Span span;
        span.count = 1;
        if (hours > 24) return std::nullopt;
        if (hours == 0 || hours == 24) {
            span.words = c.data.word("time.midnight");
        } else if (!c.speak.run("xn", std::to_string(hours), span.words)) {
            return std::nullopt;
        } else if (hours == 1) {
            makeFeminine(span.words);
        }
        return span;
    }
    const bool colon = punctAt(t, i + 1, u':');
    if (!colon && !punctAt(t, i + 1, u'.')) return std::nullopt;
    if (!joined(t, i + 1) || !digitsAt(t, i + 2, 2, 2) || !joined(t, i + 2)) return std::nullopt;
    // "12.03.2020" is a date, "10:15:30" more than hours and minutes.
    if (!boundaryAt(t, i + 3) || (joined(t, i + 3) && (punctAt(t, i + 3, u':') || punctAt(t, i + 3, u'.'))))
        return std::nullopt;
    if (!colon && !c.asked && !timeWordBefore(c)) return std::nullopt;
    const int hours = value(t[i].text);
    const int minutes = value(t[i + 2].text);
    if (hours > 24 || minutes > 59) return std::nullopt;

    Span span;
    span.count = 3;
    std::string words;
    if (hours == 0 || (hours == 24 && minutes == 0)) {
        span.words = c.data.word("time.midnight");
    } else if (!c.speak.run("xn", std::to_string(hours), span.words)) {
        return std::nullopt;
    } else if (hours == 1) {
        makeFeminine(span.words);  // "l'una"
    }
    if (minutes > 0) {
        if (!c.speak.run("xn", std::to_string(minutes), words)) return std::nullopt;
        appendWords(span.words, c.data.word("time.and"));
        appendWords(span.words, words);
    }
    return span;
}

}  // namespace engine::normalize
