// The tokens the host cuts from a text before it builds items: the module's own kinds, plus the ordinal
// indicators that the host recognises itself right after digits.
#ifndef NLP_IT_ENGINE_TOKENS_H
#define NLP_IT_ENGINE_TOKENS_H

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

enum class RawKind { Word, Digits, Punct, Space, Other, Ordinal };

struct RawToken {
    RawKind kind;
    std::u16string_view text;  // a view into the text being cut
    std::size_t offset;        // its position there, in code units
};

using RawTokens = std::vector<RawToken>;

// Units that separate tokens as spaces do, whether the module knows them or not: the Unicode space
// separators, the line and paragraph separators, NEL, the zero-width space, and the ASCII white space.
inline bool isSeparator(char16_t u) {
    switch (u) {
        case u'\t':
        case u'\n':
        case u'\v':
        case u'\f':
        case u'\r':
        case u' ':
        case u'\u0085':
        case u'\u00A0':
        case u'\u1680':
        case u'\u2028':
        case u'\u2029':
        case u'\u202F':
        case u'\u205F':
        case u'\u3000':
            return true;
        default:
            return u >= u'\u2000' && u <= u'\u200B';
    }
}

inline bool isOrdinalIndicator(char16_t u) {
    return u == u'\u00B0' || u == u'\u00AA' || u == u'\u00BA';
}

inline bool isPunct(const RawToken& t, char16_t c) {
    return t.kind == RawKind::Punct && t.text.size() == 1 && t.text[0] == c;
}

}  // namespace engine

#endif  // NLP_IT_ENGINE_TOKENS_H
