/*
 * Replays the event list on a TreeBuilder in document order, one call for each event and no state
 * kept in between, so the builder sees Open and Close nested as in the document.
 */
#include "ssml_feed.h"

namespace engine {

void feedSsml(TreeBuilder& builder, const SsmlDocument& doc) {
    for (const SsmlEvent& e : doc.events) {
        switch (e.kind) {
            case SsmlEventKind::Open:
                builder.open(e.element, e.lang, e.sentence);
                break;
            case SsmlEventKind::Close:
                builder.close(e.sentence);
                break;
            case SsmlEventKind::Text:
                builder.text(e.text, e.line);
                break;
            case SsmlEventKind::Sub:
                // The alias goes before the text; both are UTF-16 strings, so the compiler would
                // not notice a swap.
                builder.sub(e.value, e.text, e.lang);
                break;
            case SsmlEventKind::SayAs:
                builder.sayAs(e.kindName, e.text, e.lang, e.line);
                break;
            case SsmlEventKind::Phoneme:
                builder.phoneme(e.value, e.text, e.lang);
                break;
            case SsmlEventKind::Break:
                builder.pause(e.time, e.lang, e.line);
                break;
        }
    }
}

}  // namespace engine
