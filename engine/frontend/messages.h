// Messages gathered in memory: the engine's parts report on a stream, and a library must not print.
#ifndef NLP_IT_FRONTEND_MESSAGES_H
#define NLP_IT_FRONTEND_MESSAGES_H

#include <cstdio>
#include <string>

namespace frontend {

class MessageBuffer {
  public:
    MessageBuffer();
    ~MessageBuffer();
    MessageBuffer(const MessageBuffer&) = delete;
    MessageBuffer& operator=(const MessageBuffer&) = delete;
    std::FILE* stream() { return stream_; }
    // The messages since the last take, one per line, without nlp-it's prefix.
    std::string take();

  private:
    std::FILE* stream_ = nullptr;
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace frontend

#endif  // NLP_IT_FRONTEND_MESSAGES_H
