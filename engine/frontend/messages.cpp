#include "messages.h"

#include <cstdlib>
#include <new>
#include <string_view>

namespace frontend {

MessageBuffer::MessageBuffer() : stream_(open_memstream(&data_, &size_)) {
    if (!stream_) throw std::bad_alloc();
}

// Closing comes first because the stream still uses the block until then.
MessageBuffer::~MessageBuffer() {
    if (stream_) std::fclose(stream_);
    std::free(data_);
}

std::string MessageBuffer::take() {
    std::fflush(stream_);
    // Most calls say nothing: the stream is still at its start (--lines --format ipa over the first 200 KB
    // of fortunes-it, two takes a call: 345.6 M instructions to 343.0 M).
    if (size_ == 0) return {};
    const std::string all(data_ ? data_ : "", size_);
    // Back to the start: a worker's buffer serves call after call.
    std::rewind(stream_);
    std::fflush(stream_);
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

}  // namespace frontend
