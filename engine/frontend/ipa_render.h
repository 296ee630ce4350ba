// A sentence's words as IPA with separators of the caller's choice, punctuation kept or dropped, and
// each word with its transcription and the source span it came from.
#ifndef NLP_IT_FRONTEND_IPA_RENDER_H
#define NLP_IT_FRONTEND_IPA_RENDER_H

#include <string>
#include <vector>

#include "tree/host_services.h"
#include "tree/pause_placement.h"
#include "source_spans.h"
#include "utils_host.h"

namespace frontend {

struct RenderOptions {
    std::string phoneSeparator;
    std::string syllableSeparator = ".";
    std::string wordSeparator = " ";
    bool stress = true;
    bool pauses = true;
    bool punctuation = false;
    bool someMarks = false;          // with punctuation: only the characters of `marks`
    std::u16string marks;
    bool strip = true;
};

struct WordOut {
    std::string text;
    std::string ipa;
    std::string transcription;
    Span span;
    int pause = 0;
};

class SentenceRenderer {
  public:
    // `spans` (for the words' spans) and `host` (for their transcriptions) are used only when words are
    // asked for.
    SentenceRenderer(const RenderOptions& options, SourceSpans* spans, engine::HostServices* host);

    // Appends the sentence's line to `line`, and its words to `words` when that is not null.
    void sentence(Item* root, std::string& line, std::vector<WordOut>* words);

  private:
    enum class Last { Nothing, Word, Closing, Opening };

    void word(Item* word, std::string& line, std::vector<WordOut>* words, const Span& span);
    void punctuation(std::u16string_view mark, std::string& line);
    void separate(std::string& line);
    void flushPause(std::string& line);

    RenderOptions options_;
    SourceSpans* spans_;
    engine::HostServices* host_;
    const char* tone_;
    const char* name_;
    const char* type_;
    const char* text_;

    Last last_ = Last::Nothing;
    const char* pendingPause_ = nullptr;
    bool quoteOpen_ = false;
    std::string wordIpa_;
    engine::PausePlacement pauses_;  // where this host pauses, from the module's delays
    std::size_t wordIndex_ = 0;
};

}  // namespace frontend

#endif  // NLP_IT_FRONTEND_IPA_RENDER_H
