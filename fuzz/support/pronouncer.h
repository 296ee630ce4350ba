// The host record for fuzzing and stress runs: registration and a pronunciation lookup that keep to the
// host's side of the protocol (the same word always gets the same answer; a call with a buffer writes
// exactly the length that the call without one reported, and the terminator) and check the module's
// side of it (arguments 0, 1, 0, the registered lexicon, the length asked before the text).
#ifndef NLP_IT_FUZZ_PRONOUNCER_H
#define NLP_IT_FUZZ_PRONOUNCER_H

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "nlp_it.h"

namespace fuzz {

class Pronouncer {
  public:
    // Above 16 bits on purpose: only the low 16 bits may reach the lookup.
    static constexpr int32_t kDefaultId = 0x12345;

    Pronouncer();
    Pronouncer(const Pronouncer&) = delete;
    Pronouncer& operator=(const Pronouncer&) = delete;

    HostInterface* host() { return &record_; }

    // What registration answers; a negative value refuses the processor.
    void setRegistration(int32_t id) { registration_ = id; }

    // Entries are picked by a hash of the word. An entry with an empty text answers with `result`
    // (0 or negative: no transcription). Not to be changed while a lookup may run.
    void clear() { entries_.clear(); }
    void add(std::string transcription, int32_t result = 0) {
        entries_.push_back({std::move(transcription), result});
    }
    size_t size() const { return entries_.size(); }

    long lookups() const { return lookups_.load(std::memory_order_relaxed); }

    // The transcription the lookup gives for the word, or nullptr when it gives none.
    const std::string* transcriptionFor(const char16_t* word) const {
        const Entry* entry = word != nullptr && word[0] != 0 ? find(word) : nullptr;
        return entry != nullptr && !entry->text.empty() ? &entry->text : nullptr;
    }

  private:
    struct Entry {
        std::string text;
        int32_t result;
    };

    static int32_t lookup(void* context, uint16_t lexiconId, const char16_t* word, char* buffer, int32_t a,
                          int32_t b, int32_t c);
    static int32_t registerLanguage(void* context, int32_t a, int32_t b);
    const Entry* find(const char16_t* word) const;

    HostInterface record_{};
    int32_t registration_ = kDefaultId;
    int32_t registered_ = -1;
    std::vector<Entry> entries_;
    std::atomic<long> lookups_{0};
};

}  // namespace fuzz

#endif  // NLP_IT_FUZZ_PRONOUNCER_H
