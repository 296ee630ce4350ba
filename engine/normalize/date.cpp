// Dates: a day before a month name ("il 1 aprile" -> "il primo aprile", "l'8 marzo" -> "l'otto marzo") and
// the numeric forms d/m/yyyy, dd.mm.yyyy, dd-mm-yyyy ("01/02/1970" -> "primo febbraio mille nove cento
// settanta"), and d/m after an article where it is no fraction ("il 31/12"). Weekdays and months written
// short (calendar.tsv) in a range, "lun-ven" -> "da lunedì a venerdì", "gen.-mar." -> "da gennaio a
// marzo", a month after a day, "3 gen" -> "tre gennaio", and a weekday before a date, "lun 3 marzo" ->
// "lunedì". Month names are the converter's own.
#include <algorithm>

#include "numbers.h"
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

// Day, month and year, each left out when 0 or empty; the day as dayConverter says it ("il primo maggio").
bool speakDate(const Context& c, int day, int month, const std::string& year, std::string& out) {
    std::string words;
    out.clear();
    if (day > 0) {
        if (!c.speak.run(dayConverter(day), std::to_string(day), words)) return false;
        out = words;
    }
    if (month > 0) {
        if (!c.speak.run("xmonth", std::to_string(month), words)) return false;
        out += (out.empty() ? "" : " ") + words;
    }
    if (!year.empty()) {
        if (!c.speak.run("xn", year, words)) return false;
        out += (out.empty() ? "" : " ") + words;
    }
    return true;
}

// "3/5/1980", "01.02.1970", "25-12-2020"; a two-digit year only after "/" ("3/5/80").
std::optional<Span> numericDate(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!digitsAt(t, i, 1, 2) || kindAt(t, i + 1, RawKind::Space) || i + 4 >= t.size()) return std::nullopt;
    const char16_t mark = t[i + 1].text[0];
    if ((mark != u'/' && mark != u'.' && mark != u'-') || !markThenDigits(t, i + 1, mark) ||
        !digitsAt(t, i + 2, 1, 2) || !markThenDigits(t, i + 3, mark) ||
        !(digitsAt(t, i + 4, 4, 4) || (mark == u'/' && digitsAt(t, i + 4, 2, 2))) || !boundaryAt(t, i + 5) ||
        markThenDigits(t, i + 5, mark))
        return std::nullopt;
    const int day = digitsValue(t[i].text);
    const int month = digitsValue(t[i + 2].text);
    if (day < 1 || day > 31 || month < 1 || month > 12) return std::nullopt;
    Span span;
    span.count = 5;
    if (!speakDate(c, day, month, ascii(t[i + 4].text), span.words)) return std::nullopt;
    return span;
}

// A word of partitives.tsv follows t[k] over one space: "1/4 della", "1/4 dell'anno"; not before a year
// ("il 1/4 del 2024").
bool partitiveAfter(const Context& c, std::size_t k) {
    const std::size_t next = afterSpace(c.t, k);
    if (next == std::string::npos || !wordAt(c.t, next)) return false;
    if (const std::size_t year = afterSpace(c.t, next); year != std::string::npos && digitsAt(c.t, year))
        return false;
    const std::u16string_view w = c.t[next].text;
    const std::size_t apostrophe = w.find(u'\'');
    return c.data.partitives.contains(utf8(apostrophe == w.npos ? w : w.substr(0, apostrophe + 1)));
}

// "il 31/12", "dal 25/4", "il 1/4": a day and a month after an article or a preposition, unless a fraction
// is meant, where "di" or "della" follows a proper fraction ("il 1/4 della popolazione").
std::optional<Span> dayAndMonth(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!digitPair(t, i, u'/', 2) || !boundaryAt(t, i + 3)) return std::nullopt;
    const int day = digitsValue(t[i].text);
    const int month = digitsValue(t[i + 2].text);
    if (day < 1 || day > 31 || month < 1 || month > 12 ||
        (month <= 10 && day < month && partitiveAfter(c, i + 2)))
        return std::nullopt;
    const std::size_t before = wordBefore(t, i);
    const Row* row = before == std::string::npos ? nullptr : c.data.triggers.first(lower(utf8(t[before])));
    if (!row || Table::field(*row, 1) != "ordinal") return std::nullopt;
    Span span;
    span.count = 3;
    if (!speakDate(c, day, month, {}, span.words)) return std::nullopt;
    return span;
}

