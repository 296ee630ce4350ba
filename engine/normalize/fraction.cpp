// Fractions with a denominator up to ten: "1/2" -> "un mezzo", "3/4" -> "tre quarti", "1/10" -> "un
// decimo", and a whole number before a proper one: "2 1/2" (and "2½", which the typographic map makes
// "2 1/2") -> "due e mezzo", "3 1/4" -> "tre e un quarto". Before a unit of units.tsv the unit is said as
// Italians do: "1/2 kg" -> "mezzo chilo", "3/4 l" -> "tre quarti di litro", "1/4 h" -> "un quarto d'ora",
// "2½ kg" -> "due chili e mezzo", "1½ h" -> "un'ora e mezza"; and so is a noun: "2½ tazze" -> "due tazze e
// mezza", with a half before it agreeing: "½ cipolla" -> "mezza cipolla". Anything with another "/" after it
// (d/m/yyyy) is no fraction. A larger denominator makes a fraction before a partitive or a unit ("3/16 di
// pollice" -> "tre sedicesimi di pollice", "1/1000 di secondo" -> "un millesimo di secondo"); out of a
// scale of marks.tsv it is a mark, read with "su" ("27/30" -> "ventisette su trenta"), and otherwise a
// number with a slash ("parte 1/13"); a slash between spaces divides ("10 / 2" -> "dieci diviso due").
#include "number_words.h"
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

bool vowelStart(std::string_view w) {
    if (w.empty()) return false;
    const char c = static_cast<char>(w[0] | 0x20);
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// "mezzo" agreed with the noun it goes with: "mezza tonnellata", "mezz'ora" (joined to it).
std::string half(const Context& c, char gender, std::string_view noun) {
    std::string words = c.data.word("fraction.half");
    if (gender == 'f') makeFeminine(words);
    if (gender == 'f' && vowelStart(noun) && !words.empty()) words.back() = '\'';
    return words;
}

// A noun follows t[k - 1] over one space: a word of small letters, not one of agreement_skip.tsv ("1/2 e")
// or partitives.tsv ("2 1/2 della").
bool nounAfter(const Context& c, std::size_t k) {
    const RawTokens& t = c.t;
    if (c.asked || !blankAt(t, k) || !wordAt(t, k + 1) || !boundaryAt(t, k + 2) ||
        !lowercaseWord(t[k + 1].text))
        return false;
    const std::string noun = utf8(t[k + 1]);
    return !c.data.agreementSkip.contains(noun) && !c.data.partitives.contains(noun);
}

// The fraction at t[k] .. t[k + 2]; `mixed` after a whole number, where a half is "mezzo" alone.
// `general` lets any denominator through, as before a partitive or a unit.
bool speakFraction(const Context& c, std::size_t k, bool mixed, std::string& words, bool general = false) {
    const RawTokens& t = c.t;
    const std::string num = ascii(t[k].text);
    const std::string den = ascii(t[k + 2].text);
    const int d = std::stoi(den);
    // Asked by say-as, any denominator: "3/16" -> "tre sedicesimi".
    if (num[0] == '0' || den[0] == '0' || d < 2 || (d > 10 && !c.asked && !general)) return false;
    if (mixed && std::stoi(num) >= d) return false;
    const bool one = num == "1";
    std::string part;
    if (d == 2) {
        part = c.data.word(one ? "fraction.half" : "fraction.halves");
        if (mixed) {
            words = part;
            return true;
        }
    } else {
        if (!c.speak.run("xord", den, part)) return false;
        if (!one) makePlural(part);
    }
    std::string number;
    if (one ? !speakOne(c.speak, 'm', part, c.data, number) : !c.speak.run("xn", num, number)) return false;
    words = numberAndNoun(number, part);
    return true;
}

// The span from t[c.i] to t[end - 1] read as `plain`, or with the unit after it: `whole` is the whole
// number's digits of a mixed fraction, empty for a fraction alone; `words` the fraction's own words.
std::optional<Span> withUnit(const Context& c, std::size_t end, const std::string& whole, bool halfOnly,
                             std::string plain, const std::string& words) {
    const auto at = c.asked ? std::nullopt : unitAfter(c, end, false);
    if (!at) return Span{end - c.i, std::move(plain), nullptr};
    const std::string& singular = at->unit->at(1);
    const std::string& plural = Table::field(*at->unit, 2);
    const char gender = Table::field(*at->unit, 3).empty() ? 'm' : Table::field(*at->unit, 3)[0];
    Span span;
    span.count = at->last + 1 - c.i;
    span.cls = "measure";
    if (!whole.empty()) {
        // "due chili e mezzo": the whole number takes the unit, the fraction follows it.
        std::string number;
        if (whole == "1" ? !speakOne(c.speak, gender, singular, c.data, number)
                         : !c.speak.run("xn", whole, number))
            return std::nullopt;
        span.words =
            numberAndNoun(number, whole == "1" ? singular : plural) + " " + c.data.word("fraction.and") + " ";
        span.words += halfOnly ? half(c, gender, "") : words;
    } else if (halfOnly) {
        span.words = numberAndNoun(half(c, gender, singular), singular);
    } else {
        // "tre quarti di litro", "un quarto d'ora".
        std::string of = c.data.word("fraction.of");
        if (vowelStart(singular) && !of.empty()) of.back() = '\'';
        span.words = words + " " + numberAndNoun(of, singular);
    }
    return span;
}

constexpr std::size_t kMaxDenominator = 4;  // "1/1000"

// "10 / 2": two numbers and a slash between single spaces.
std::optional<Span> divided(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (c.asked || !digitsAt(t, i, 1, 6) || !startAt(t, i) || !blankAt(t, i + 1) ||
        !punctAt(t, i + 2, u'/') || !blankAt(t, i + 3) || !digitsAt(t, i + 4, 1, 6) ||
        !boundaryAt(t, i + 5) || (t[i].text.size() > 1 && t[i].text[0] == u'0') ||
        (t[i + 4].text.size() > 1 && t[i + 4].text[0] == u'0'))
        return std::nullopt;
    std::string x, y;
    if (!c.speak.run("xn", ascii(t[i].text), x) || !c.speak.run("xn", ascii(t[i + 4].text), y))
        return std::nullopt;
    return Span{5, x + " " + c.data.word("number.divided") + " " + y, nullptr};
}

}  // namespace

