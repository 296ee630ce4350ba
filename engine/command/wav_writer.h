// A 16-bit mono WAV file written as the samples come. A file gets its sizes filled in at the end; standard
// output, which may be a pipe, is held until the end so that its header is right too.
#ifndef NLP_IT_ENGINE_COMMAND_WAV_WRITER_H
#define NLP_IT_ENGINE_COMMAND_WAV_WRITER_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

class WavWriter {
  public:
    // "-" is standard output. Throws EngineError(kExitFailure) for a file that cannot be made.
    explicit WavWriter(const std::string& path);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    void begin(int rate);
    void write(const int16_t* samples, std::size_t count);
    // Writes the sizes; throws EngineError(kExitFailure) when any write failed.
    void finish();

  private:
    void put(const void* bytes, std::size_t size);
    std::string header(std::uint32_t dataBytes) const;

    std::string path_;
    std::FILE* file_ = nullptr;
    bool seekable_ = false;
    bool failed_ = false;
    int rate_ = 16000;
    std::uint64_t dataBytes_ = 0;
    std::vector<char> held_;  // standard output's bytes until the end
};

}  // namespace engine

#endif  // NLP_IT_ENGINE_COMMAND_WAV_WRITER_H
