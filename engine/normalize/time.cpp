// Times: "9:15" -> "nove e quindici", "16:00" -> "sedici", "00:00" -> "mezzanotte"; "7.40" only after a
// word of time ("alle", "ore" ...) or in a range, since otherwise it is two numbers around a full stop;
// "9:00-13:00", "9.00-18.00" -> "dalle nove alle tredici"; with seconds, "23:59:30" -> "ventitre e
// cinquantanove minuti e trenta secondi", "08:00:05" -> "otto e cinque secondi".
#include "number_words.h"
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

bool timeWordBefore(const Context& c) {
    const std::size_t w = wordBefore(c.t, c.i);
    if (w == std::string::npos) return false;
    const Row* row = c.data.triggers.first(lower(utf8(c.t[w])));
    return row && Table::field(*row, 1) == "time";
}

struct Clock {
    int hours = 0;
    int minutes = 0;
};

// Hours and minutes at t[k] .. t[k + 2], with ':' (or '.' when `dot`); nothing more of digits after them.
std::optional<Clock> clockAt(const RawTokens& t, std::size_t k, bool dot) {
    const bool colon = punctAt(t, k + 1, u':');
    if (!digitsAt(t, k, 1, 2) || !(colon || (dot && punctAt(t, k + 1, u'.'))) || !joined(t, k + 1) ||
        !digitsAt(t, k + 2, 2, 2) || !joined(t, k + 2))
        return std::nullopt;
    // "12.03.2020" is a date, "10:15:30" more than hours and minutes.
    if (markThenDigits(t, k + 3, u':') || markThenDigits(t, k + 3, u'.')) return std::nullopt;
    const Clock clock{digitsValue(t[k].text), digitsValue(t[k + 2].text)};
    if (clock.hours > 24 || clock.minutes > 59) return std::nullopt;
    return clock;
}

bool speakClock(const Context& c, Clock clock, std::string& out) {
    if (clock.hours == 0 || (clock.hours == 24 && clock.minutes == 0)) {
        out = c.data.word("time.midnight");
    } else if (!c.speak.run("xn", std::to_string(clock.hours), out)) {
        return false;
    } else if (clock.hours == 1) {
        makeFeminine(out);  // "l'una"
    }
    if (clock.minutes > 0) {
        std::string words;
        if (!c.speak.run("xn", std::to_string(clock.minutes), words)) return false;
        appendWords(out, c.data.word("time.and"));
        appendWords(out, words);
    }
    return true;
}

// "dalle nove", "dall'una", "da mezzanotte": the preposition agrees with the hour.
std::string fromOrTo(const Context& c, Clock clock, const std::string& role, const std::string& words) {
    const char* form = clock.hours == 1 ? ".one" : clock.hours == 0 || clock.hours == 24 ? ".midnight" : "";
    std::string out = c.data.word(role + form);
    appendWords(out, words);
    return out;
}

// "23:59:30": hours, minutes and seconds, all with colons.
std::optional<Span> withSeconds(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!punctAt(t, i + 1, u':') || !markThenDigits(t, i + 1, u':') || !digitsAt(t, i + 2, 2, 2) ||
        !markThenDigits(t, i + 3, u':') || !digitsAt(t, i + 4, 2, 2) || !boundaryAt(t, i + 5))
        return std::nullopt;
    const Clock clock{digitsValue(t[i].text), digitsValue(t[i + 2].text)};
    const int seconds = digitsValue(t[i + 4].text);
    if (clock.hours > 24 || clock.minutes > 59 || seconds > 59) return std::nullopt;
    Span span;
    span.count = 5;
    if (!speakClock(c, Clock{clock.hours, 0}, span.words)) return std::nullopt;
    // "un minuto", "un secondo": the count agrees with its noun.
    auto counted = [&](int n, const char* one, const char* many) {
        std::string words;
        if (n == 1 ? !speakOne(c.speak, 'm', c.data.word(one), c.data, words)
                   : !c.speak.run("xn", std::to_string(n), words))
            return false;
        appendWords(span.words, c.data.word("time.and"));
        appendWords(span.words, numberAndNoun(words, c.data.word(n == 1 ? one : many)));
        return true;
    };
    if (clock.minutes > 0 && !counted(clock.minutes, "time.minute", "time.minutes")) return std::nullopt;
    if (seconds > 0 && !counted(seconds, "time.second", "time.seconds")) return std::nullopt;
    return span;
}

}  // namespace

std::optional<Span> readTime(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!digitsAt(t, i, 1, 2) || !(startAt(t, i) || afterElision(t, i))) return std::nullopt;
    Span span;
    // say-as "time" on a whole hour: "9".
    if (c.asked && boundaryAt(t, i + 1) && !punctAt(t, i + 1, u':') && !punctAt(t, i + 1, u'.')) {
        span.count = 1;
        const Clock clock{digitsValue(t[i].text), 0};
        if (clock.hours > 24 || !speakClock(c, clock, span.words)) return std::nullopt;
        return span;
    }
    if (auto span = withSeconds(c)) return span;
    const auto clock = clockAt(t, i, true);
    if (!clock) return std::nullopt;
    const bool colon = punctAt(t, i + 1, u':');
    // "9.00-18.00": two of them make a time without a word of time before.
    const auto until = markThenDigits(t, i + 3, u'-') ? clockAt(t, i + 4, !colon) : std::nullopt;
    if (!colon && !c.asked && !timeWordBefore(c) && !until) return std::nullopt;
    if (!speakClock(c, *clock, span.words)) return std::nullopt;
    span.count = 3;
    if (markThenDigits(t, i + 3, u'-')) {
        std::string words;
        if (!until || !boundaryAt(t, i + 7) || !speakClock(c, *until, words)) return std::nullopt;
        // "dalle 9:00-13:00" has its preposition already.
        const std::size_t w = wordBefore(t, i);
        const bool from = w != std::string::npos && lower(utf8(t[w])) == c.data.word("time.from");
        span.words = (from ? span.words : fromOrTo(c, *clock, "time.from", span.words)) + " " +
                     fromOrTo(c, *until, "time.to", words);
        span.count = 7;
    }
    if (!boundaryAt(t, i + span.count)) return std::nullopt;
    return span;
}

}  // namespace engine::normalize
