// A word after "#", which the module passes over: "#tag" -> "hashtag tag", "segui #italia".
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

std::optional<Span> readHashtag(const Context& c) {
    const RawTokens& t = c.t;
    const RawToken& w = t[c.i];
    if (!wordAt(t, c.i) || w.offset == 0 || w.text.data()[-1] != u'#' || !boundaryAt(t, c.i + 1)) return std::nullopt;
    // The mark starts the text or follows a space: "C#" is a name.
    const bool alone = w.offset == 1 || w.text.data()[-2] == u' ' || w.text.data()[-2] == u'\n' ||
                       w.text.data()[-2] == u'(';
    if (!alone) return std::nullopt;
    return Span{1, c.data.word("hashtag") + " " + utf8(w)};
}

}  // namespace engine::normalize
