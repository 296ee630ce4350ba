/*
 * Replays a parsed document's events on the tree builder in document order, so sentence bounds,
 * language and prosody take effect exactly where they stand in the text.
 */
#include "ssml_feed.h"

#include "text/ssml_elements.h"
#include "utf8.h"

namespace engine {

namespace {

// Needs a non-null `e.element`, whose leaf kind picks the builder call.
void feedLeaf(TreeBuilder& b, const SsmlEvent& e) {
    switch (e.element->leaf) {
        case SsmlLeaf::Sub:
            b.sub(e.value, e.text, e.lang);
            break;
        case SsmlLeaf::SayAs:
            b.sayAs(toUtf8(e.value), e.text, e.lang, e.line, e.format);
            break;
        case SsmlLeaf::Phoneme:
            b.phoneme(e.value, e.text, e.lang);
            break;
        case SsmlLeaf::Break:
            b.pause(toUtf8(e.value), e.lang, e.line);
            break;
        case SsmlLeaf::None:
            break;
    }
}

}  // namespace

// Does not call finish(): text the builder still carries and an unfinished last sentence stay
// there until the caller does.
void feedSsml(TreeBuilder& builder, const SsmlDocument& doc) {
    for (const SsmlEvent& e : doc.events) {
        switch (e.kind) {
            case SsmlEventKind::Open:
                // Only prosody passes its value on, as "rate pitch" factors: "0.5 1" halves the
                // enclosing rate. An empty string inherits both.
                builder.open(e.name, e.lang, e.sentence, e.name == "prosody" ? e.value : std::u16string());
                break;
            case SsmlEventKind::Close:
                builder.close(e.sentence);
                break;
            // White space alone skips spelling, since sayAs would drop it, while text() may end a
            // sentence there.
            case SsmlEventKind::Text:
                // Text in another language, spelled: letter by letter, as say-as characters reads it.
                if (builder.foreignPolicy() == ForeignPolicy::kSpell && builder.inForeign() &&
                    e.text.find_first_not_of(u" \t\r\n") != std::u16string::npos)
                    builder.sayAs("characters", e.text, "", e.line, "");
                else
                    builder.text(e.text, e.line);
                break;
            case SsmlEventKind::Leaf:
                feedLeaf(builder, e);
                break;
        }
    }
}

}  // namespace engine
