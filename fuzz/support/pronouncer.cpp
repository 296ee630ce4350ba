/*
 * Answers the module's registration and pronunciation calls through a HostInterface record whose
 * context leads back to the object. A lookup with a transcription takes two calls on the same
 * thread, first without a buffer for the length, then with one for the text, and thread-local
 * state ties the pair together. Calls that break the expected order or arguments abort.
 */
#include "pronouncer.h"

#include <cstring>

#include "check.h"

namespace fuzz {

namespace {

// The word whose length this thread asked for last; the text call must be for the same word.
thread_local std::u16string t_pendingWord;
thread_local bool t_pending = false;

}  // namespace

Pronouncer::Pronouncer() {
    record_.context = this;
    record_.lookupPronunciation = &Pronouncer::lookup;
    record_.registerLanguage = &Pronouncer::registerLanguage;
}

int32_t Pronouncer::registerLanguage(void* context, int32_t a, int32_t b) {
    auto* self = static_cast<Pronouncer*>(context);
    FUZZ_CHECK(a == 6 && b == 601, "registered with %d, %d", a, b);
    // Remembers the id actually given out, which lookups are checked against: 0x12345 must come
    // back as 0x2345.
    self->registered_ = self->registration_;
    return self->registration_;
}

// FNV-1a over the UTF-16 units, then the remainder, so different words can share an entry.
const Pronouncer::Entry* Pronouncer::find(const char16_t* word) const {
    if (entries_.empty()) return nullptr;
    uint32_t hash = 2166136261u;
    for (const char16_t* p = word; *p != 0; ++p) hash = (hash ^ *p) * 16777619u;
    return &entries_[hash % entries_.size()];
}

int32_t Pronouncer::lookup(void* context, uint16_t lexiconId, const char16_t* word, char* buffer, int32_t a,
                           int32_t b, int32_t c) {
    auto* self = static_cast<Pronouncer*>(context);
    self->lookups_.fetch_add(1, std::memory_order_relaxed);
    FUZZ_CHECK(a == 0 && b == 1 && c == 0, "lookup arguments %d, %d, %d", a, b, c);
    FUZZ_CHECK(lexiconId == static_cast<uint16_t>(self->registered_ & 0xFFFF), "lexicon %u", lexiconId);
    FUZZ_CHECK(word != nullptr && word[0] != 0, "lookup of an empty word");
    const Entry* entry = self->find(word);
    if (buffer == nullptr) {
        t_pendingWord = word;
        t_pending = true;
        if (entry == nullptr) return 0;
        return entry->text.empty() ? entry->result : static_cast<int32_t>(entry->text.size());
    }
    FUZZ_CHECK(t_pending && t_pendingWord == word, "text asked without its length first");
    // Each text call uses up its length call.
    t_pending = false;
    FUZZ_CHECK(entry != nullptr && !entry->text.empty(), "text asked for a word without one");
    // The buffer needs room for size() + 1 bytes.
    std::memcpy(buffer, entry->text.data(), entry->text.size());
    buffer[entry->text.size()] = 0;
    return static_cast<int32_t>(entry->text.size());
}

}  // namespace fuzz
