// The pronunciation data written by hand: corrections of the system lexicon, the homograph defaults and the
// function words.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pronounce {

// corrections.txt: word<TAB>transcription, the words the Italian Festival lexicon lacks or gets wrong.
struct Corrections {
    std::unordered_map<std::u16string, std::string> words;
    std::vector<uint32_t> rejectedLines;  // malformed, duplicate, or a transcription the module cannot take
    // The transcription of `word`, or null.
    const std::string* find(std::u16string_view word) const;
    // One bit set for each word, by a hash cheaper than the map's: a word whose bit is clear is in no
    // correction. Asking the map for every word cost the pipeline 0.9 M of its 435 M instructions over
    // 200 KB of fortunes-it. index() sets the bits again after a change to `words`.
    std::array<uint64_t, 64> filter{};
    void index();
};
Corrections parseCorrections(std::string_view text);
const Corrections& builtinCorrections();
std::string_view builtinCorrectionsText();

// homographs.txt: word<TAB>part of speech, the entry of the Italian Festival lexicon most texts mean.
struct Homographs {
    std::unordered_map<std::string, std::string> words;  // Latin-1 word -> part of speech
    std::vector<uint32_t> rejectedLines;
};
Homographs parseHomographs(std::string_view text);
const Homographs& builtinHomographs();
std::string_view builtinHomographsText();

// function_words.txt: word<TAB>kind, the words said without stress in connected speech.
struct FunctionWords {
    std::unordered_map<std::u16string, std::string> words;  // word -> kind
    std::vector<uint32_t> rejectedLines;  // malformed, duplicate, an unknown kind, a letter outside a-z
    bool contains(std::u16string_view word) const;
};
FunctionWords parseFunctionWords(std::string_view text);
const FunctionWords& builtinFunctionWords();
std::string_view builtinFunctionWordsText();

// UTF-8 to UTF-16 for the data files; false on malformed input.
bool utf8ToUtf16(std::string_view in, std::u16string& out);

}  // namespace pronounce
