// Letters and digits together: "A3", "G7", "F1", "3D", "640K", "1080p", "COVID-19", "M5S", "AB123CD": letters
// by their Italian names (or as a word, for the acronyms read as words), digits as a number (digit by digit
// after a leading zero).
#include "number_words.h"
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

constexpr std::size_t kMaxLetters = 5;
constexpr std::size_t kMaxDigits = 4;
constexpr std::size_t kMaxPieces = 6;

std::string letters(const Context& c, std::u16string_view w) {
    const std::string written = utf8(w);
    return c.data.acronyms.contains(written) ? lower(written) : spelled(c.data, w);
}

}  // namespace

std::optional<Span> readAlphanumeric(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!startAt(t, i)) return std::nullopt;
    // An elided article before the letters stays with them: "l'A3".
    std::u16string_view first = wordAt(t, i) ? t[i].text : std::u16string_view();
    const std::size_t apostrophe = first.rfind(u'\'');
    const std::u16string_view elided =
        apostrophe == first.npos ? std::u16string_view() : first.substr(0, apostrophe + 1);
    // Digits first only as in "3D", "4K", "640K", "500L", or before a small letter of suffix_letters.tsv
    // ("1080p"); letters first before digits, at once or after a hyphen.
    if (digitsAt(t, i, 1, kMaxDigits) && t[i].text[0] != u'0' && wordAt(t, i + 1) && joined(t, i + 1) &&
        boundaryAt(t, i + 2) && c.data.suffixLetters.contains(utf8(t[i + 1]))) {
        std::string upper = utf8(t[i + 1]), number;
        upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
        const Row* name = c.data.letters.first(upper);
        if (!name || !c.speak.run("xn", ascii(t[i].text), number)) return std::nullopt;
        return Span{2, number + " " + name->at(1), nullptr};
    }
    if (digitsAt(t, i)) {
        if (t[i].text.size() > kMaxDigits || !wordAt(t, i + 1) || t[i + 1].text.size() > 2 ||
            !joined(t, i + 1))
            return std::nullopt;
    } else {
        const std::size_t d = punctAt(t, i + 1, u'-') ? i + 2 : i + 1;
        if (!digitsAt(t, d) || !joined(t, d) || !joined(t, i + 1)) return std::nullopt;
    }
    Span span;
    span.words = utf8(elided);
    bool someLetters = false, someDigits = false;
    for (std::size_t k = i, pieces = 0;; ++pieces) {
        if (pieces == kMaxPieces) return std::nullopt;
        std::string words;
        if (wordAt(t, k)) {
            std::u16string_view w = t[k].text;
            if (k == i) w.remove_prefix(elided.size());
            if (w.empty() || w.size() > kMaxLetters || !isAsciiUpperWord(w)) return std::nullopt;
            words = letters(c, w);
            someLetters = true;
        } else if (digitsAt(t, k, 1, kMaxDigits)) {
            const std::string digits = ascii(t[k].text);
            if (!c.speak.run(digits.size() > 1 && digits[0] == '0' ? "xnd" : "xn", digits, words))
                return std::nullopt;
            someDigits = true;
        }
        if (words.empty()) return std::nullopt;
        appendWords(span.words, words);
        // The next piece follows at once or after a hyphen, and is of the other kind.
        std::size_t next = k + 1;
        if (punctAt(t, next, u'-') && joined(t, next)) ++next;
        if (next < t.size() && joined(t, next) && t[next].kind != t[k].kind &&
            (wordAt(t, next) || digitsAt(t, next))) {
            k = next;
            continue;
        }
        if (next != k + 1 || !boundaryAt(t, k + 1) || !someLetters || !someDigits) return std::nullopt;
        span.count = k + 1 - i;
        return span;
    }
}

}  // namespace engine::normalize
