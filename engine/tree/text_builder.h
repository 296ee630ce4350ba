// Builds the utterance tree the module's stages read: one root per sentence, with token, sub, phoneme and
// break items, and container items for elements in another language. Each finished sentence goes to the
// sink and is freed.
#ifndef NLP_IT_ENGINE_TEXT_BUILDER_H
#define NLP_IT_ENGINE_TEXT_BUILDER_H

#include <string>
#include <string_view>
#include <vector>

#include "foreign_policy.h"
#include "nlp_it.h"
#include "normalize/numbers.h"
#include "report.h"
#include "text/text_cutter.h"
#include "tokens.h"
#include "utils_host.h"

namespace engine {

namespace normalize {
class Normalizer;
}

// A stretch without an end mark is cut at the next space after this many tokens: the pause rules rescan
// a sentence's words once per split, so one endless sentence would cost time squared.
constexpr std::size_t kMaxSentenceTokens = 1000;
// It is cut at the next space, too, once its tokens and aliases hold this many code units, and with no
// space within kSentenceCutReach units more, before the next token or item whatever it is: so one tree,
// and the module's work on it, stays small whatever the input. The longest sentences of ordinary prose
// stay well below it.
constexpr std::size_t kMaxSentenceUnits = 4096;
constexpr std::size_t kSentenceCutReach = 1024;
// A sub item's alias is given in pieces of at most this many units, each its own sub item, cut at a space
// where there is one and never holding a run of more than kTokenPieceUnits units without one.
constexpr std::size_t kAliasPieceUnits = 1024;

class SentenceSink {
  public:
    virtual ~SentenceSink() = default;
    // The root is emptied for reuse when this returns.
    virtual void sentence(Item* root) = 0;
};

class TreeBuilder {
  public:
    TreeBuilder(LangProcessor* processor, HConverter* converter, const Reporter& reporter, SentenceSink& sink,
                bool raw);
    ~TreeBuilder();
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    // Empties the builder for another text, whose sentences go to `sink`, whatever the last text left
    // (an error may have cut it short). The emptied tree stays for the next sentence.
    void reset(SentenceSink& sink);

    // Plain text: scanned by the module, numbers spoken through the converters, sentences cut at the end
    // marks. `line` (SSML) and `offset` (where the text stands in the input) only serve messages. A long
    // text may come in pieces cut after white space.
    // With `more`, the text goes on in the next call (a piece of plain text): its last tokens wait for that
    // call, so that the numbers and spans read across the cut come out as in one piece.
    void text(std::u16string_view text, long line = 0, std::size_t offset = 0, bool more = false);
    // A whole plain-text input, without a leading byte-order mark, in pieces that end after a run of
    // white space at a line end: its copy and its tokens never pile up, and no token, number or blank
    // line spans such a cut.
    void plainText(std::u16string_view text);
    void sub(std::u16string_view alias, std::u16string_view text, const std::string& lang);
    // `format` is say-as's format attribute ("dmy" for a date), or empty.
    void sayAs(const std::string& kind, std::u16string_view text, const std::string& lang, long line,
               const std::string& format = {});
    void phoneme(std::u16string_view ph, std::u16string_view text, const std::string& lang);
    void pause(const std::string& time, const std::string& lang, long line);
    // An element that holds text; `sentence` for p and s, whose edges end a sentence.
    // `prosody`, for SSML <prosody>: its rate and pitch as two factors ("1.3 0.85"); the token, sub and
    // phoneme items inside get them, multiplied with any prosody around, as "prosody-rate" and
    // "prosody-pitch" (speech reads them).
    void open(const std::string& element, const std::string& lang, bool sentence,
              std::u16string_view prosody = {});
    void close(bool sentence);
    // Ends the last sentence.
    void finish();
    // Spans of plain text that are not plain words are read by `normalizer` (engine/normalize); null, as
    // at first, leaves numbers to the host's number rules.
    void setNormalizer(normalize::Normalizer* normalizer) { normalizer_ = normalizer; }
    // Text of an element in another language is never dropped: its container says "xml:lang" "it-IT" so that
    // the module reads it, and keeps the written language as "foreign"; the sentence's root is marked
    // "foreign" too. kSpell makes its text say-as characters (feedSsml asks inForeign()).
    void setForeignPolicy(ForeignPolicy policy) { foreign_ = policy; }
    ForeignPolicy foreignPolicy() const { return foreign_; }
    // Whether the innermost element that names a language names another one.
    bool inForeign() const;

