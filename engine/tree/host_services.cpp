#include "host_services.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "pronounce/italian_rules.h"
#include "pronounce/pronouncer.h"
#include "pronounce/pronunciation_data.h"

namespace engine {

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
    answers_.clear();
    last_ = 0;
    lastWord_ = nullptr;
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

void HostServices::checkLexicon() {
    const std::size_t lexiconSize = lexicon_ ? lexicon_->size() : 0;
    if (lexiconSize == cachedLexiconSize_) return;
    answers_.clear();
    last_ = 0;
    lastWord_ = nullptr;
    cachedLexiconSize_ = lexiconSize;
}

bool HostServices::computeAndKeep(std::u16string_view word, uint32_t hash, std::string_view& text) {
    const bool found = compute(word, answer_);
    if (computedForeign_) noteForeign(word);
    if (!found) answer_.clear();
    last_ = answers_.keep(word, hash, found, answer_, computedForeign_);
    text = answer_;
    return found;
}

std::optional<std::string_view> HostServices::transcribe(std::u16string_view word) {
    // No lexicon holds an empty word and the rules make nothing of one.
    lastWord_ = nullptr;
    last_ = 0;
    if (word.empty()) return std::nullopt;
    checkLexicon();
    const uint32_t hash = pronounce::WordMemo::hash(word);
    std::string_view text;
    if (const pronounce::WordMemo::Entry entry = answers_.findEntry(word, hash)) {
        const pronounce::WordMemo::Answer kept = answers_.answerAt(entry);
        if (kept.note) noteForeign(word);
        if (!kept.found) return std::nullopt;
        return kept.text;
    }
    if (!computeAndKeep(word, hash, text)) return std::nullopt;
    return text;
}

// The module's path, in one function: as four calls (the word, the search, the kept answer, the copy) it ran
// 13.9 M instructions more over the whole fortunes-it corpus (1,901.8 M against 1,887.9 M).
int32_t HostServices::answerModule(const char16_t* word, char* buffer) noexcept {
    if (!word) return 0;
    checkLexicon();
    std::size_t length = 0;
    pronounce::WordMemo::Entry entry = 0;
    std::string_view text;
    // The module asks for each word twice, its length and then its text: the second question is answered
    // from the entry of the first, without a hash or a search.
    if (word == lastWord_ && last_ != 0 && answers_.holdsTerminated(last_, word, length)) {
        entry = last_;
    } else {
        const uint32_t hash = pronounce::WordMemo::hashTerminated(word, length);
        lastWord_ = nullptr;
        last_ = 0;
        if (length == 0) return 0;
        entry = answers_.findEntry(std::u16string_view(word, length), hash);
        if (entry == 0) {
            try {
                if (!computeAndKeep(std::u16string_view(word, length), hash, text)) return 0;
            } catch (...) {
                noteLookupFailure();
                return 0;
            }
        }
        lastWord_ = word;
        if (entry != 0) last_ = entry;
    }
    if (entry != 0) {
        const pronounce::WordMemo::Answer kept = answers_.answerAt(entry);
        if (kept.note) {
            try {
                noteForeign(std::u16string_view(word, length));
            } catch (...) {
                noteLookupFailure();
                return 0;
            }
        }
        if (!kept.found) return 0;
        text = kept.text;
    }
    if (text.empty()) return 0;
    if (buffer) {
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = 0;
    }
    return static_cast<int32_t>(text.size());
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
    return self->answerModule(word, buffer);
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
