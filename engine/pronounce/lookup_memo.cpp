/*
 * Stores the answers that the header's inline look-ups read: keep() appends a header, key and text
 * to one byte buffer and points a linearly probed slot at their offset. Passing a bound empties
 * both through clear(), and grow() rehashes the slots. Callers look a key up first, since keep()
 * does not check for a duplicate.
 */
#include "lookup_memo.h"

#include <algorithm>

namespace pronounce {

template <typename Unit>
typename BasicLookupMemo<Unit>::Entry BasicLookupMemo<Unit>::keep(Key key, uint32_t hash, bool found,
                                                                  std::string_view text, bool note) {
    if (key.size() > UINT16_MAX || text.size() > UINT16_MAX) return 0;
    // Rounded up to even: a 5-byte key with a 4-byte text takes 8 + 5 + 4 = 17, so 18.
    const std::size_t size = (sizeof(Header) + key.size() * sizeof(Unit) + text.size() + 1) & ~std::size_t{1};
    if (words_ >= kMaxWords || bytes_.size() + size > kMaxBytes) clear();
    // With 1024 slots the 769th key doubles them (3076 > 3072); the empty slots left over end
    // every probe.
    if (4 * (words_ + 1) > 3 * slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t k = hash & mask;
    while (slots_[k].at != 0) k = (k + 1) & mask;
    // The bytes first: a failed allocation leaves no slot naming bytes that are not there.
    const auto at = static_cast<Entry>(bytes_.size());
    bytes_.resize(at + size);
    char* entry = bytes_.data() + at;
    const bool plain = key.find(Unit{0}) == Key::npos;
    const Header h{
        static_cast<uint16_t>(key.size()), static_cast<uint16_t>(text.size()), found, note, plain, false};
    std::memcpy(entry, &h, sizeof h);
    if (!key.empty()) std::memcpy(entry + sizeof h, key.data(), key.size() * sizeof(Unit));
    if (!text.empty()) std::memcpy(entry + sizeof h + key.size() * sizeof(Unit), text.data(), text.size());
    slots_[k] = Slot{hash, at};
    ++words_;
    return at;
}

template <typename Unit>
void BasicLookupMemo<Unit>::clear() {
    if (words_ == 0) return;
    std::fill(slots_.begin(), slots_.end(), Slot{});
    // The leading bytes stay, so offset 0 still means an empty slot.
    bytes_.resize(kFirst);
    words_ = 0;
}

// Doubles the slots (1024 at first: a short text makes no large table).
template <typename Unit>
void BasicLookupMemo<Unit>::grow() {
    if (slots_.empty()) {
        bytes_.reserve(64 * 1024);  // not touched before it is written
        bytes_.assign(kFirst, 0);
    }
    std::vector<Slot> old(slots_.empty() ? 1024 : 2 * slots_.size());
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    // The stored hash places each slot again without reading its key.
    for (const Slot& s : old) {
        if (s.at == 0) continue;
        std::size_t k = s.hash & mask;
        while (slots_[k].at != 0) k = (k + 1) & mask;
        slots_[k] = s;
    }
}

template class BasicLookupMemo<char>;
template class BasicLookupMemo<char16_t>;

}  // namespace pronounce
