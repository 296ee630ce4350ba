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

inline bool isOrdinalIndicator(char16_t u) {
    return u == u'\u00B0' || u == u'\u00AA' || u == u'\u00BA';
}

inline bool isPunct(const RawToken& t, char16_t c) {
    return t.kind == RawKind::Punct && t.text.size() == 1 && t.text[0] == c;
}

}  // namespace engine

#endif  // NLP_IT_ENGINE_TOKENS_H
