#include "host_services.h"

#include <cstring>

#if NLP_IT_HAVE_PRONOUNCE
#include "pronounce/italian_rules.h"
#endif

namespace engine {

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

std::optional<std::string> HostServices::transcribe(std::u16string_view word) {
    if (haveLast_ && word == lastWord_) return lastResult_;
    std::optional<std::string> result;
    if (lexicon_) {
        if (const std::string* hit = lexicon_->find(word)) result = *hit;
    }
#if NLP_IT_HAVE_PRONOUNCE
    if (!result && useRules_) {
        std::string out;
        if (pronounce::transcribeItalian(foldCase(word), out) && !out.empty()) result = std::move(out);
    }
#endif
    lastWord_.assign(word);
    lastResult_ = result;
    haveLast_ = true;
    return result;
}

// The module calls this twice per word: without a buffer for the length, then with one of at least
// length + 1 bytes for the text and its terminator. The last three arguments carry nothing for us.
int32_t HostServices::lookupPronunciation(void* context, uint16_t lexiconId, const char16_t* word,
                                          char* buffer, int32_t, int32_t, int32_t) {
    auto* self = static_cast<HostServices*>(context);
    if (!self || !word) return 0;
    // A lexicon we never handed out has no words.
    if (self->registeredId_ < 0 || lexiconId != static_cast<uint16_t>(self->registeredId_)) return 0;
    std::optional<std::string> t = self->transcribe(std::u16string_view(word));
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
