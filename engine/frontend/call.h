// One text through the whole front end: tree building, stages, and output, on the calling thread's
// worker. Shared by the one-shot calls and the streams.
#ifndef NLP_IT_FRONTEND_CALL_H
#define NLP_IT_FRONTEND_CALL_H

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend_internal.h"
#include "messages.h"
#include "output/output.h"
#include "report.h"
#include "tree/text_builder.h"

namespace frontend {

// Runs the stages on each sentence the builder finishes and writes it.
class SentenceRunner : public engine::SentenceSink {
  public:
    SentenceRunner(nlp_it_frontend* frontend, const nlp_it_format& format, Worker& worker,
                   SourceSpans* spans);
    void sentence(Item* root) override;
    void begin() {
        if (writer_) writer_->begin(output);
    }
    void end() {
        if (writer_) writer_->end(output);
    }
    const RenderOptions& options() const { return options_; }

    std::string output;  // the format's output
    // Called after a sentence once `output` holds 64K, so that the output of a long piece goes out as it
    // is made instead of piling up until the piece ends; unset, the output waits for the caller.
    std::function<void()> drain;
    std::vector<std::string> lines;  // each sentence's IPA, when the output is IPA
    std::vector<WordOut> words;
    // When set, each finished sentence goes here instead of to the writer (speech reads it).
    std::function<void(Item*)> visit;
    std::size_t sentences = 0;
    bool keepLines = false;
    bool removed = false;  // a sentence with text in another language was left out (policy remove)

  private:
    // The line's phoneme IDs appended to `ids_`; a phoneme the map lacks is an error naming the word.
    void checkIds(const std::string& line);
    // Names the sentence's text in another language (-v); true when the policy leaves the sentence out.
    bool foreignText(Item* root);

    LangProcessor* processor_;
    const engine::PhonemeIdMap* phonemeMap_ = nullptr;
    bool idsOutput_ = false;
    bool espeak_ = false;
    std::vector<int64_t> ids_;
    engine::HostServices& host_;
    const Worker& worker_;
    const engine::Reporter& reporter_;
    engine::ForeignPolicy foreign_;
    bool wordsOnly_;
    bool wantWords_;
    bool linesFromWriter_ = false;  // the IPA lines are the engine writer's
    bool renderedOutput_ = false;   // ... and stand for the renderer's output
    RenderOptions options_;
    engine::Writer* writer_ = nullptr;  // ownWriter_, or the worker's kept IPA writer
    std::unique_ptr<engine::Writer> ownWriter_;
    std::unique_ptr<SentenceRenderer> renderer_;
};

// The UTF-8 error as a message: where in the input, by byte and line.
std::string utf8Message(const std::string& source, std::string_view input, std::size_t offset,
                        const std::string& reason, std::size_t lineBase = 1, std::size_t byteBase = 0);

}  // namespace frontend

#endif  // NLP_IT_FRONTEND_CALL_H