  private:
    struct OpenElement {
        std::string element;
        std::string lang;
        Item* item;                  // its container in the current root, or null
        double rate = 1, pitch = 1;  // the prosody in force inside it
    };
    void markProsody(Item* item);

    void beginContent();
    void flush();
    void newRoot();
    Item* parent() const;
    Item* containerFor(std::size_t index, Item* into);

    Item* add(Item* parent);
    void set(Item* item, const char* name, std::u16string_view value);
    void set(Item* item, const char* name, const char16_t* terminated);
    Item* token(Item* parent, std::u16string_view text, const char16_t* type);
    void emitPlain(Item* parent, const RawTokens& tokens, std::size_t from, std::size_t count);
    void emitNumber(const normalize::NumberPlan& plan, const RawTokens& tokens, std::size_t i);
    // Sub items for the alias over the covered tokens (taken from `covered`, then from `more` when given),
    // as many in a row as the alias's pieces and the tokens' units need.
    // `cls`, when given, is the normalizer's class, set as "class" on each item.
    void emitSub(std::u16string_view alias, RawTokens covered, TextCutter* more, const char16_t* type,
                 const std::string& lang, const char* cls = nullptr);
    bool runConverter(const normalize::ConverterCall& call, std::string& words);
    // Defined in tree_hook.cpp: a sub item for the span read at t[i], which offers `offers` to the
    // normalizer's classes, moving i past it.
    bool emitNormalized(const RawTokens& t, std::size_t& i, unsigned offers);
    // Also there: say-as kinds the normalizer reads (date, time, telephone, currency ...); false leaves the
    // text to the module's kinds.
    bool sayAsNormalized(const std::string& kind, const std::string& format, std::u16string_view content,
                         const std::string& lang, long line);
    void sayAsPiece(const std::string& kind, const char* moduleKind, std::u16string_view content,
                    const std::string& lang, long line);

    LangProcessor* processor_;
    HConverter* converter_;
    const Reporter& reporter_;
    SentenceSink* sink_;
    normalize::Normalizer* normalizer_ = nullptr;
    ForeignPolicy foreign_ = ForeignPolicy::kRead;
    bool raw_;
    std::u16string prepared(std::u16string_view text) const;

    Item* root_ = nullptr;
    Item* spare_ = nullptr;      // an emptied tree kept for the next sentence
    bool pendingEnd_ = false;    // a sentence end was seen; the next content starts a new root
    bool terminalSeen_ = false;  // the last token was ".", "!" or "?" (or a closing mark after one)
    int openBrackets_ = 0;       // "(" not yet closed in this sentence
    bool warnedNoConverter_ = false;
    std::size_t sentenceTokens_ = 0;  // tokens in the current root
    std::size_t sentenceUnits_ = 0;   // code units of its tokens and aliases
    bool speakable_ = false;          // the root holds more than punctuation and breaks
    std::vector<OpenElement> open_;

    // The library's interned feature names, found by address.
    const char* tagName_ = item_intern_name("tag");
    const char* typeName_ = item_intern_name("type");
    const char* textName_ = item_intern_name("text");
    // Set on every root and sub item: an interned name is found by address, another by its text (1.6 M of
    // 330 M instructions of nlp-it --format ipa on the first 200 KB of fortunes-it, callgrind).
    const char* langName_ = item_intern_name("xml:lang");
    const char* aliasName_ = item_intern_name("alias");
    const char* className_ = item_intern_name("class");
    // The library's static copies of the common types, stored without a copy.
    const char16_t* typeText_ = item_intern_text(u"text");
    const char16_t* typeDigit_ = item_intern_text(u"digit");
    const char16_t* typePunc_ = item_intern_text(u"punc");

    std::u16string work_;  // the text being cut; tokens are views into it
    // The end of the last piece, mapped, from the first token a look back still needs; its first
    // `carriedDone_` tokens were handled already.
    std::u16string carried_;
    std::size_t carriedDone_ = 0;
    RawTokens tokens_;
    RawTokens beyond_;             // tokens cut after a paragraph break, out of sight until it is passed
    bool afterParagraph_ = false;  // the last token handled was a paragraph break
};

// The narrow text the converters get: Latin-1, so that "characters" works letter by letter.
// Characters above U+00FF are left out; `dropped` tells whether any was.
std::string narrowForConverters(std::u16string_view text, bool& dropped);
std::u16string fromLatin1(std::string_view text);

}  // namespace engine

#endif  // NLP_IT_ENGINE_TEXT_BUILDER_H
