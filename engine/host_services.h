// The host's own record for the module: language registration and the pronunciation lookup.
#ifndef NLP_IT_ENGINE_HOST_SERVICES_H
#define NLP_IT_ENGINE_HOST_SERVICES_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lexicon.h"
#include "nlp_it.h"

namespace engine {

class HostServices {
  public:
    HostServices(const Lexicon* lexicon, bool useRules);
    HostServices(const HostServices&) = delete;
    HostServices& operator=(const HostServices&) = delete;

    // The record handed to LangCreate; it lives as long as this object.
    HostInterface* record() { return &record_; }

    // The lexicon entry, else the built-in rules (when built and enabled), else nothing.
    std::optional<std::string> transcribe(std::u16string_view word);

    static bool rulesAvailable();

    // The id handed out by the last registration; -1 before any.
    int32_t lexiconId() const { return registeredId_; }

  private:
    static int32_t lookupPronunciation(void* context, uint16_t lexiconId, const char16_t* word, char* buffer,
                                       int32_t a, int32_t b, int32_t c);
    static int32_t registerLanguage(void* context, int32_t a, int32_t b);

    const Lexicon* lexicon_;
    bool useRules_;
    HostInterface record_{};
    int32_t nextId_ = 1;
    int32_t registeredId_ = -1;
    // The module asks for the length and then for the text: the second call reuses the first's answer.
    std::u16string lastWord_;
    std::optional<std::string> lastResult_;
    bool haveLast_ = false;
};

}  // namespace engine

#endif  // NLP_IT_ENGINE_HOST_SERVICES_H
