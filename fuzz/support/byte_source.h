// Reads typed values off a fuzz input. Past the end every read gives 0, so a short input still builds a
// complete (small) case instead of being thrown away.
#ifndef NLP_IT_FUZZ_BYTE_SOURCE_H
#define NLP_IT_FUZZ_BYTE_SOURCE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class ByteSource {
  public:
    ByteSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }
    size_t remaining() const { return at_ < size_ ? size_ - at_ : 0; }

    uint8_t u8() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t u16() {
        uint16_t low = u8();
        return static_cast<uint16_t>(low | (u8() << 8));
    }
    bool flag() { return (u8() & 1) != 0; }
    // 0 .. n-1; n must be above 0.
    unsigned below(unsigned n) { return n <= 256 ? u8() % n : u16() % n; }

    // Up to `n` raw bytes, as they stand.
    std::string bytes(size_t n) {
        std::string out;
        while (n-- > 0 && !empty()) out += static_cast<char>(u8());
        return out;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace fuzz

#endif  // NLP_IT_FUZZ_BYTE_SOURCE_H