// The name of the weekday or month written short at t[k] ("lun", "Lun", "LUN") as `kind`, or "".
std::string calendarName(const Context& c, std::size_t k, std::string_view kind) {
    if (!wordAt(c.t, k) || c.t[k].text.size() > 4) return {};
    const auto* rows = c.data.calendar.find(lower(utf8(c.t[k])));
    if (!rows) return {};
    for (const Row* row : *rows) {
        if (Table::field(*row, 1) != kind) continue;
        if (kind == "day") return Table::field(*row, 2);
        const std::size_t month = std::stoul(Table::field(*row, 2));
        return month >= 1 && month <= c.months.size() ? c.months[month - 1] : std::string();
    }
    return {};
}

// The full stop written after a short name at t[k] is the name's, unless it ends a sentence.
bool ownStop(const RawTokens& t, std::size_t k) {
    return punctAt(t, k, u'.') && joined(t, k) && !stopEndsSentence(t, k + 1);
}

// "lun-ven", "Lun.-Ven.", "gen-mar": two weekdays or two months, each with a full stop or not.
std::optional<Span> calendarRange(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    const bool stop = punctAt(t, i + 1, u'.') && joined(t, i + 1);
    const std::size_t dash = stop ? i + 2 : i + 1;
    const std::size_t second = dash + 1;
    if (!punctAt(t, dash, u'-') || !joined(t, dash) || !wordAt(t, second) || !joined(t, second))
        return std::nullopt;
    const bool secondStop = ownStop(t, second + 1);
    const std::size_t end = secondStop ? second + 2 : second + 1;
    if (!boundaryAt(t, end)) return std::nullopt;
    for (const char* kind : {"day", "month"}) {
        const std::string from = calendarName(c, i, kind), to = calendarName(c, second, kind);
        if (from.empty() || to.empty()) continue;
        return Span{end - i,
                    c.data.word("range.from") + " " + from + " " + c.data.word("range.to") + " " + to,
                    nullptr};
    }
    return std::nullopt;
}

// "lun 3 marzo", "ven 12 gen": a weekday written short before a day and a month, full or short.
std::optional<Span> weekdayBeforeDate(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!blankAt(t, i + 1) || !digitsAt(t, i + 2, 1, 2) || !blankAt(t, i + 3) || !wordAt(t, i + 4) ||
        digitsValue(t[i + 2].text) < 1 || digitsValue(t[i + 2].text) > 31)
        return std::nullopt;
    const std::string name = calendarName(c, i, "day");
    if (name.empty()) return std::nullopt;
    const std::string month = lower(utf8(t[i + 4]));
    if (calendarName(c, i + 4, "month").empty() &&
        std::find(c.months.begin(), c.months.end(), month) == c.months.end())
        return std::nullopt;
    return Span{1, name, nullptr};
}

// "3 gen", "il 1 feb. 2024": a day and a month written short.
std::optional<Span> dayAndShortMonth(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!digitsAt(t, i, 1, 2) || !blankAt(t, i + 1)) return std::nullopt;
    const std::string month = calendarName(c, i + 2, "month");
    const std::size_t end = ownStop(t, i + 3) ? i + 4 : i + 3;
    const int day = digitsValue(t[i].text);
    if (month.empty() || !boundaryAt(t, end) || day < 1 || day > 31) return std::nullopt;
    Span span;
    span.count = end - i;
    if (!speakDate(c, day, 0, {}, span.words)) return std::nullopt;
    span.words += " " + month;
    return span;
}

}  // namespace

std::optional<Span> readDate(const Context& c) {
    const RawTokens& t = c.t;
    if (!(startAt(t, c.i) || afterElision(t, c.i))) return std::nullopt;
    if (wordAt(t, c.i)) {
        if (auto span = calendarRange(c)) return span;
        return weekdayBeforeDate(c);
    }
    if (auto span = numericDate(c)) return span;
    if (auto span = dayAndShortMonth(c)) return span;
    if (auto span = dayAndMonth(c)) return span;
    if (!digitsAt(t, c.i, 1, 2) || !blankAt(t, c.i + 1) || !wordAt(t, c.i + 2)) return std::nullopt;
    const int day = digitsValue(t[c.i].text);
    if (day < 1 || day > 31) return std::nullopt;
    const std::string month = lower(utf8(t[c.i + 2]));
    if (std::find(c.months.begin(), c.months.end(), month) == c.months.end()) return std::nullopt;
    Span span;
    span.count = 1;
    if (!speakDate(c, day, 0, {}, span.words)) return std::nullopt;
    return span;
}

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
            day = digitsValue(tok.text);
        else if (what == 'm')
            month = digitsValue(tok.text);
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
    if (!speakDate(c, day, month, year, span.words)) return std::nullopt;
    return span;
}

}  // namespace engine::normalize
