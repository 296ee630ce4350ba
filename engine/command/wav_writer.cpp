/*
 * Writes 16-bit mono samples as a WAV whose sizes are known only at the end. The calls go begin,
 * write as often as needed, then finish. A file first gets a header with a data size of zero,
 * which finish overwrites; for standard output the samples wait in held_ and the header goes out
 * ahead of them. A failed write sets failed_, which finish turns into an error.
 */
#include "wav_writer.h"

#include <cerrno>
#include <cstring>

#include "errors.h"

namespace engine {

namespace {

// Least significant byte first: 16000 (0x3E80) in 4 bytes gives 80 3E 00 00.
void little(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A WAV file holds at most 4 GiB of data.
constexpr std::uint64_t kMaxData = 0xFFFFFFFFull - 36;

}  // namespace

WavWriter::WavWriter(const std::string& path) : path_(path) {
    if (path == "-") {
        file_ = stdout;
        return;
    }
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        throw EngineError(kExitFailure, "cannot write the wave file " + path + ": " + std::strerror(errno));
    seekable_ = true;
}

// Closes a file that finish() did not get to, for instance after an exception.
WavWriter::~WavWriter() {
    if (file_ && file_ != stdout) std::fclose(file_);
}

std::string WavWriter::header(std::uint32_t dataBytes) const {
    std::string h = "RIFF";
    little(h, 36 + dataBytes, 4);
    h += "WAVEfmt ";
    little(h, 16, 4);
    little(h, 1, 2);  // PCM
    little(h, 1, 2);  // mono
    little(h, static_cast<std::uint32_t>(rate_), 4);
    // Bytes per second at two bytes a sample: 32000 for a rate of 16000.
    little(h, static_cast<std::uint32_t>(rate_) * 2, 4);
    little(h, 2, 2);
    little(h, 16, 2);
    h += "data";
    little(h, dataBytes, 4);
    return h;
}

void WavWriter::put(const void* bytes, std::size_t size) {
    if (!seekable_) {
        const char* b = static_cast<const char*>(bytes);
        held_.insert(held_.end(), b, b + size);
        return;
    }
    if (std::fwrite(bytes, 1, size, file_) != size) failed_ = true;
}

void WavWriter::begin(int rate) {
    rate_ = rate > 0 ? rate : 16000;
    if (seekable_) {
        const std::string h = header(0);
        put(h.data(), h.size());
    }
}

void WavWriter::write(const int16_t* samples, std::size_t count) {
    if (!samples || count == 0) return;
    // kMaxData leaves room for the 36 that header() adds, so the RIFF size still fits in 32 bits.
    if (dataBytes_ + count * 2 > kMaxData)
        throw EngineError(kExitFailure, "the wave is longer than a WAV file holds");
    dataBytes_ += count * 2;
    // WAV is little-endian, as the machines this builds on are.
    put(samples, count * 2);
}

void WavWriter::finish() {
    const std::string h = header(static_cast<std::uint32_t>(dataBytes_));
    if (seekable_) {
        // The header is 44 bytes whatever the sizes, so it replaces the one from begin() exactly
        // and touches no samples.
        if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h.data(), 1, h.size(), file_) != h.size())
            failed_ = true;
        if (std::fclose(file_) != 0) failed_ = true;
        file_ = nullptr;
    } else {
        if (std::fwrite(h.data(), 1, h.size(), stdout) != h.size() ||
            (!held_.empty() && std::fwrite(held_.data(), 1, held_.size(), stdout) != held_.size()) ||
            std::fflush(stdout) != 0)
            failed_ = true;
    }
    if (failed_)
        throw EngineError(kExitFailure, "cannot write the wave to " +
                                            (path_ == "-" ? std::string("standard output") : path_));
}

}  // namespace engine
