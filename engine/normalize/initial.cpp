// An initial before a name, "G. Verdi" -> "gi Verdi": the letter's name, and a full stop that ends no
// sentence.
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

std::optional<Span> readInitial(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!wordAt(t, i) || t[i].text.size() != 1 || !isUpper(t[i].text[0]) || !startAt(t, i) ||
        !punctAt(t, i + 1, u'.') || !joined(t, i + 1) || !spaceAt(t, i + 2) || !wordAt(t, i + 3) ||
        !isUpper(t[i + 3].text[0]))
        return std::nullopt;
    const Row* letter = c.data.letters.first(utf8(t[i]));
    if (!letter) return std::nullopt;
    Span span;
    span.count = 2;
    span.words = letter->at(1);
    return span;
}

}  // namespace engine::normalize
