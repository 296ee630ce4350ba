// Versions, section numbers and standards, with "punto" between their parts: "kernel 5.10.3" -> "cinque
// punto dieci punto tre", "sezione 4.2.1", "1.2.3"; two parts after a word of versions.tsv or a name
// ("Python 3.11", "v2.0"; "costa 10.30" may be a price); groups of three digits only after a word of the
// table, "versione 3.200" -> "tre punto duecento", which alone are an amount ("3.200"). A standard
// of that table: "POSIX.1-2008" -> "posix punto uno duemilaotto", "ISO 9001:2015", "IEEE 754-2008". A part
// with a leading zero is read digit by digit ("5.04" -> "cinque punto zero quattro").
#include "number_words.h"
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

constexpr std::size_t kMaxPart = 6;

// The row of t[k] as `kind`; `shortened` for a word written with a full stop after it ("cap.").
const Row* versionWord(const Context& c, std::size_t k, const char* kind, bool shortened = false) {
    if (k == std::string::npos || !wordAt(c.t, k)) return nullptr;
    const std::string written = utf8(c.t[k]);
    const Row* row = c.data.versions.first(std::string(kind) == "standard" ? written
                                           : shortened                     ? lower(written) + "."
                                                                           : lower(written));
    return row && Table::field(*row, 1) == kind ? row : nullptr;
}

bool speakPart(const Context& c, std::u16string_view digits, std::string& out) {
    if (digits.size() > 1 && digits[0] == u'0') {
        for (char16_t d : digits) {
            std::string w;
            if (!c.speak.run("xn", std::string(1, static_cast<char>(d)), w)) return false;
            appendWords(out, w);
        }
        return true;
    }
    std::string w;
    if (!c.speak.run("xn", ascii(digits), w)) return false;
    appendWords(out, w);
    return true;
}

struct Dotted {
    std::size_t last = 0;  // the last token
    std::size_t parts = 0;
    bool grouped = true;  // "1.234.567": an amount in groups of three
};

Dotted dottedAt(const RawTokens& t, std::size_t k) {
    Dotted d;
    d.last = k;
    d.parts = 1;
    d.grouped = t[k].text.size() <= 3 && t[k].text[0] != u'0';
    while (markThenDigits(t, d.last + 1, u'.') && digitsAt(t, d.last + 2, 1, kMaxPart)) {
        d.grouped = d.grouped && t[d.last + 2].text.size() == 3;
        d.last += 2;
        ++d.parts;
    }
    return d;
}

bool speakDotted(const Context& c, std::size_t from, std::size_t last, std::string& out) {
    for (std::size_t k = from; k <= last; k += 2) {
        if (k > from) appendWords(out, c.data.word("version.point"));
        if (!speakPart(c, c.t[k].text, out)) return false;
    }
    return true;
}

// The end of a version: the text's, a space or a closing mark, or a suffix joined by a hyphen ("-rc1").
bool versionEnd(const RawTokens& t, std::size_t k) {
    return boundaryAt(t, k) || (punctAt(t, k, u'-') && joined(t, k) && wordAt(t, k + 1) && joined(t, k + 1));
}

// "POSIX.1-2008", "ISO 9001:2015", "IEEE 754-2008", "RFC 2822".
std::optional<Span> readStandard(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    // Most capital words are followed by no number: they are passed over before any look-up.
    if (!isAsciiUpperWord(t[i].text) ||
        !(markThenDigits(t, i + 1, u'.') || (blankAt(t, i + 1) && digitsAt(t, i + 2))))
        return std::nullopt;
    const Row* name = versionWord(c, i, "standard");
    if (!name || !startAt(t, i)) return std::nullopt;
    Span span;
    span.words = Table::field(*name, 2);
    std::size_t k;
    if (markThenDigits(t, i + 1, u'.')) {
        k = i + 2;
        appendWords(span.words, c.data.word("version.point"));
    } else if (blankAt(t, i + 1) && digitsAt(t, i + 2, 1, kMaxPart)) {
        k = i + 2;
    } else {
        return std::nullopt;
    }
    const Dotted d = dottedAt(t, k);
    if (!speakDotted(c, k, d.last, span.words)) return std::nullopt;
    std::size_t last = d.last;
    // The year or the part after a hyphen or a colon: "-2008", ":2015", "8859-1".
    if ((markThenDigits(t, last + 1, u'-') || markThenDigits(t, last + 1, u':')) &&
        digitsAt(t, last + 2, 1, 4)) {
        if (!speakPart(c, t[last + 2].text, span.words)) return std::nullopt;
        last += 2;
    }
    if (!boundaryAt(t, last + 1)) return std::nullopt;
    span.count = last + 1 - i;
    return span;
}

}  // namespace

std::optional<Span> readVersion(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (wordAt(t, i)) return readStandard(c);
    if (!digitsAt(t, i, 1, kMaxPart)) return std::nullopt;
    // "v2.3": the letter joined before it.
    const bool letter =
        i >= 1 && joined(t, i) && wordAt(t, i - 1) && versionWord(c, i - 1, "version") && startAt(t, i - 1);
    if (!letter && !startAt(t, i)) return std::nullopt;
    const Dotted d = dottedAt(t, i);
    if (d.parts < 2 || !versionEnd(t, d.last + 1)) return std::nullopt;
    std::size_t before = wordBefore(t, i);
    // "cap. 3.1", "art. 2.1": the abbreviation's word before its full stop.
    const bool shortened = before == std::string::npos && i >= 3 && spaceAt(t, i - 1) &&
                           punctAt(t, i - 2, u'.') && wordAt(t, i - 3) && joined(t, i - 2);
    if (shortened) before = i - 3;
    // Two parts need a word before them: "versione 3.200", "Python 3.11"; "costa 10.30" may be a price.
    const bool named = !shortened && before != std::string::npos && isUpper(t[before].text[0]) &&
                       t[before].text.size() > 1 && !isUpper(t[before].text[1]);
    const bool word = letter || versionWord(c, before, "version", shortened);
    if (d.grouped ? !word : d.parts == 2 && !word && !named) return std::nullopt;
    Span span;
    if (!speakDotted(c, i, d.last, span.words)) return std::nullopt;
    span.count = d.last + 1 - i;
    return span;
}

}  // namespace engine::normalize
