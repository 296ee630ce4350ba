// Numbers with more than three decimals, which the module would read as thousands after "virgola":
// "3,141592653589" -> "tre virgola uno quattro uno ...", "12,03571" -> "dodici virgola zero tre cinque
// sette uno". Shorter ones are the module's ("2,5" -> "due virgola cinque").
#include "number_words.h"
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

std::optional<Span> readDecimal(const Context& c) {
    const auto& n = numberAt(c, c.i);
    constexpr std::size_t kLongFraction = 4;
    if (!n || n->fraction.size() < kLongFraction || !startAt(c.t, c.i) || !boundaryAt(c.t, c.i + n->count))
        return std::nullopt;
    // "2,4,6,8" is a list, the number lists' to read.
    if (markThenDigits(c.t, c.i + n->count, u',')) return std::nullopt;
    Span span;
    if (!speakNumber(*n, c.speak, span.words)) return std::nullopt;
    span.count = n->count;
    return span;
}

}  // namespace engine::normalize
