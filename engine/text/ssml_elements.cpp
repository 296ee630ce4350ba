/*
 * Maps each SSML element name to an entry of a constant table, which gives the element's shape
 * and, where its attributes matter, a reader. The walker in ssml.cpp looks an element up on entry
 * and passes the reader a view of it with a partly filled event. The reader stores what it found
 * in the event, and its result decides what follows: Event keeps it, Spoken has a leaf's text
 * walked as ordinary text, Nothing drops the element with its content. Readers share no state and
 * report bad attributes as warnings, so parsing goes on.
 */
#include "ssml_elements.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ipa_phones.h"
#include "utf8.h"

namespace engine {

namespace {

// The walker has already put the normalised xml:lang into e.lang, so only its absence is left to
// report.
SsmlRead readLang(const SsmlElementView& element, SsmlEvent& e) {
    if (e.lang.empty()) element.warn("<lang> without xml:lang");
    return SsmlRead::Event;
}

// The attribute an element needs as the event's value; without it the element's text is spoken as it is.
SsmlRead readNeeded(const SsmlElementView& element, SsmlEvent& e, const char* name, const char* warning) {
    std::string value;
    if (!element.attribute(name, value)) {
        element.warn(warning);
        return SsmlRead::Spoken;
    }
    // Presence alone counts: alias="" gives an empty value and still an Event.
    e.value = xmlText(value);
    return SsmlRead::Event;
}

SsmlRead readSub(const SsmlElementView& element, SsmlEvent& e) {
    return readNeeded(element, e, "alias", "<sub> without alias");
}

SsmlRead readSayAs(const SsmlElementView& element, SsmlEvent& e) {
    std::string kind;
    // Unlike in readNeeded, an empty attribute counts as a missing one.
    if (!element.attribute("interpret-as", kind) || kind.empty()) {
        element.warn("<say-as> without interpret-as");
        return SsmlRead::Spoken;
    }
    e.value = xmlText(kind);
    // The format is optional: when it is absent, e.format stays empty, so the result is not
    // checked.
    element.attribute("format", e.format);
    return SsmlRead::Event;
}

SsmlRead readPhoneme(const SsmlElementView& element, SsmlEvent& e) {
    const SsmlRead read = readNeeded(element, e, "ph", "<phoneme> without ph");
    std::string alphabet;
    // With another alphabet, or none, ph goes on exactly as written.
    if (read != SsmlRead::Event || !element.attribute("alphabet", alphabet) || alphabet != "ipa") return read;
    // IPA goes onto the phone keys here; a symbol no Italian phone stands for leaves the word to the
    // pronunciation look-up.
    std::u16string keys, unknown;
    // The keys go to a string of their own because the warning below still quotes the original
    // e.value.
    if (ipaToPhoneKeys(e.value, keys, unknown)) {
        e.value = std::move(keys);
        return read;
    }
    element.warn(unknown.empty()
                     ? "<phoneme alphabet=\"ipa\"> with no phone in ph=\"" + toUtf8(e.value) +
                           "\"; the text is read as the lexicon has it"
                     : "<phoneme alphabet=\"ipa\">: \"" + toUtf8(unknown) + "\" in ph=\"" + toUtf8(e.value) +
                           "\" is no Italian phone; the text is read as the lexicon has it");
    return SsmlRead::Spoken;
}

SsmlRead readLexicon(const SsmlElementView& element, SsmlEvent&) {
    // The table entry is Silent, so the element is skipped in any case; this reader exists for its
    // warning.
    element.warn("<lexicon> is not read; give pronunciations with --lexicon");
    return SsmlRead::Nothing;
}

long breakStrengthMs(const std::string& strength) {
    if (strength == "none") return 0;
    if (strength == "x-weak") return 100;
    if (strength == "weak") return 250;
    if (strength == "medium") return 500;
    if (strength == "strong") return 750;
    if (strength == "x-strong") return 1000;
    // An unknown word must differ from "none", whose 0 is a valid length.
    return -1;
}

// A valid time wins over strength: time="0s" strength="strong" gives 0 and no event, while
// time="abc" strength="weak" warns and gives 250.
SsmlRead readBreak(const SsmlElementView& element, SsmlEvent& e) {
    long ms = -1;
    std::string attr;
    if (element.attribute("time", attr)) {
        ms = parseBreakTime(attr);
        if (ms < 0) element.warn("<break> time \"" + attr + "\" is no time; strength decides");
    }
    if (ms < 0 && element.attribute("strength", attr)) {
        ms = breakStrengthMs(attr);
        if (ms < 0) element.warn("<break> strength \"" + attr + "\" is unknown; medium is used");
    }
    if (ms < 0) ms = breakStrengthMs("medium");
    if (element.hasContent()) element.warn("<break> holds content; it is ignored");
    // A break of no length is no prosodic break: it makes no break item.
    if (ms == 0) return SsmlRead::Nothing;
    // Both units end up in one form: "1.5s" becomes "1500ms".
    e.value = xmlText(std::to_string(ms) + "ms");
    return SsmlRead::Event;
}

// SSML's named rates and pitches, and its relative forms, as factors on the speaker's own.
double prosodyFactor(const std::string& v, bool pitch, bool& ok) {
    ok = true;
    static constexpr std::pair<const char*, double> kRates[] = {
        {"x-slow", 0.5}, {"slow", 0.75}, {"medium", 1}, {"fast", 1.3}, {"x-fast", 1.7}, {"default", 1}};
    static constexpr std::pair<const char*, double> kPitches[] = {
        {"x-low", 0.7}, {"low", 0.85}, {"medium", 1}, {"high", 1.2}, {"x-high", 1.4}, {"default", 1}};
    for (const auto& [name, f] : pitch ? kPitches : kRates)
        if (v == name) return f;
    // When no number is found, end stays at the start of v, which each test below rules out. The
    // unit must match exactly, so "50 %" is refused.
    char* end = nullptr;
    const double n = std::strtod(v.c_str(), &end);
    const std::string unit = end ? std::string(end) : std::string();
    const bool relative = !v.empty() && (v[0] == '+' || v[0] == '-');
    // A sign makes the percentage a change: "+20%" is 1.2, "-20%" is 0.8, and plain "80%" is also
    // 0.8.
    if (end != v.c_str() && unit == "%") return relative ? 1 + n / 100 : n / 100;
    // Semitones, twelve to a doubling: "+12st" is 2, "-12st" is 0.5.
    if (end != v.c_str() && pitch && unit == "st") return std::pow(2.0, n / 12);
    if (end != v.c_str() && !pitch && unit.empty() && !relative) return n;
    ok = false;
    return 1;
}

// rate and pitch as two factors, "1.3 0.85"; a value nlp-it cannot read is reported and left at 1.
SsmlRead readProsody(const SsmlElementView& element, SsmlEvent& e) {
    double factors[2] = {1, 1};
    const char* names[2] = {"rate", "pitch"};
    for (int i = 0; i < 2; ++i) {
        std::string v;
        if (!element.attribute(names[i], v)) continue;
        bool ok = false;
        const double f = prosodyFactor(v, i == 1, ok);
        // Written as a negation so that NaN, which strtod can return, is refused along with zero
        // ("-100%") and negative factors.
        if (!ok || !(f > 0)) {
            element.warn(std::string("<prosody> ") + names[i] + " \"" + v + "\" is not read");
            continue;
        }
        factors[i] = f;
    }
    std::string other;
    for (const char* a : {"volume", "duration", "contour", "range"})
        if (element.attribute(a, other)) element.warn(std::string("<prosody> ") + a + " is not read");
    char text[64];
    // Both factors are always written, rate first: rate="fast" alone gives "1.3 1".
    std::snprintf(text, sizeof text, "%.4g %.4g", factors[0], factors[1]);
    e.value = xmlText(text);
    return SsmlRead::Event;
}

// Names must be unique, since the look-up takes the first match. A null reader counts as Event.
constexpr SsmlElement kElements[] = {
    // name       shape                  sentence gathers read          leaf
    {"speak", SsmlShape::Container, false, false, nullptr, SsmlLeaf::None},
    {"p", SsmlShape::Container, true, false, nullptr, SsmlLeaf::None},
    {"s", SsmlShape::Container, true, false, nullptr, SsmlLeaf::None},
    {"lang", SsmlShape::Container, false, false, readLang, SsmlLeaf::None},
    {"prosody", SsmlShape::Container, false, false, readProsody, SsmlLeaf::None},
    {"sub", SsmlShape::Leaf, false, true, readSub, SsmlLeaf::Sub},
    {"say-as", SsmlShape::Leaf, false, true, readSayAs, SsmlLeaf::SayAs},
    {"phoneme", SsmlShape::Leaf, false, true, readPhoneme, SsmlLeaf::Phoneme},
    {"break", SsmlShape::Leaf, false, false, readBreak, SsmlLeaf::Break},
    // About the document, or markers with nothing to say.
    {"metadata", SsmlShape::Silent, false, false, nullptr, SsmlLeaf::None},
    {"meta", SsmlShape::Silent, false, false, nullptr, SsmlLeaf::None},
    {"lexicon", SsmlShape::Silent, false, false, readLexicon, SsmlLeaf::None},
    {"mark", SsmlShape::Silent, false, false, nullptr, SsmlLeaf::None},
    {"desc", SsmlShape::Silent, false, false, nullptr, SsmlLeaf::None},
};

}  // namespace

std::u16string xmlText(const std::string& utf8) {
    std::u16string out;
    decodeUtf8(utf8, out);
    return out;
}

const SsmlElement* findSsmlElement(std::string_view localName) {
    // The match is case-sensitive. The pointer refers to the static table, so events can keep it
    // without owning it.
    for (const SsmlElement& e : kElements)
        if (e.name == localName) return &e;
    return nullptr;
}

}  // namespace engine
