#include "ssml_feed.h"

#include "text/ssml_elements.h"

namespace engine {

void feedSsml(TreeBuilder& builder, const SsmlDocument& doc) {
    for (const SsmlEvent& e : doc.events) {
        switch (e.kind) {
            case SsmlEventKind::Open:
                builder.open(e.name, e.lang, e.sentence);
                break;
            case SsmlEventKind::Close:
                builder.close(e.sentence);
                break;
            case SsmlEventKind::Text:
                builder.text(e.text, e.line);
                break;
            case SsmlEventKind::Leaf:
                e.element->feed(builder, e);
                break;
        }
    }
}

}  // namespace engine
