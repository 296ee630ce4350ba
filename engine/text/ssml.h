// SSML input, read with libxml2 into a flat list of events, so that nothing downstream recurses on the
// document's depth. What each element does is in one table (ssml_elements.h).
#ifndef NLP_IT_ENGINE_SSML_H
#define NLP_IT_ENGINE_SSML_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SsmlElement;

enum class SsmlEventKind {
    Open,   // an element whose content is walked: speak, p, s, lang, or one nlp-it does not support
    Close,  // its end
    Text,   // character data, to be scanned as ordinary text
    Leaf    // an element read whole (sub, say-as, phoneme, break): its table entry feeds it to the builder
};

struct SsmlEvent {
    SsmlEventKind kind;
    const SsmlElement* element = nullptr;  // Open, Close: null for an unsupported element; Leaf: its entry
    std::string name;                      // Open, Close, Leaf: the element's local name
    std::string lang;                      // xml:lang of the element itself, normalised; empty when none
    std::u16string text;                   // Text; the text below a leaf
    std::u16string value;   // a leaf's attribute: sub alias, phoneme ph, say-as kind, break time "<n>ms"
    std::string format;     // say-as format ("dmy"), empty when none
    bool sentence = false;  // Open, Close of p and s: a sentence ends here
    long line = 0;
};

struct SsmlDocument {
    std::vector<SsmlEvent> events;
    std::vector<std::string> warnings;  // unknown elements, bad attributes: reported, never fatal
};

// Bounds that keep reading linear in the input: more attributes on one element, deeper nesting or a larger
// document is an input error.
constexpr std::size_t kMaxSsmlAttributes = 64;
constexpr std::size_t kMaxSsmlDepth = 256;
constexpr std::size_t kMaxSsmlBytes = 1000000000;

// True when the text, after a byte-order mark and white space of any length, starts with "<speak" or
// "<?xml". The one rule for every way in: the command, the C API's calls and streams, Python.
bool looksLikeSsml(std::string_view utf8);
// The same for the start of an input that may go on: empty while what came so far is white space or the
// beginning of one of the two marks, so that no read size decides.
std::optional<bool> ssmlStart(std::string_view utf8Start);

// "it", "IT-it" and the like become "it-IT"; other tags keep their letters with the usual case
// (language lower, region upper).
std::string normaliseLang(std::string_view tag);

// Break time "250ms", "1.5s" to whole milliseconds; -1 when it is no valid time.
long parseBreakTime(std::string_view text);

// Throws EngineError(kExitInput) with line and column for malformed XML, a root other than <speak>, or
// a document beyond the bounds above.
SsmlDocument parseSsml(std::string_view utf8);

}  // namespace engine

#endif  // NLP_IT_ENGINE_SSML_H
