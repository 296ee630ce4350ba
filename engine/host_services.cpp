#include "host_services.h"

#include <cstring>

#if NLP_IT_HAVE_PRONOUNCE
#include "pronounce/italian_rules.h"
#endif

namespace engine {

namespace {

std::size_t hashUnits(std::u16string_view word) {
    uint64_t h = 0xCBF29CE484222325u;
    for (char16_t u : word) h = (h ^ u) * 0x100000001B3u;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

}  // namespace

HostServices::HostServices(const Lexicon* lexicon, bool useRules)
    : lexicon_(lexicon), useRules_(useRules && rulesAvailable()) {
    record_.context = this;
    record_.lookupPronunciation = &HostServices::lookupPronunciation;
    record_.reserved = nullptr;
    record_.registerLanguage = &HostServices::registerLanguage;
}

bool HostServices::rulesAvailable() {
#if NLP_IT_HAVE_PRONOUNCE
    return true;
#else
    return false;
#endif
}

void HostServices::clearCache() {
    for (CacheEntry& e : cache_) e.used = false;
}

bool HostServices::compute(std::u16string_view word, std::string& out) {
    if (lexicon_) {
        if (const std::string* hit = lexicon_->find(word)) {
            out = *hit;
            return true;
        }
    }
#if NLP_IT_HAVE_PRONOUNCE
    if (useRules_) {
        foldCase(word, folded_);
        if (pronounce::transcribeItalian(folded_, out) && !out.empty()) return true;
    }
#endif
    return false;
}

const std::string* HostServices::transcribe(std::u16string_view word) {
    const std::size_t lexiconSize = lexicon_ ? lexicon_->size() : 0;
    if (cache_.empty() || lexiconSize != cachedLexiconSize_) {
        cache_.assign(2 * kCacheSets, CacheEntry{});
        newer_.assign(kCacheSets, 0);
        cachedLexiconSize_ = lexiconSize;
    }
    // A long word is rare and would keep its memory in the cache.
    if (word.size() > kCachedLength) return compute(word, uncached_) ? &uncached_ : nullptr;
    const std::size_t set = hashUnits(word) & (kCacheSets - 1);
    for (uint8_t way = 0; way < 2; ++way) {
        CacheEntry& e = cache_[2 * set + way];
        if (e.used && e.word == word) {
            newer_[set] = way;
            return e.found ? &e.transcription : nullptr;
        }
    }
    const uint8_t way = newer_[set] ^ 1;
    CacheEntry& e = cache_[2 * set + way];
    newer_[set] = way;
    e.used = true;
    e.word.assign(word);
    e.found = compute(word, e.transcription);
    return e.found ? &e.transcription : nullptr;
}

// The module calls this twice per word: without a buffer for the length, then with one of at least
// length + 1 bytes for the text and its terminator. The last three arguments carry nothing for us.
int32_t HostServices::lookupPronunciation(void* context, uint16_t lexiconId, const char16_t* word,
                                          char* buffer, int32_t, int32_t, int32_t) {
    auto* self = static_cast<HostServices*>(context);
    if (!self || !word) return 0;
    // A lexicon we never handed out has no words.
    if (self->registeredId_ < 0 || lexiconId != static_cast<uint16_t>(self->registeredId_)) return 0;
    const std::string* t = self->transcribe(std::u16string_view(word));
    if (!t || t->empty()) return 0;
    if (buffer) std::memcpy(buffer, t->c_str(), t->size() + 1);
    return static_cast<int32_t>(t->size());
}

// Each registration gets a lexicon id of its own; the two integers (language family and variant
// codes) are accepted whatever they are.
int32_t HostServices::registerLanguage(void* context, int32_t, int32_t) {
    auto* self = static_cast<HostServices*>(context);
    if (!self) return -1;
    self->registeredId_ = self->nextId_++;
    return self->registeredId_;
}

}  // namespace engine
