// Cardinals in agreement: "1 cugina" -> "una cugina", "1 libro" -> "un libro", "1 studente" -> "uno
// studente", "1 amica" -> "un'amica", "1 milione" -> "un milione"; not after a noun of labels.tsv, which the
// number names ("articolo 1 comma 3", "la stanza 1 grande": "uno"). Other numbers read as the converter
// says them ("ventuno anni"); "+3" -> "più tre".
#include "number_words.h"
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

std::optional<Span> readCardinal(const Context& c) {
    const RawTokens& t = c.t;
    // "+73": the plus said as a word; before more digits it is the start of a phone number the telephone
    // class did not take, and stays as it is.
    if (punctAt(t, c.i, u'+')) {
        const auto n = readNumber(t, c.i);
        Span span;
        if (!n || n->sign != "+" || !boundaryAt(t, c.i + n->count) ||
            (blankAt(t, c.i + n->count) && kindAt(t, c.i + n->count + 1, RawKind::Digits)) ||
            !speakNumber(*n, c.speak, span.words))
            return std::nullopt;
        span.count = n->count;
        return span;
    }
    if (!digitsAt(t, c.i, 1, 1) || t[c.i].text[0] != u'1' || !startAt(t, c.i) || !blankAt(t, c.i + 1) ||
        !wordAt(t, c.i + 2) || !boundaryAt(t, c.i + 3))
        return std::nullopt;
    if (c.i >= 1 && joined(t, c.i) && (punctAt(t, c.i - 1, u',') || punctAt(t, c.i - 1, u'.')))
        return std::nullopt;
    // "l'articolo 1 comma 3": the noun without its elided article.
    if (const std::size_t named = wordBefore(t, c.i); named != std::string::npos) {
        std::u16string_view label = t[named].text;
        if (const std::size_t apostrophe = label.rfind(u'\''); apostrophe != label.npos)
            label.remove_prefix(apostrophe + 1);
        if (c.data.labels.contains(lower(utf8(label)))) return std::nullopt;
    }
    const std::u16string_view noun = t[c.i + 2].text;
    if (!lowercaseWord(noun)) return std::nullopt;
    const std::string written = utf8(noun);
    if (c.data.agreementSkip.contains(written)) return std::nullopt;
    const bool scale = c.data.scales.contains(written);
    const char gender = scale ? 'm' : genderOf(written, c.data);
    Span span;
    if (!speakOne(c.speak, gender, written, c.data, span.words)) return std::nullopt;
    span.count = 1;
    if (!span.words.empty() && span.words.back() == '\'') {
        // "un'" is written with its noun.
        span.words += written;
        span.count = 3;
    }
    return span;
}

}  // namespace engine::normalize
