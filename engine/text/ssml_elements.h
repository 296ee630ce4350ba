// The SSML elements nlp-it knows, one entry each: how the element is read and which of the tree builder's
// leaves it makes. A new element is one entry in the table of ssml_elements.cpp (and, for a new kind of
// leaf, its case in tree/ssml_feed.cpp).
#ifndef NLP_IT_ENGINE_SSML_ELEMENTS_H
#define NLP_IT_ENGINE_SSML_ELEMENTS_H

#include <string>
#include <string_view>

#include "ssml.h"

namespace engine {

enum class SsmlShape {
    Container,  // its content is walked and spoken (speak, p, s, lang)
    Leaf,       // read whole on entry: its attributes and text become one event
    Silent      // neither it nor anything in it is spoken (metadata)
};

// What an entry's reader sees of its element.
class SsmlElementView {
  public:
    virtual ~SsmlElementView() = default;
    // The attribute without a namespace, or false when the element has none of that name.
    virtual bool attribute(const char* name, std::string& value) const = 0;
    virtual bool hasContent() const = 0;
    // A warning with the element's line.
    virtual void warn(const std::string& what) const = 0;
};

enum class SsmlRead {
    Event,   // the event is filled: a Leaf is fed, a Container opened
    Spoken,  // a leaf lacks what it needs: its content is walked and spoken as a container's
    Nothing  // no event and nothing spoken (a break of no length)
};

// What a leaf becomes in the tree.
enum class SsmlLeaf { None, Sub, SayAs, Phoneme, Break };

struct SsmlElement {
    std::string_view name;  // local name, in the SSML namespace or none
    SsmlShape shape;
    bool sentence;     // Container: its edges end a sentence
    bool gathersText;  // Leaf: the text below it becomes the event's text
    // Fills the event's value from the element (may be null for a container that reads nothing).
    SsmlRead (*read)(const SsmlElementView& element, SsmlEvent& event);
    SsmlLeaf leaf;
};

// Text from libxml2 as UTF-16. libxml2 hands out valid UTF-8 only; a failure would leave the text empty.
std::u16string xmlText(const std::string& utf8);

// Null for an element nlp-it does not support.
const SsmlElement* findSsmlElement(std::string_view localName);

}  // namespace engine

#endif  // NLP_IT_ENGINE_SSML_ELEMENTS_H
