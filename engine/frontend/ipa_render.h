// A sentence's words as IPA with separators of the caller's choice, punctuation kept or dropped, and
// each word with its transcription and the source span it came from.
#ifndef NLP_IT_FRONTEND_IPA_RENDER_H
#define NLP_IT_FRONTEND_IPA_RENDER_H

#include <memory>
#include <string>
#include <vector>

#include "output/espeak_notation.h"
#include "source_spans.h"
#include "tree/host_services.h"
#include "tree/pause_placement.h"
#include "utils_host.h"

namespace frontend {

enum class Notation { NlpIt, Espeak };

struct RenderOptions {
    Notation notation = Notation::NlpIt;
    bool tie = false;        // espeak: affricates with a tie bar
    bool syllables = false;  // espeak: syllables cut by the syllable separator
    std::string phoneSeparator;
    std::string syllableSeparator = ".";
    std::string wordSeparator = " ";
    bool stress = true;
    bool pauses = true;
    bool punctuation = false;
    bool someMarks = false;  // with punctuation: only the characters of `marks`
    std::u16string marks;
    bool strip = true;
};

// True for the options of nlp-it's own IPA line, which the engine's IPA writer writes.
inline bool engineIpaLine(const RenderOptions& o) {
    return o.notation == Notation::NlpIt && !o.tie && !o.syllables && o.phoneSeparator.empty() &&
           o.syllableSeparator == "." && o.wordSeparator == " " && o.stress && o.pauses && !o.punctuation &&
           !o.someMarks && o.strip;
}

struct WordOut {
    std::string text;
    std::string ipa;
    std::string transcription;
    Span span;
    int pause = 0;
};

// Where a word's text lies in the line the renderer wrote, for messages that name the word.
struct WordPlace {
    std::size_t begin;
    std::size_t end;
    std::string name;
    bool spoken;  // it has syllables (else the line shows it as ⟨name⟩)
};

class SentenceRenderer {
  public:
    // `spans` (for the words' spans) and `host` (for their transcriptions) are used only when words are
    // asked for.
    SentenceRenderer(const RenderOptions& options, SourceSpans* spans, engine::HostServices* host);

    // Appends the sentence's line to `line`, and its words to `words` when that is not null.
    void sentence(Item* root, std::string& line, std::vector<WordOut>* words);
    // Each word's place in the last sentence's line, when asked for before it.
    void keepPlaces(bool keep) { keepPlaces_ = keep; }
    const std::vector<WordPlace>& places() const { return places_; }

  private:
    enum class Last { Nothing, Word, Closing, Opening };

    void word(Item* word, std::string& line, std::vector<WordOut>* words, const Span& span);
    void punctuation(std::u16string_view mark, std::string& line);
    void separate(std::string& line);
    void flushPause(std::string& line);
    void wordIpa(Item* word, std::string& ipa, bool& any);

    RenderOptions options_;
    SourceSpans* spans_;
    engine::HostServices* host_;
    const char* tone_;
    const char* name_;
    const char* type_;
    const char* text_;

    Last last_ = Last::Nothing;
    const char* pendingPause_ = nullptr;
    // espeak: the pending pause's mark comes from the text's punctuation after the word when it has a
    // clause mark; a pause with none is a comma inside the sentence and nothing at its end.
    bool pauseFromText_ = false;
    char pauseMark_[2] = {0, 0};
    bool quoteOpen_ = false;
    std::string wordIpa_;
    std::unique_ptr<engine::EspeakWriter> espeak_;
    bool keepPlaces_ = false;
    std::vector<WordPlace> places_;
    engine::PausePlacement pauses_;  // where this host pauses, from the module's delays
    std::size_t wordIndex_ = 0;
};

}  // namespace frontend

#endif  // NLP_IT_FRONTEND_IPA_RENDER_H
