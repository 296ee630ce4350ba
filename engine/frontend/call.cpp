#include "call.h"

#include <algorithm>
#include <cstdlib>

#include "errors.h"

namespace frontend {

SentenceRunner::SentenceRunner(nlp_it_frontend* frontend, const nlp_it_format& format, Worker& worker,
                               SourceSpans* spans)
    : processor_(frontend->module->processor()),
      host_(worker.host),
      wordsOnly_(format.output == NLP_IT_OUTPUT_TRANSCRIBE),
      wantWords_(format.words != 0) {
    static constexpr const char* kNames[] = {"ipa", "tree", "json", "transcribe"};
    const char* name = format.output_name;
    if (!name && format.output > NLP_IT_OUTPUT_IPA && format.output <= NLP_IT_OUTPUT_TRANSCRIBE)
        name = kNames[format.output];
    if (name) {
        const engine::OutputFormat* table = engine::findOutputFormat(name);
        if (!table) throw engine::EngineError(engine::kExitUsage, std::string("no output format ") + name);
        writer_ = table->make(worker.host);
        wordsOnly_ = table->wordsOnly;
        if (writer_->recordsOrigin()) writer_->setOrigin(nlp_it_version(), cachedDataHash(*frontend));
    }
    if (!wordsOnly_)
        renderer_ = std::make_unique<SentenceRenderer>(renderOptions(format), spans, &worker.host);
}

void SentenceRunner::sentence(Item* root) {
    ++sentences;
    // A negative result says the stage lost work to a failed allocation: a cut sentence is no result.
    auto stage = [](int32_t rc, const char* name) {
        if (rc < 0)
            throw engine::EngineError(engine::kExitFailure,
                                      std::string("out of memory in the module's ") + name + " stage");
    };
    stage(processor_->token2Word(processor_, root), "token to word");
    if (!wordsOnly_) {
        stage(processor_->word2Phone(processor_, root), "word to phone");
        stage(processor_->word2Phrase(processor_, root), "word to phrase");
    }
    if (host_.takeOutOfMemory())
        throw engine::EngineError(engine::kExitFailure, "out of memory while looking up a pronunciation");
    if (visit) return visit(root);
    if (writer_) writer_->sentence(root, output);
    if (renderer_ && (!writer_ || keepLines || wantWords_)) {
        std::string line;
        renderer_->sentence(root, line, wantWords_ ? &words : nullptr);
        if (!writer_) {
            output += line;
            output += '\n';
        }
        if (keepLines) lines.push_back(std::move(line));
    }
    if (drain && output.size() >= (1 << 16)) drain();
}

std::string utf8Message(const std::string& source, std::string_view input, std::size_t offset,
                        const std::string& reason, std::size_t lineBase, std::size_t byteBase) {
    const std::size_t upto = std::min(offset, input.size());
    const std::size_t line =
        lineBase + static_cast<std::size_t>(std::count(input.begin(), input.begin() + upto, '\n'));
    return "malformed UTF-8 in " + source + " at byte " + std::to_string(byteBase + offset) + ": " + reason +
           " (line " + std::to_string(line) + ")" + engine::windows1252Hint(input, offset);
}

}  // namespace frontend
