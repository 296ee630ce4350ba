// A word after "#": "segui #italia" -> "segui hashtag italia". (At the very start of a text the module
// passes the mark over, and the word is read alone.)
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

std::optional<Span> readHashtag(const Context& c) {
    const RawTokens& t = c.t;
    if (!punctAt(t, c.i, u'#') || !startAt(t, c.i) || !wordAt(t, c.i + 1) || !joined(t, c.i + 1) ||
        !boundaryAt(t, c.i + 2))
        return std::nullopt;
    return Span{2, c.data.word("hashtag") + " " + utf8(t[c.i + 1])};
}

}  // namespace engine::normalize
