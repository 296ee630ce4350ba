// SSML input, read with libxml2 into a flat list of events, so that nothing downstream recurses on the
// document's depth.
#ifndef NLP_IT_ENGINE_SSML_H
#define NLP_IT_ENGINE_SSML_H

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SsmlEventKind {
    Open,     // an element that holds text: speak, p, s, lang, or one we do not support
    Close,    // its end
    Text,     // character data, to be scanned as ordinary text
    Sub,      // <sub alias>: text + alias
    SayAs,    // <say-as interpret-as>: text + kind
    Phoneme,  // <phoneme ph>: text + ph
    Break     // <break>: time
};

struct SsmlEvent {
    SsmlEventKind kind;
    std::string element;    // Open, Close: the element's local name
    std::string lang;       // xml:lang of the element itself, normalised; empty when it has none
    std::u16string text;    // Text; the content of Sub, SayAs, Phoneme
    std::u16string value;   // Sub: alias; Phoneme: ph
    std::string kindName;   // SayAs: interpret-as
    std::string time;       // Break: milliseconds as "<n>ms"
    bool sentence = false;  // Open, Close of p and s: a sentence ends here
    long line = 0;
};

struct SsmlDocument {
    std::vector<SsmlEvent> events;
    std::vector<std::string> warnings;  // unknown elements, bad attributes: reported, never fatal
};

// True when the text, after a byte-order mark and white space, starts with "<speak" or "<?xml".
bool looksLikeSsml(std::string_view utf8);

// "it", "IT-it" and the like become "it-IT"; other tags keep their letters with the usual case
// (language lower, region upper).
std::string normaliseLang(std::string_view tag);

// Break time "250ms", "1.5s" to whole milliseconds; -1 when it is no valid time.
long parseBreakTime(std::string_view text);

// Throws EngineError(kExitInput) with line and column for malformed XML or a root other than <speak>.
SsmlDocument parseSsml(std::string_view utf8);

}  // namespace engine

#endif  // NLP_IT_ENGINE_SSML_H
