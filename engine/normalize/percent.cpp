// Percentages: "12%", "12 %", "0,5%", "-3%" -> "... per cento".
#include "number_words.h"
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

std::optional<Span> readPercent(const Context& c) {
    const RawTokens& t = c.t;
    const auto& n = numberAt(c, c.i);
    if (!n) return std::nullopt;
    std::size_t k = c.i + n->count;
    // One blank token may stand before the mark: "12%" covers 2 tokens and "12 %" covers 3.
    // Without the mark, or a boundary after it, the reader passes before speaking anything.
    if (blankAt(t, k)) ++k;
    if (!punctAt(t, k, u'%') || !boundaryAt(t, k + 1)) return std::nullopt;
    Span span;
    span.count = k + 1 - c.i;
    if (!speakNumber(*n, c.speak, span.words)) return std::nullopt;
    appendWords(span.words, c.data.word("percent"));
    return span;
}

}  // namespace engine::normalize
