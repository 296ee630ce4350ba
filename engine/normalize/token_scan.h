// Looking at the host's tokens from a normalizer class: kinds, neighbours, and the text around them.
// Tokens are views into one text, so the characters the module passed over between two tokens (a "°"
// after a space, a "²") are still there to be read.
#ifndef NLP_IT_ENGINE_NORMALIZE_TOKEN_SCAN_H
#define NLP_IT_ENGINE_NORMALIZE_TOKEN_SCAN_H

#include <cstddef>
#include <string>
#include <string_view>

#include "tokens.h"
#include "utf8.h"

namespace engine::normalize {

inline bool kindAt(const RawTokens& t, std::size_t k, RawKind kind) {
    return k < t.size() && t[k].kind == kind;
}
inline bool wordAt(const RawTokens& t, std::size_t k) {
    return kindAt(t, k, RawKind::Word);
}
inline bool digitsAt(const RawTokens& t, std::size_t k, std::size_t minLen = 1, std::size_t maxLen = 64) {
    return kindAt(t, k, RawKind::Digits) && t[k].text.size() >= minLen && t[k].text.size() <= maxLen;
}
inline bool spaceAt(const RawTokens& t, std::size_t k) {
    return kindAt(t, k, RawKind::Space);
}
// One space within a line: a span holds no more between its parts ("21 °C", "€ 7"), nor a line break.
inline bool blankAt(const RawTokens& t, std::size_t k) {
    return spaceAt(t, k) && t[k].text.size() == 1 && t[k].text[0] == u' ';
}
inline bool punctAt(const RawTokens& t, std::size_t k, char16_t c) {
    return k < t.size() && isPunct(t[k], c);
}

inline const char16_t* endOf(const RawToken& tok) {
    return tok.text.data() + tok.text.size();
}

// t[k] follows t[k-1] with nothing between them, not even a passed-over character.
inline bool joined(const RawTokens& t, std::size_t k) {
    return k > 0 && k < t.size() && endOf(t[k - 1]) == t[k].text.data();
}
// A mark that opens a name in brackets or quotes at t[k]: "(", "[", "\"".
inline bool openingAt(const RawTokens& t, std::size_t k) {
    return punctAt(t, k, u'(') || punctAt(t, k, u'[') || punctAt(t, k, u'"');
}

// A mark between digits goes on at t[k]: "10.15.30", "3/5/1980", "9:00-13:00" hold more than the span
// before it; a full stop or a dash that ends a sentence or a phrase does not.
inline bool markThenDigits(const RawTokens& t, std::size_t k, char16_t mark) {
    return punctAt(t, k, mark) && joined(t, k) && kindAt(t, k + 1, RawKind::Digits) && joined(t, k + 1);
}

// t[k] is written right after an elided word: "l'8 marzo", "l'1:30".
inline bool afterElision(const RawTokens& t, std::size_t k) {
    return k > 0 && joined(t, k) && kindAt(t, k - 1, RawKind::Word) && t[k - 1].text.back() == u'\'';
}

// The text from the end of t[from] to the end of t[to], passed-over characters included.
inline std::u16string_view textAfter(const RawTokens& t, std::size_t from, std::size_t to) {
    const char16_t* begin = endOf(t[from]);
    return std::u16string_view(begin, static_cast<std::size_t>(endOf(t[to]) - begin));
}

// The text of t[from] .. t[to].
inline std::u16string_view textOf(const RawTokens& t, std::size_t from, std::size_t to) {
    const char16_t* begin = t[from].text.data();
    return std::u16string_view(begin, static_cast<std::size_t>(endOf(t[to]) - begin));
}

inline std::string utf8(std::u16string_view s) {
    return toUtf8(s);
}
inline std::string utf8(const RawToken& tok) {
    return toUtf8(tok.text);
}

inline std::string ascii(std::u16string_view digits) {
    std::string out;
    out.reserve(digits.size());
    for (char16_t u : digits) out.push_back(static_cast<char>(u));
    return out;
}

// The value of a short run of ASCII digits ("07" -> 7).
inline int digitsValue(std::u16string_view digits) {
    int v = 0;
    for (char16_t u : digits) v = v * 10 + (u - u'0');
    return v;
}

inline bool isUpper(char16_t u) {
    return (u >= u'A' && u <= u'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7);
}
inline bool isLower(char16_t u) {
    return (u >= u'a' && u <= u'z') || (u >= 0xDF && u <= 0xFF && u != 0xF7);
}
// A word of two or more small letters, as a noun after a number is written.
inline bool lowercaseWord(std::u16string_view w) {
    if (w.size() < 2) return false;
    for (char16_t u : w)
        if (!isLower(u)) return false;
    return true;
}
inline bool isAsciiUpperWord(std::u16string_view w) {
    if (w.empty()) return false;
    for (char16_t u : w)
        if (u < u'A' || u > u'Z') return false;
    return true;
}

// Where a span may end: at the end, a space, or punctuation other than the joining marks.
inline bool boundaryAt(const RawTokens& t, std::size_t k) {
    if (k >= t.size()) return true;
    if (t[k].kind == RawKind::Space) return true;
    if (t[k].kind != RawKind::Punct || t[k].text.size() != 1) return false;
    const char16_t c = t[k].text[0];
    return c == u'.' || c == u',' || c == u';' || c == u':' || c == u'!' || c == u'?' || c == u')' ||
           c == u']' || c == u'"' || c == u'\'';
}

// Where a span may start: at the start, after a space or an opening bracket or quote ("<" as around an
// e-mail address).
inline bool startAt(const RawTokens& t, std::size_t k) {
    if (k == 0 || t[k - 1].kind == RawKind::Space || !joined(t, k)) return true;
    return punctAt(t, k - 1, u'(') || punctAt(t, k - 1, u'[') || punctAt(t, k - 1, u'"') ||
           punctAt(t, k - 1, u'<');
}

// The index of the word before t[k] over one space, or npos.
inline std::size_t wordBefore(const RawTokens& t, std::size_t k) {
    if (k >= 2 && spaceAt(t, k - 1) && wordAt(t, k - 2)) return k - 2;
    return std::string::npos;
}
// The index of the token after t[k] over one space, or npos.
inline std::size_t afterSpace(const RawTokens& t, std::size_t k) {
    if (spaceAt(t, k + 1) && k + 2 < t.size()) return k + 2;
    return std::string::npos;
}

// Two runs of digits of at most `maxLen` joined by `mark` at t[k] .. t[k + 2] and standing alone as a span:
// "3/4", "8-12", but not "3/5/1980" or "1.5-2".
inline bool digitPair(const RawTokens& t, std::size_t k, char16_t mark, std::size_t maxLen) {
    return digitsAt(t, k, 1, maxLen) && startAt(t, k) && markThenDigits(t, k + 1, mark) &&
           digitsAt(t, k + 2, 1, maxLen) && !markThenDigits(t, k + 3, mark) &&
           !markThenDigits(t, k + 3, u'.') && !markThenDigits(t, k + 3, u',');
}

// The first token from t[k] on that is not a space.
inline std::size_t nextContent(const RawTokens& t, std::size_t k) {
    while (k < t.size() && t[k].kind == RawKind::Space) ++k;
    return k;
}

// A full stop that ends a span closing sentences (ecc., U.S.A.) ends one when the text ends there or a
// capitalised word follows it.
inline bool stopEndsSentence(const RawTokens& t, std::size_t afterStop) {
    const std::size_t next = nextContent(t, afterStop);
    return next >= t.size() ||
           (next > afterStop && kindAt(t, next, RawKind::Word) && isUpper(t[next].text[0]));
}

inline std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace engine::normalize

#endif  // NLP_IT_ENGINE_NORMALIZE_TOKEN_SCAN_H
