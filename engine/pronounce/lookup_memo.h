// Answers kept by word, so that a word asked for again costs one hash look-up rather than a search: the
// words a text uses again past the host's cache, a word with and without its capitals, the bases that
// derived forms share. One per pronouncer, that is per thread: no lock. Bounded: past kMaxWords it starts
// afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pronounce {

class LookupMemo {
  public:
    static constexpr std::size_t kMaxWords = std::size_t{1} << 16;

    struct Answer {
        bool found = false;
        std::string_view text;  // valid until the next keep() or clear()
    };
    // A key's hash, for find() and then keep(): computed once for both.
    static uint32_t hash(std::string_view key);
    // The answer kept for `key`; false when there is none.
    bool find(std::string_view key, uint32_t hash, Answer& answer) const;
    // Keeps an answer for a key not kept yet. Keys or texts longer than 64 KB are not kept.
    void keep(std::string_view key, uint32_t hash, bool found, std::string_view text);
    void clear();
    std::size_t size() const { return words_; }

  private:
    struct Slot {
        uint32_t hash = 0;
        uint32_t at = 0;  // the key, then the text, in bytes_
        uint16_t keyLength = 0;
        uint16_t textLength = 0;
        bool used = false;
        bool found = false;
    };
    void grow();

    std::vector<Slot> slots_;  // a power of two, at most half used; none before the first keep()
    std::string bytes_;
    std::size_t words_ = 0;
};

}  // namespace pronounce
