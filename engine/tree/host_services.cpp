#include "host_services.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "pronounce/italian_rules.h"
#include "pronounce/pronouncer.h"
#include "pronounce/pronunciation_data.h"

namespace engine {

namespace {

uint64_t hashUnits(std::u16string_view word) {
    uint64_t h = 0xCBF29CE484222325u;
    for (char16_t u : word) h = (h ^ u) * 0x100000001B3u;
    return h ^ (h >> 29);
}

// Words are short: a loop beats a call.
bool sameUnits(const char16_t* kept, std::u16string_view word) {
    for (std::size_t i = 0; i < word.size(); ++i)
        if (kept[i] != word[i]) return false;
    return true;
}

}  // namespace

HostServices::HostServices(const Lexicon* lexicon, bool useRules) : HostServices(lexicon, nullptr) {
    if (useRules) {
        pronounce::Settings rulesAlone;
        rulesAlone.systemLexicon = false;
        ownPronouncer_ = std::make_unique<pronounce::Pronouncer>(rulesAlone);
        pronouncer_ = ownPronouncer_.get();
    }
}

HostServices::HostServices(const Lexicon* lexicon, pronounce::Pronouncer* pronouncer)
    : lexicon_(lexicon), pronouncer_(pronouncer), functionWords_(&pronounce::builtinFunctionWords()) {
    // Built here rather than inside the module's call back to us: memory running out is then reported on
    // the host's own stack.
    record_.context = this;
    record_.lookupPronunciation = &HostServices::lookupPronunciation;
    record_.reserved = nullptr;
    record_.registerLanguage = &HostServices::registerLanguage;
}

HostServices::~HostServices() = default;

void HostServices::clearCache() {
    if (pronouncer_) pronouncer_->forgetLookups();
    for (CacheEntry& e : cache_) e.used = 0;
    clock_ = 0;
    last_ = nullptr;
    foreignWords_.clear();
}

bool HostServices::compute(std::u16string_view word, std::string& out) {
    computedForeign_ = false;
    foldCase(word, folded_);  // once for both the pronouncer and the function words
    if (!lookUp(word, out)) return false;
    if (computedForeign_ && foreign_ == ForeignPolicy::kSpell && pronounce::spellLetters(word, out))
        return true;
    // Whatever the source, a function word leans on its neighbour in running text: no stress digit.
    if (!citation_) {
        if (functionWords_->contains(folded_))
            std::erase_if(out, [](char c) { return c >= '0' && c <= '9'; });
    }
    return true;
}

bool HostServices::lookUp(std::u16string_view word, std::string& out) {
    if (lexicon_) {
        if (const std::string* hit = lexicon_->find(word)) {
            out = *hit;
            if (listener_) listener_(word, "lexicon");
            return true;
        }
    }
    if (pronouncer_) {
        const pronounce::Source source = pronouncer_->transcribe(folded_, out);
        computedForeign_ = source != pronounce::Source::kNone && pronouncer_->lastWasForeign();
        if (listener_) listener_(word, pronounce::sourceName(source));
        return source != pronounce::Source::kNone;
    }
    if (listener_) listener_(word, "none");
    return false;
}

std::optional<std::string_view> HostServices::answer(bool found) const {
    if (!found) return std::nullopt;
    return std::string_view(answer_);
}

std::optional<std::string_view> HostServices::transcribe(std::u16string_view word) {
    // No lexicon holds an empty word and the rules make nothing of one; its view may have no data, which
    // the cache's memcmp and memcpy must not be given.
    if (word.empty()) return std::nullopt;
    const std::size_t lexiconSize = lexicon_ ? lexicon_->size() : 0;
    if (cache_.empty() || lexiconSize != cachedLexiconSize_) {
        cache_.assign(kCacheSets * kCacheWays, CacheEntry{});
        clock_ = 0;
        last_ = nullptr;
        cachedLexiconSize_ = lexiconSize;
    }
    if (++clock_ == 0) clearCache(), clock_ = 1;  // the clock wrapped: start afresh
    // A word too long for an entry is rare: it is answered without the cache.
    if (word.size() > kCachedWord) {
        last_ = nullptr;
        const bool found = compute(word, answer_);
        if (computedForeign_) noteForeign(word);
        return answer(found);
    }
    // The module asks for each word twice, its length and then its text: the entry of the last answer
    // serves the second question without a search.
    if (last_ != nullptr && last_->used != 0 && last_->length == word.size() &&
        sameUnits(last_->word, word)) {
        last_->used = clock_;
        if (last_->foreign) noteForeign(word);
        if (!last_->found) return std::nullopt;
        return std::string_view(last_->transcription, last_->transcriptionLength);
    }
    const uint64_t hash = hashUnits(word);
    CacheEntry* set = &cache_[(hash & (kCacheSets - 1)) * kCacheWays];
    const auto tag = static_cast<uint32_t>(hash >> 32);
    CacheEntry* victim = set;
    for (std::size_t way = 0; way < kCacheWays; ++way) {
        CacheEntry& e = set[way];
        if (e.used != 0 && e.hash == tag && e.length == word.size() && sameUnits(e.word, word)) {
            e.used = clock_;
            last_ = &e;
            if (e.foreign) noteForeign(word);
            if (!e.found) return std::nullopt;
            return std::string_view(e.transcription, e.transcriptionLength);
        }
        if (e.used < victim->used) victim = &e;
    }
    const bool found = compute(word, answer_);
    if (computedForeign_) noteForeign(word);
    // A transcription too long for an entry is given without keeping the word.
    if (found && answer_.size() >= kCachedTranscription) {
        last_ = nullptr;
        return answer_;
    }
    last_ = victim;
    victim->hash = tag;
    victim->used = clock_;
    victim->length = static_cast<uint8_t>(word.size());
    victim->found = found;
    victim->foreign = computedForeign_;
    std::memcpy(victim->word, word.data(), word.size() * sizeof(char16_t));
    if (found) std::memcpy(victim->transcription, answer_.c_str(), answer_.size() + 1);
    victim->transcriptionLength = found ? static_cast<uint8_t>(answer_.size()) : 0;
    return answer(found);
}

void HostServices::noteLookupFailure() noexcept {
    lookupFailed_ = true;
    lookupFailure_.clear();
    try {
        try {
            throw;
        } catch (const std::bad_alloc&) {
        } catch (const std::length_error&) {  // a size no allocation can meet
        } catch (const std::exception& e) {
            lookupFailure_ = e.what();
        } catch (...) {
            lookupFailure_ = "an unknown failure";
        }
    } catch (...) {
        lookupFailure_.clear();  // no memory even for the message
    }
}

// The module calls this twice per word: without a buffer for the length, then with one of at least
// length + 1 bytes for the text and its terminator. The last three arguments carry nothing for us.
int32_t HostServices::lookupPronunciation(void* context, uint16_t lexiconId, const char16_t* word,
                                          char* buffer, int32_t, int32_t, int32_t) {
    auto* self = static_cast<HostServices*>(context);
    if (!self || !word) return 0;
    // A lexicon we never handed out has no words.
    if (self->registeredId_ < 0 || lexiconId != static_cast<uint16_t>(self->registeredId_)) return 0;
    std::optional<std::string_view> t;
    try {
        t = self->transcribe(std::u16string_view(word));
    } catch (...) {
        self->noteLookupFailure();
        return 0;
    }
    if (!t || t->empty()) return 0;
    if (buffer) {
        std::memcpy(buffer, t->data(), t->size());
        buffer[t->size()] = 0;
    }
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
