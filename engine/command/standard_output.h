// Standard output for nlp-it, written a block at a time; a failed write is exit 4.
#ifndef NLP_IT_ENGINE_COMMAND_STANDARD_OUTPUT_H
#define NLP_IT_ENGINE_COMMAND_STANDARD_OUTPUT_H

#include <cstdio>
#include <string>
#include <string_view>

#include "errors.h"

namespace engine {

class StandardOutput {
  public:
    void write(std::string_view bytes) {
        // A block of a buffer's size goes out as it comes, not copied into the buffer first: the streams
        // hand over 64 KB at a time (nlp-it --format json over the first 200 KB of fortunes-it 428.4 M to
        // 409.6 M instructions).
        if (buffer_.empty() && bytes.size() >= kBlock) return put(bytes);
        buffer_.append(bytes);
        if (buffer_.size() >= kBlock) flush();
    }
    void flush() {
        put(buffer_);
        buffer_.clear();
    }
    void close() {
        flush();
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            throw EngineError(kExitFailure, "cannot write the output");
    }

  private:
    static constexpr std::size_t kBlock = 1 << 16;
    static void put(std::string_view bytes) {
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
            throw EngineError(kExitFailure, "cannot write the output");
    }
    std::string buffer_;
};

// A call's messages ("warning: ..." or a note, one per line) on standard error with nlp-it's prefix;
// `where` (e.g. "line 3") goes after the kind.
inline void printMessages(std::string_view messages, const std::string& where = "") {
    std::size_t start = 0;
    while (start < messages.size()) {
        std::size_t end = messages.find('\n', start);
        if (end == std::string_view::npos) end = messages.size();
        std::string_view m = messages.substr(start, end - start);
        std::string line = "nlp-it: ";
        constexpr std::string_view warning = "warning: ";
        if (m.substr(0, warning.size()) == warning) {
            line += warning;
            m.remove_prefix(warning.size());
        }
        if (!where.empty()) line += where + ": ";
        line += m;
        line += '\n';
        std::fputs(line.c_str(), stderr);
        start = end + 1;
    }
}

}  // namespace engine

#endif  // NLP_IT_ENGINE_COMMAND_STANDARD_OUTPUT_H
