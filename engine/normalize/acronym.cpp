// Acronyms: spelled with the Italian names of their letters ("la BBC" -> "la bi bi ci", "l'SMS" ->
// "l'esse emme esse"), except those of acronyms.tsv, which Italians read as words ("la NATO"), and capital
// words of three letters or more that the lexicons have as words ("il TOTALE"), unless spelled.tsv has them
// ("gli USA"); also with full stops ("U.S.A.").
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

constexpr std::size_t kMaxAcronym = 6;

bool shouted(const RawTokens& t, std::size_t k) {
    return k != std::string::npos && wordAt(t, k) && t[k].text.size() > 1 && isAsciiUpperWord(t[k].text);
}

// "U.S.A.", "F.I.A.T.": single capitals, each with its full stop, read as the acronym without them.
std::optional<Span> readDotted(const Context& c) {
    const RawTokens& t = c.t;
    std::u16string letters;
    std::size_t k = c.i;
    while (wordAt(t, k) && t[k].text.size() == 1 && isAsciiUpperWord(t[k].text) && punctAt(t, k + 1, u'.') &&
           joined(t, k + 1) && (k == c.i || joined(t, k)) && letters.size() < kMaxAcronym) {
        letters += t[k].text[0];
        k += 2;
    }
    if (letters.size() < 2 || (joined(t, k) && (wordAt(t, k) || digitsAt(t, k)))) return std::nullopt;
    const std::string written = utf8(letters);
    Span span;
    span.words = c.data.acronyms.contains(written) ? lower(written) : spelled(c.data, letters);
    if (span.words.empty()) return std::nullopt;
    span.count = k - c.i;
    if (stopEndsSentence(t, k)) --span.count;
    return span;
}

}  // namespace

std::string spelled(const Tables& data, std::u16string_view w) {
    std::string out;
    for (char16_t u : w) {
        const Row* letter = data.letters.first(utf8(std::u16string_view(&u, 1)));
        if (!letter) return std::string();
        if (!out.empty()) out += ' ';
        out += letter->at(1);
    }
    return out;
}

std::optional<Span> readAcronym(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!wordAt(t, i) || !startAt(t, i)) return std::nullopt;
    if (punctAt(t, i + 1, u'.') && t[i].text.size() == 1) return readDotted(c);
    if (!boundaryAt(t, i + 1)) return std::nullopt;
    std::u16string_view w = t[i].text;
    // An elided article or preposition before it: "l'SMS", "dell'IVA".
    const std::size_t apostrophe = w.rfind(u'\'');
    const std::u16string_view elided =
        apostrophe == w.npos ? std::u16string_view() : w.substr(0, apostrophe + 1);
    w.remove_prefix(elided.size());
    if (w.size() < 2 || w.size() > kMaxAcronym || !isAsciiUpperWord(w)) return std::nullopt;
    for (char16_t u : elided)
        if (u != u'\'' && !isLower(u)) return std::nullopt;
    const std::string written = utf8(w);
    if (c.data.acronyms.contains(written)) return std::nullopt;
    // A Roman numeral out of its contexts is left as it is; the look-alikes of roman_excluded.tsv are
    // spelled.
    if (romanValue(w) != 0 && !c.data.romanExcluded.contains(written)) return std::nullopt;
    // Capitals all around are shouting, not acronyms.
    if (shouted(t, wordBefore(t, i)) || shouted(t, afterSpace(t, i))) return std::nullopt;
    // The lexicons last, after the tests that cost no look-up (0.3 M of 331 M instructions of the pipeline
    // on the first 200 KB of fortunes-it, callgrind).
    constexpr std::size_t kShortestWord = 3;
    if (c.known && w.size() >= kShortestWord && !c.data.spelled.contains(written) && (*c.known)(w))
        return std::nullopt;
    Span span;
    span.count = 1;
    span.words = spelled(c.data, w);
    if (span.words.empty()) return std::nullopt;
    span.words = utf8(elided) + span.words;
    return span;
}

}  // namespace engine::normalize
