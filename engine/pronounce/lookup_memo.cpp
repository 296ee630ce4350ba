#include "lookup_memo.h"

#include <cstring>

namespace pronounce {

uint32_t LookupMemo::hash(std::string_view key) {
    uint64_t h = 0xCBF29CE484222325u;
    for (unsigned char c : key) h = (h ^ c) * 0x100000001B3u;
    return static_cast<uint32_t>(h ^ (h >> 32));
}

bool LookupMemo::find(std::string_view key, uint32_t hash, Answer& answer) const {
    if (words_ == 0) return false;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t k = hash & mask; slots_[k].used; k = (k + 1) & mask) {
        const Slot& s = slots_[k];
        if (s.hash != hash || s.keyLength != key.size() ||
            std::memcmp(bytes_.data() + s.at, key.data(), key.size()) != 0)
            continue;
        answer.found = s.found;
        answer.text = std::string_view(bytes_).substr(s.at + s.keyLength, s.textLength);
        return true;
    }
    return false;
}

void LookupMemo::keep(std::string_view key, uint32_t hash, bool found, std::string_view text) {
    if (key.size() > UINT16_MAX || text.size() > UINT16_MAX) return;
    if (words_ >= kMaxWords || bytes_.size() > UINT32_MAX - key.size() - text.size()) clear();
    if (2 * (words_ + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t k = hash & mask;
    while (slots_[k].used) k = (k + 1) & mask;
    // The bytes first: a failed allocation leaves no slot naming bytes that are not there.
    const std::size_t at = bytes_.size();
    bytes_.append(key);
    bytes_.append(text);
    Slot& s = slots_[k];
    s.hash = hash;
    s.at = static_cast<uint32_t>(at);
    s.keyLength = static_cast<uint16_t>(key.size());
    s.textLength = static_cast<uint16_t>(text.size());
    s.found = found;
    s.used = true;
    ++words_;
}

void LookupMemo::clear() {
    if (words_ == 0) return;
    for (Slot& s : slots_) s.used = false;
    bytes_.clear();
    words_ = 0;
}

// Doubles the slots (1024 at first: a short text makes no large table).
void LookupMemo::grow() {
    if (slots_.empty()) bytes_.reserve(64 * 1024);  // not touched before it is written
    std::vector<Slot> old(slots_.empty() ? 1024 : 2 * slots_.size());
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (!s.used) continue;
        std::size_t k = s.hash & mask;
        while (slots_[k].used) k = (k + 1) & mask;
        slots_[k] = s;
    }
}

}  // namespace pronounce
