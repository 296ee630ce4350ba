// The espeak notation: a word's syllables written with the symbols espeak-ng prints for Italian, so that
// a voice trained on espeak-ng's phonemes (piper's voices) can read them: affricates as two letters, long
// consonants as espeak-ng writes them, no no-release mark, the stress mark before the stressed vowel and
// no syllable boundaries unless asked. The spellings are the table of data/espeak_notation.tsv.
#ifndef NLP_IT_ENGINE_OUTPUT_ESPEAK_NOTATION_H
#define NLP_IT_ENGINE_OUTPUT_ESPEAK_NOTATION_H

#include <string>
#include <string_view>
#include <vector>

#include "utils_host.h"

namespace engine {

struct EspeakStyle {
    bool tie = false;        // affricates with a tie bar (t͡ʃ), as phonemizer's tie option
    bool syllables = false;  // syllables cut by the syllable separator (a long consonant then written twice)
    bool stress = true;      // "ˈ" before the stressed vowel
    std::string phoneSeparator;
    std::string syllableSeparator = ".";
};

// The clause marks a voice reads as pauses, written where the words have them.
bool isClauseMark(char16_t c);

class EspeakWriter {
  public:
    explicit EspeakWriter(const EspeakStyle& style);

    // Appends the word's syllables to `out`; false (and nothing appended) when it has none.
    bool word(Item* word, std::string& out);
    // The same for a word given as its spelling and syllables of phone names, the stressed one's index
    // (-1: none); for the table's tests and tools that hold no tree.
    void write(std::u16string_view spelling, const std::vector<std::vector<std::u16string>>& syllables,
               int stressed, std::string& out);

  private:
    struct Phone {
        std::u16string_view name;  // without the no-release mark
        int syllable;
        bool vowel;
    };
    void render(int stressed, std::u16string_view spelling, std::string& out);

    EspeakStyle style_;
    const char* tone_;
    const char* name_;
    std::vector<Phone> phones_;
    std::vector<std::u16string> owned_;
};

}  // namespace engine

#endif  // NLP_IT_ENGINE_OUTPUT_ESPEAK_NOTATION_H
