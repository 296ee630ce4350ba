#include "output.h"

namespace engine {

namespace {

const OutputFormat kFormats[] = {
    {"tree", "an indented tree (the default)", false, [](HostServices&) { return makeTreeWriter(); }},
    {"ipa", "one IPA line per sentence", false, [](HostServices&) { return makeIpaWriter(); }},
    {"json", "one JSON document", false, [](HostServices&) { return makeJsonWriter(); }},
    {"transcribe", "word<TAB>transcription for each word, as looked up", true,
     [](HostServices& host) { return makeTranscribeWriter(host); }},
    {"text", "the text as it is read aloud, one line per sentence", true,
     [](HostServices&) { return makeTextWriter(); }},
    // The front end writes these from its IPA line, in the espeak notation unless told otherwise.
    {"ids", "a piper voice's phoneme IDs, one line per sentence (needs --voice-config)", false, nullptr},
    // The front end writes these from the speech stage's plan.
    {"segments", "the speech segments: phone, milliseconds, pitch targets (pc voice, rate 1)", false,
     nullptr},
};

}  // namespace

std::span<const OutputFormat> outputFormats() {
    return kFormats;
}

const OutputFormat* findOutputFormat(std::string_view name) {
    for (const OutputFormat& f : kFormats)
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace engine
