// The text normalizer: finds the spans of written text that are not plain words (times, money, units,
// abbreviations, Roman numerals, acronyms, addresses ...) and gives each its Italian reading, which the tree
// builder puts in a sub item's "alias" so the module's token-to-word stage makes the words.
#ifndef NLP_IT_ENGINE_NORMALIZE_NORMALIZER_H
#define NLP_IT_ENGINE_NORMALIZE_NORMALIZER_H

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "known_word.h"
#include "report.h"
#include "speaker.h"
#include "tables.h"
#include "tokens.h"
#include "utils_host.h"

namespace engine::normalize {

// How far the classes look from the token they are asked at, in tokens: an address reads up to 64 pieces,
// a name before a Roman numeral stands two tokens back.
constexpr std::size_t kLookahead = 72;
constexpr std::size_t kLookbehind = 2;

// Plain settings, so that any front end can pass them through.
struct NormalizerConfig {
    bool enabled = true;
};

struct Reading {
    std::size_t count = 0;  // tokens covered from the one asked at
    const char* cls = "";   // the class: "time", "money", ...
    std::string words;      // UTF-8
};

class Normalizer {
  public:
    // With -v, `reporter` gets each span with its class and reading, and each span left unread.
    // `known` tells which capital words the lexicons read as words ("TOTALE"); empty: they are spelled.
    Normalizer(HConverter* converter, const Reporter& reporter, KnownWord known = {});

    // The reading of the span that starts at t[i], or nullopt: the token is read as before. The test every
    // token gets is inline, apart from the readers' set-up (1.0 M of 329 M instructions of the pipeline on
    // the first 200 KB of fortunes-it, callgrind).
    std::optional<Reading> read(const RawTokens& t, std::size_t i) {
        const unsigned offers = i < t.size() && speak_.available() ? offersAt(t, i) : 0;
        if (offers == 0) return std::nullopt;
        return readOffered(t, i, offers);
    }

    // Same, for SSML say-as: reads the whole of `t` as say-as `kind` ("date", "time", "telephone",
    // "currency", "measure", "fraction", "address", "electronic"); nullopt for another kind or a text that
    // is not one span of it.
    std::optional<Reading> readAs(const std::string& kind, const RawTokens& t,
                                  const std::string& format = {});

  private:
    void noteUnread(const RawTokens& t, std::size_t i, const char* cls, const std::string& why);
    // What t[i] offers the classes (Offers in normalizer.cpp); 0: no class may start there.
    unsigned offersAt(const RawTokens& t, std::size_t i);
    // The tables, parsed when a token first needs them: a text of plain words never does, and the start-up
    // is spared their parse (nlp-it ciao 11.1 M instructions to 9.7 M, callgrind; the pipeline on the
    // first 200 KB of fortunes-it 0.4 M more of 358 M, the cost of the test at each mark).
    const Tables& data() {
        if (!tables_) tables_ = &tables();
        return *tables_;
    }
    // The reading at t[i], which offers `offers`.
    std::optional<Reading> readOffered(const RawTokens& t, std::size_t i, unsigned offers);

    Speaker speak_;
    const Reporter& reporter_;
    std::vector<std::string> months_;
    std::string refused_;
    KnownWord known_;
    const Tables* tables_ = nullptr;
};

// The normalizer `config` asks for, or null when it turns the stage off.
std::unique_ptr<Normalizer> makeNormalizer(const NormalizerConfig& config, HConverter* converter,
                                           const Reporter& reporter, KnownWord known = {});

}  // namespace engine::normalize

#endif  // NLP_IT_ENGINE_NORMALIZE_NORMALIZER_H
