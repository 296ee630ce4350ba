// The host's own record for the module: language registration and the pronunciation lookup.
#ifndef NLP_IT_ENGINE_HOST_SERVICES_H
#define NLP_IT_ENGINE_HOST_SERVICES_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foreign_policy.h"
#include "nlp_it.h"
#include "pronounce/lexicon.h"
#include "pronounce/lookup_memo.h"

namespace pronounce {
class Pronouncer;
struct FunctionWords;
}  // namespace pronounce

namespace engine {

class HostServices {
  public:
    // The lexicon, then the built-in rules alone (when `useRules`).
    HostServices(const Lexicon* lexicon, bool useRules);
    // The lexicon, then the pronouncer's sources (corrections, system lexicon, rules); null: the lexicon
    // alone.
    HostServices(const Lexicon* lexicon, pronounce::Pronouncer* pronouncer);
    ~HostServices();
    HostServices(const HostServices&) = delete;
    HostServices& operator=(const HostServices&) = delete;

    // The record handed to LangCreate; it lives as long as this object.
    HostInterface* record() { return &record_; }

    // The lexicon entry, else the built-in rules (when built and enabled), else nothing. The text stays
    // valid until the next call.
    std::optional<std::string_view> transcribe(std::u16string_view word);
    // The module's lookup: the length of the transcription, written with its terminator into `buffer`
    // unless null (the caller gives at least length + 1 bytes); 0 for none. A failure is kept for
    // takeLookupFailure, since no exception may cross the module's frames.
    int32_t answerModule(const char16_t* word, char* buffer) noexcept;

    // Called with each word the first time it is looked up and the source that answered it: "lexicon" or a
    // pronounce::sourceName ("corrections", "system lexicon", "the lexicon's base and the rules", "rules",
    // "none").
    void onLookup(std::function<void(std::u16string_view word, const char* source)> listener) {
        listener_ = std::move(listener);
    }

    // Citation forms: every word keeps the stress its source gives it. Off (the default), the function words
    // (pronounce/function_words.txt) are handed over without a stress mark, as connected speech says them.
    void setCitationForms(bool citation) {
        citation_ = citation;
        clearCache();
    }

    // Words spelled as no Italian word is and in no lexicon, which the loanword rules answer: read so
    // (kRead), spelled letter by letter (kSpell), or read and listed for their sentence to be left out
    // (kRemove). Each is listed, in the order asked, for takeForeignWords.
    void setForeignPolicy(ForeignPolicy policy) {
        foreign_ = policy;
        clearCache();
    }
    // The foreign words looked up since the last call, each run of one word once.
    std::vector<std::u16string> takeForeignWords() {
        std::vector<std::u16string> words;
        words.swap(foreignWords_);
        return words;
    }

    // Forgets the transcriptions kept from earlier words.
    void clearCache();

    // The id handed out by the last registration; -1 before any.
    int32_t lexiconId() const { return registeredId_; }

    // Whether a lookup failed since the last call, and why ("" for out of memory): the module got "no
    // transcription" then, since no exception may cross its frames.
    bool takeLookupFailure(std::string& why) {
        const bool failed = lookupFailed_;
        lookupFailed_ = false;
        why.swap(lookupFailure_);
        lookupFailure_.clear();
        return failed;
    }

  private:
    // In a catch block: keeps what the exception says; only memory that cannot be had is "out of memory".
    void noteLookupFailure() noexcept;

    bool compute(std::u16string_view word, std::string& out);
    // With `folded_` holding `word` case-folded, as compute() leaves it.
    bool lookUp(std::u16string_view word, std::string& out);
    // A lexicon that grew makes the kept answers stale: they are forgotten then.
    void checkLexicon();
    // For a word not kept: whether it has a transcription (`text`, valid until the next call), kept with
    // the word.
    bool computeAndKeep(std::u16string_view word, uint32_t hash, std::string_view& text);

    static int32_t lookupPronunciation(void* context, uint16_t lexiconId, const char16_t* word, char* buffer,
                                       int32_t a, int32_t b, int32_t c);
    static int32_t registerLanguage(void* context, int32_t a, int32_t b);

    const Lexicon* lexicon_;
    std::unique_ptr<pronounce::Pronouncer> ownPronouncer_;
    pronounce::Pronouncer* pronouncer_ = nullptr;
    const pronounce::FunctionWords* functionWords_;
    std::function<void(std::u16string_view, const char*)> listener_;
    HostInterface record_{};
    int32_t nextId_ = 1;
    int32_t registeredId_ = -1;
    bool lookupFailed_ = false;
    std::string lookupFailure_;
    bool citation_ = false;
    ForeignPolicy foreign_ = ForeignPolicy::kRead;
    bool computedForeign_ = false;  // of the last compute()
    std::vector<std::u16string> foreignWords_;
    void noteForeign(std::u16string_view word) {
        // Bounded for a host that never takes them.
        if (foreignWords_.size() < 1024 && (foreignWords_.empty() || foreignWords_.back() != word))
            foreignWords_.emplace_back(word);
    }
    // Every word's answer as it was handed out, by the word as the module spells it: text repeats its words,
    // and the module asks for each word twice (its length, then its text).
    pronounce::WordMemo answers_;
    // The entry of the last answer and the word it was asked for: the second question of the pair is
    // answered from them without a hash or a search.
    pronounce::WordMemo::Entry last_ = 0;
    const char16_t* lastWord_ = nullptr;
    std::size_t cachedLexiconSize_ = 0;  // a lexicon that grew makes the kept answers stale
    std::u16string folded_;
    std::string answer_;  // the transcription handed out last
};

}  // namespace engine

#endif  // NLP_IT_ENGINE_HOST_SERVICES_H
