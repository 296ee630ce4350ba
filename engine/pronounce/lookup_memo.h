// Answers kept by key, so that a key asked for again costs one hash look-up rather than a search. The
// pronouncer keeps the system lexicon's answers by Latin-1 word (LookupMemo): the words a text uses again,
// a word with and without its capitals, the bases that derived forms share. The host keeps its final
// answers by the word as the module spells it (WordMemo). One per pronouncer or host, that is per thread:
// no lock. Bounded: past kMaxWords keys or kMaxBytes of keys and texts it starts afresh.
//
// Open addressing over slots of a hash and an offset, each key stored with its answer in one buffer: a
// look-up touches the slot's line and then the entry's. The host's cache before it (sets of four entries
// of 124 bytes, 2 MB, the least recently used replaced) touched a line per way it looked at and lost 8,078
// of the 34,419 words of fortunes-it, asked again of the pronouncer. Over that corpus (nlp-it --format
// ipa, callgrind) the whole run went from 1,911.1 M to 1,888.0 M instructions and from 15.68 M to 14.32 M
// first-level data cache misses (with the host's path in one function, below).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace pronounce {

template <typename Unit>
class BasicLookupMemo {
  public:
    using Key = std::basic_string_view<Unit>;
    static constexpr std::size_t kMaxWords = std::size_t{1} << 16;
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 24;

    struct Answer {
        bool found = false;
        bool note = false;      // one more bit the caller keeps with the answer
        std::string_view text;  // valid until the next keep() or clear()
    };
    // Where an answer is kept: valid until the next keep() or clear(); 0 for none.
    using Entry = uint32_t;

    // A key's hash, for find() and then keep(): computed once for both.
    static uint32_t hash(Key key);
    // The same hash of a key ended by a 0 unit, and its length, in one pass.
    static uint32_t hashTerminated(const Unit* key, std::size_t& length);

    // The answer kept for `key`; false when there is none.
    bool find(Key key, uint32_t hash, Answer& answer) const;
    Entry findEntry(Key key, uint32_t hash) const;
    Answer answerAt(Entry entry) const;
    // Whether `key`, ended by a 0 unit, is the key of `entry`: its length then.
    bool holdsTerminated(Entry entry, const Unit* key, std::size_t& length) const;

    // Keeps an answer for a key not kept yet. Keys or texts longer than 65,535 units are not kept (0).
    Entry keep(Key key, uint32_t hash, bool found, std::string_view text, bool note = false);
    void clear();
    std::size_t size() const { return words_; }

  private:
    struct Slot {
        uint32_t hash = 0;
        Entry at = 0;  // 0: empty
    };
    // Before each key in bytes_, then the key's units, its text, and a byte to keep entries even.
    struct Header {
        uint16_t keyLength;
        uint16_t textLength;
        bool found;
        bool note;
        bool plain;  // the key has no 0 unit
        bool unused;
    };
    static constexpr std::size_t kFirst = 8;  // bytes_ starts with this many unused: no entry is at 0

    Header header(Entry entry) const;
    bool sameKey(Entry entry, Key key) const;
    void grow();

    std::vector<Slot> slots_;  // a power of two, at most three quarters used; none before the first keep()
    std::string bytes_;
    std::size_t words_ = 0;
};

// The look-ups, here to be inlined where they are asked.

template <typename Unit>
inline uint32_t BasicLookupMemo<Unit>::hash(Key key) {
    uint64_t h = 0xCBF29CE484222325u;
    for (Unit u : key) h = (h ^ static_cast<std::make_unsigned_t<Unit>>(u)) * 0x100000001B3u;
    return static_cast<uint32_t>(h ^ (h >> 32));
}

template <typename Unit>
inline uint32_t BasicLookupMemo<Unit>::hashTerminated(const Unit* key, std::size_t& length) {
    uint64_t h = 0xCBF29CE484222325u;
    std::size_t n = 0;
    for (; key[n] != 0; ++n) h = (h ^ static_cast<std::make_unsigned_t<Unit>>(key[n])) * 0x100000001B3u;
    length = n;
    return static_cast<uint32_t>(h ^ (h >> 32));
}

template <typename Unit>
inline typename BasicLookupMemo<Unit>::Header BasicLookupMemo<Unit>::header(Entry entry) const {
    Header h;
    std::memcpy(&h, bytes_.data() + entry, sizeof h);
    return h;
}

// Words are short: eight bytes at a time beat a call to memcmp.
template <typename Unit>
inline bool BasicLookupMemo<Unit>::sameKey(Entry entry, Key key) const {
    if (header(entry).keyLength != key.size()) return false;
    const char* kept = bytes_.data() + entry + sizeof(Header);
    const char* asked = reinterpret_cast<const char*>(key.data());
    std::size_t n = key.size() * sizeof(Unit);
    for (; n >= 8; n -= 8, kept += 8, asked += 8) {
        uint64_t a, b;
        std::memcpy(&a, kept, 8);
        std::memcpy(&b, asked, 8);
        if (a != b) return false;
    }
    if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, kept, 4);
        std::memcpy(&b, asked, 4);
        if (a != b) return false;
        n -= 4, kept += 4, asked += 4;
    }
    for (; n > 0; --n, ++kept, ++asked)
        if (*kept != *asked) return false;
    return true;
}

template <typename Unit>
inline typename BasicLookupMemo<Unit>::Entry BasicLookupMemo<Unit>::findEntry(Key key, uint32_t hash) const {
    if (words_ == 0) return 0;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t k = hash & mask; slots_[k].at != 0; k = (k + 1) & mask)
        if (slots_[k].hash == hash && sameKey(slots_[k].at, key)) return slots_[k].at;
    return 0;
}

template <typename Unit>
inline typename BasicLookupMemo<Unit>::Answer BasicLookupMemo<Unit>::answerAt(Entry entry) const {
    const Header h = header(entry);
    const char* text = bytes_.data() + entry + sizeof(Header) + h.keyLength * sizeof(Unit);
    return Answer{h.found, h.note, std::string_view(text, h.textLength)};
}

template <typename Unit>
inline bool BasicLookupMemo<Unit>::find(Key key, uint32_t hash, Answer& answer) const {
    const Entry entry = findEntry(key, hash);
    if (entry == 0) return false;
    answer = answerAt(entry);
    return true;
}

template <typename Unit>
inline bool BasicLookupMemo<Unit>::holdsTerminated(Entry entry, const Unit* key, std::size_t& length) const {
    const Header h = header(entry);
    if (!h.plain) return false;
    const char* kept = bytes_.data() + entry + sizeof(Header);
    // The kept key has no 0 unit: a shorter `key` differs at its end, and nothing past it is read.
    for (std::size_t i = 0; i < h.keyLength; ++i) {
        Unit u;
        std::memcpy(&u, kept + i * sizeof(Unit), sizeof u);
        if (u != key[i]) return false;
    }
    if (key[h.keyLength] != 0) return false;
    length = h.keyLength;
    return true;
}

extern template class BasicLookupMemo<char>;
extern template class BasicLookupMemo<char16_t>;
using LookupMemo = BasicLookupMemo<char>;
using WordMemo = BasicLookupMemo<char16_t>;

}  // namespace pronounce
