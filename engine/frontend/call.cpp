#include "call.h"

#include <algorithm>
#include <cstdlib>

namespace frontend {

MessageBuffer::MessageBuffer() : stream_(open_memstream(&data_, &size_)) {
    if (!stream_) throw std::bad_alloc();
}

MessageBuffer::~MessageBuffer() {
    if (stream_) std::fclose(stream_);
    std::free(data_);
}

std::string MessageBuffer::take() {
    std::fflush(stream_);
    std::string all(data_ ? data_ + taken_ : "", size_ - taken_);
    taken_ = size_;
    // The reporter writes nlp-it's prefix; a library's caller adds its own.
    std::string out;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string_view line(all.data() + start, end - start);
        constexpr std::string_view prefix = "nlp-it: ";
        if (line.substr(0, prefix.size()) == prefix) line.remove_prefix(prefix.size());
        out.append(line);
        out += '\n';
        start = end + 1;
    }
    return out;
}

SentenceRunner::SentenceRunner(nlp_it_frontend* frontend, const nlp_it_format& format, Worker& worker,
                               SourceSpans* spans)
    : processor_(frontend->module->processor()),
      wordsOnly_(format.output == NLP_IT_OUTPUT_TRANSCRIBE),
      wantWords_(format.words != 0) {
    switch (format.output) {
        case NLP_IT_OUTPUT_TREE:
            writer_ = engine::makeTreeWriter();
            break;
        case NLP_IT_OUTPUT_JSON:
            writer_ = engine::makeJsonWriter();
            break;
        case NLP_IT_OUTPUT_TRANSCRIBE:
            writer_ = engine::makeTranscribeWriter(worker.host);
            break;
        default:
            break;
    }
    if (!wordsOnly_) renderer_ = std::make_unique<SentenceRenderer>(renderOptions(format), spans, &worker.host);
}

void SentenceRunner::sentence(Item* root) {
    ++sentences;
    processor_->token2Word(processor_, root);
    if (!wordsOnly_) {
        processor_->word2Phone(processor_, root);
        processor_->word2Phrase(processor_, root);
    }
    if (writer_) writer_->sentence(root, output);
    if (!renderer_ || (writer_ && !keepLines && !wantWords_)) return;
    std::string line;
    renderer_->sentence(root, line, wantWords_ ? &words : nullptr);
    if (!writer_) {
        output += line;
        output += '\n';
    }
    if (keepLines) lines.push_back(std::move(line));
}

std::string utf8Message(const std::string& source, std::string_view input, std::size_t offset,
                        const std::string& reason, std::size_t lineBase, std::size_t byteBase) {
    const std::size_t upto = std::min(offset, input.size());
    const std::size_t line = lineBase + static_cast<std::size_t>(std::count(input.begin(), input.begin() + upto, '\n'));
    return "malformed UTF-8 in " + source + " at byte " + std::to_string(byteBase + offset) + ": " + reason +
           " (line " + std::to_string(line) + ")";
}

}  // namespace frontend
