// The tree builder's side of the normalizer: a span it reads becomes a sub item whose "alias" holds the
// reading and whose "class" names it; its tokens stand below it and make no words of their own.
#include "normalizer.h"
#include "text_builder.h"
#include "utf8.h"

namespace engine {

bool TreeBuilder::emitNormalized(const RawTokens& t, std::size_t& i) {
    std::optional<normalize::Reading> reading = normalizer_->read(t, i);
    if (!reading) return false;
    std::u16string alias;
    if (decodeUtf8(reading->words, alias)) return false;
    beginContent();
    terminalSeen_ = false;
    Item* sub = add(parent());
    set(sub, "tag", SubTagName());
    set(sub, "alias", alias);
    set(sub, "class", fromLatin1(reading->cls));
    speakable_ = true;
    for (std::size_t k = i; k < i + reading->count && k < t.size(); ++k)
        if (t[k].kind != RawKind::Space) token(sub, t[k].text, u"number");
    i += reading->count;
    return true;
}

}  // namespace engine
