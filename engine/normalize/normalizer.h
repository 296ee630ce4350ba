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
#include "token_scan.h"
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

// The marks that, stuck to a word, may go on into an address, an abbreviation, a code or a time.
inline bool markAfterWord(char16_t c) {
    return c == u'.' || c == u'@' || c == u'-' || c == u'_' || c == u':';
}

class Normalizer {
  public:
    // With -v, `reporter` gets each span with its class and reading, and each span left unread.
    // `known` tells which capital words the lexicons read as words ("TOTALE"); empty: they are spelled.
    Normalizer(HConverter* converter, const Reporter& reporter, KnownWord known = {});

    // What t[i] offers the classes: 0 for a token no class may start at, which the builder then reads as
    // before without calling into the stage. Most tokens are plain words, so the word test is inline and
    // runs before any look further (the pipeline over the whole of fortunes-it 2071 M to 2057 M
    // instructions, the first 200 KB 313.4 M to 311.7 M, callgrind); so is the test for the marks that
    // start no span (2002.3 M to 1998.8 M; 304.1 M to 303.7 M).
    unsigned offers(const RawTokens& t, std::size_t i) {
        const RawToken& tok = t[i];
        if (tok.kind == RawKind::Word && !mayOfferAsWord(t, i)) return 0;
        if (tok.kind == RawKind::Punct && (tok.text.size() != 1 || closingMark(tok.text[0]))) return 0;
        if (tok.kind != RawKind::Word && tok.kind != RawKind::Digits && tok.kind != RawKind::Punct) return 0;
        return speak_.available() ? offersAt(t, i) : 0;
    }

    // The reading of the span that starts at t[i], which offers `offers` (not 0), or nullopt: the token is
    // read as before.
    std::optional<Reading> read(const RawTokens& t, std::size_t i, unsigned offers) {
        return readOffered(t, i, offers);
    }

    // Same, for SSML say-as: reads the whole of `t` as say-as `kind` ("date", "time", "telephone",
    // "currency", "measure", "fraction", "address", "electronic"); nullopt for another kind or a text that
    // is not one span of it.
    std::optional<Reading> readAs(const std::string& kind, const RawTokens& t,
                                  const std::string& format = {});

  private:
    // The marks that close or open phrases start no span.
    static bool closingMark(char16_t c) {
        return c == u',' || c == u'.' || c == u';' || c == u':' || c == u'!' || c == u'?' || c == u')' ||
               c == u']' || c == u'(' || c == u'[' || c == u'"';
    }
    // A word offers nothing unless it is written in capitals or is a capital letter alone, holds an
    // elision, has one of the marks of markAfterWord stuck to it, or has digits after it, joined or after
    // a space, when it is capitalised or of three letters (a weekday written short): a class that took
    // other words would read ordinary text. Told at once for the words that start a sentence or stand
    // before a comma (the pipeline over the whole of fortunes-it 1998.8 M to 1997.2 M instructions, the
    // first 200 KB 303.7 M to 303.5 M, callgrind).
    static bool mayOfferAsWord(const RawTokens& t, std::size_t i) {
        const std::u16string_view text = t[i].text;
        const bool capital = isUpper(text[0]);
        if (capital && text[0] < 0x80 && (text.size() == 1 || (text[1] >= u'A' && text[1] <= u'Z')))
            return true;
        if (i + 1 < t.size()) {
            const RawToken& next = t[i + 1];
            if (next.kind == RawKind::Punct) {
                if (next.text.size() == 1 && markAfterWord(next.text[0]) && joined(t, i + 1)) return true;
            } else if (next.kind == RawKind::Digits) {
                if (capital && joined(t, i + 1)) return true;
            } else if (next.kind == RawKind::Space && (capital || text.size() == 3) && i + 2 < t.size() &&
                       t[i + 2].kind == RawKind::Digits) {
                return true;
            }
        }
        return text.find(u'\'') != text.npos;
    }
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
