// Typographic characters the module does not accept, mapped to ASCII ones it does, before scanning.
#ifndef NLP_IT_ENGINE_TYPOGRAPHY_H
#define NLP_IT_ENGINE_TYPOGRAPHY_H

#include <string>
#include <string_view>

namespace engine {

struct TypographicMapping {
    char16_t from;
    const char16_t* to;
    const char* description;
};

// The whole table, in the order --help lists it.
const TypographicMapping* typographicMappings(std::size_t& count);

// Maps every character of the table; the rest is copied unchanged.
std::u16string mapTypography(std::u16string_view text);

}  // namespace engine

#endif  // NLP_IT_ENGINE_TYPOGRAPHY_H
