// Words no lexicon holds but whose base one does: clitic forms (dimmelo, farlo, portandoglielo), truncated
// forms (aver, vuol, dev'), words with a prefix (anticrimine). They take the stress of their base; the rules
// make the rest of the word. The pieces are data (derived_forms.txt).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pronounce {

struct DerivedForms {
    struct Entry {
        std::string kind;     // clitic, inner, truncated, noun, prefix
        std::string text;     // the piece, lower case a-z
        std::string example;  // a word it serves, checked by a test
    };
    std::vector<Entry> entries;  // clitics and prefixes longest first
    std::vector<uint32_t> rejectedLines;
};
DerivedForms parseDerivedForms(std::string_view text);
const DerivedForms& builtinDerivedForms();

// The letter of `word` (lower case a-z) that carries the stress in `transcription`, and whether a stressed e
// or o is open; false when vowel letters and phones do not line up.
bool stressedLetter(std::string_view word, std::string_view transcription, std::size_t& letter, bool& open);

// Looks the base of `word` up through `lookup` (false: not there; `verb`: only a verb form that takes
// clitics, no participle) and transcribes the word with the base's stress. `word` lower case a-z, optionally
// ending in an apostrophe (dev').
using BaseLookup = std::function<bool(std::u16string_view base, bool verb, std::string& transcription)>;
bool transcribeDerived(std::u16string_view word, const DerivedForms& forms, const BaseLookup& lookup,
                       std::string& out);

}  // namespace pronounce