std::optional<Span> readFraction(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (digitsAt(t, i, 1, 3) && t[i].text[0] != u'0' && startAt(t, i) && blankAt(t, i + 1) &&
        digitPair(t, i + 2, u'/', 2) && boundaryAt(t, i + 5)) {
        std::string whole, part;
        // "12 1/12" -> "dodici e un dodicesimo": after a whole number a fraction is one.
        if (c.speak.run("xn", ascii(t[i].text), whole) && speakFraction(c, i + 2, true, part, true)) {
            const bool halfOnly = t[i + 2].text == u"1" && t[i + 4].text == u"2";
            auto span = withUnit(c, i + 5, ascii(t[i].text), halfOnly,
                                 whole + " " + c.data.word("fraction.and") + " " + part, part);
            // "2½ cucchiai" -> "due cucchiai e mezzo", "1½ tazza" -> "una tazza e mezza".
            if (span && !span->cls && nounAfter(c, i + 5)) {
                const std::string noun = utf8(t[i + 6]);
                const bool one = t[i].text == u"1";
                const char gender = genderOf(noun, c.data, !one);
                if (one && !speakOne(c.speak, gender, noun, c.data, whole)) return std::nullopt;
                span->words = numberAndNoun(whole, noun) + " " + c.data.word("fraction.and") + " " +
                              (halfOnly ? half(c, gender, "") : part);
                span->count = 7;
            }
            return span;
        }
    }
    if (auto span = divided(c)) return span;
    if (!digitPair(t, i, u'/', kMaxDenominator) || t[i].text.size() > 3 || !boundaryAt(t, i + 3))
        return std::nullopt;
    std::string words;
    const int num = digitsValue(t[i].text), den = digitsValue(t[i + 2].text);
    if (den > 10 && !c.asked && t[i].text[0] != u'0' && t[i + 2].text[0] != u'0') {
        // "3/16 di pollice", "1/1000 s"; "27/30" a mark.
        const bool partitive =
            blankAt(t, i + 3) && wordAt(t, i + 4) && c.data.partitives.contains(utf8(t[i + 4]));
        if (num < den && (partitive || unitAfter(c, i + 3, false))) {
            if (!speakFraction(c, i, false, words, true)) return std::nullopt;
            return withUnit(c, i + 3, {}, false, words, words);
        }
        if (num > den || !c.data.marks.contains(ascii(t[i + 2].text))) return std::nullopt;
        std::string x, y;
        if (!c.speak.run("xn", ascii(t[i].text), x) || !c.speak.run("xn", ascii(t[i + 2].text), y))
            return std::nullopt;
        return Span{3, x + " " + c.data.word("number.over") + " " + y, nullptr};
    }
    if (t[i].text.size() > 2 || t[i + 2].text.size() > 2) return std::nullopt;
    if (!speakFraction(c, i, false, words)) return std::nullopt;
    const bool halfOnly = t[i].text == u"1" && t[i + 2].text == u"2";
    auto span = withUnit(c, i + 3, {}, halfOnly, words, words);
    // "1/2 litro" -> "mezzo litro", "½ cipolla" -> "mezza cipolla", "½ ora" -> "mezz'ora".
    if (span && !span->cls && halfOnly && nounAfter(c, i + 3)) {
        const std::string noun = utf8(t[i + 4]);
        span->words = half(c, genderOf(noun, c.data), noun);
        if (span->words.back() == '\'') {
            span->words += noun;
            span->count = 5;
        }
    }
    return span;
}

}  // namespace engine::normalize
