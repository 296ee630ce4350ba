// nlp-it's input read a block at a time: the TEXT arguments, the file of -f, or standard input.
#ifndef NLP_IT_ENGINE_COMMAND_INPUT_READER_H
#define NLP_IT_ENGINE_COMMAND_INPUT_READER_H

#include <cstddef>
#include <string>

struct UConverter;  // ICU's

namespace engine {

struct Options;

class InputReader {
  public:
    // Throws EngineError(kExitInput) for a file that cannot be opened, a directory or a device.
    explicit InputReader(const Options& options);
    ~InputReader();
    InputReader(const InputReader&) = delete;
    InputReader& operator=(const InputReader&) = delete;

    // The next block (at most `limit` bytes read) appended to `out` in UTF-8; false at the end. Input in
    // latin1 or cp1252 is converted (ICU); a byte the converter cannot map is an input error.
    bool read(std::string& out, std::size_t limit = 1 << 16);
    // "the arguments", "standard input" or the file name, for messages.
    const std::string& name() const { return name_; }

  private:
    void convert(std::string& out, std::size_t from);

    std::string arguments_;
    UConverter* converter_ = nullptr;  // null for UTF-8, which the front end reads itself
    std::string encodingName_;
    std::size_t offset_ = 0;  // bytes read so far, for messages
    std::string raw_;
    bool argumentsGiven_ = false;
    int fd_ = -1;
    bool ownsFd_ = false;
    std::string name_;
};

}  // namespace engine

#endif  // NLP_IT_ENGINE_COMMAND_INPUT_READER_H
