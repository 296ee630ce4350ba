/*
 * Builds one utterance tree per sentence and hands each to the sink. text() maps typography, cuts
 * the result into raw tokens and sends each to the normalizer, the number planner or emitPlain();
 * sub(), sayAs(), phoneme() and pause() add SSML items to the same tree. What adds content calls
 * beginContent() first, since a sentence's end is only marked in pendingEnd_ and carried out when
 * the next content comes. open() and close() keep the stack of elements from which newRoot()
 * rebuilds language containers in each new tree. finish() must be called last, or the final
 * sentence is not delivered.
 */
#include "text_builder.h"

#include <algorithm>

#include "errors.h"
#include "typography.h"
#include "utf8.h"
#include "utils_host.h"

namespace engine {

namespace {

constexpr char16_t kItalian[] = u"it-IT";
// token() compares these type names by address, not by content, so callers must pass the constants
// themselves: another array spelling "punc" would count as speakable.
constexpr char16_t kTypeText[] = u"text";
constexpr char16_t kTypeDigit[] = u"digit";
constexpr char16_t kTypePunc[] = u"punc";
constexpr char16_t kTypeOther[] = u"other";
// Tokens covered by a sub item: they make no words of their own, the alias does.
constexpr char16_t kTypeNumber[] = u"number";
constexpr char16_t kTypeSub[] = u"sub";

// Such a mark ends a sentence only once white space or a break follows: in "a.b" the word after
// the full stop clears terminalSeen_ again.
bool isTerminal(const RawToken& t) {
    return isPunct(t, u'.') || isPunct(t, u'!') || isPunct(t, u'?');
}

// Only the straight forms are listed, because mapTypography() has turned curly quotes and
// guillemets into them unless the builder is raw.
bool isClosing(const RawToken& t) {
    return isPunct(t, u'"') || isPunct(t, u'\'') || isPunct(t, u')') || isPunct(t, u']');
}

// Returns a view into `s`, so the text behind it must outlive the result. Only these four
// characters are trimmed; a no-break space stays.
std::u16string_view trim(std::u16string_view s) {
    auto space = [](char16_t u) { return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Takes the converter's words as Latin-1: a byte above 0x7F becomes the one unit of the same
// value.
std::u16string widen(const std::string& ascii) {
    return fromLatin1(ascii);
}

// Destroys the converter's output buffer on each way out of runConverter(), so the words have to
// be copied before it returns.
struct CStrGuard {
    CStr* s;
    ~CStrGuard() { CStrDestroy(s); }
};

// The say-as kinds the module speaks, and the usual SSML names that mean one of them.
const char* moduleSayAsKind(const std::string& kind) {
    // The comparison is exact, case included: "Ordinal" finds nothing, and sayAs() then warns and
    // speaks the text as it stands.
    if (kind == "cardinal" || kind == "number") return "cardinal";
    if (kind == "ordinal") return "ordinal";
    if (kind == "digits" || kind == "telephone") return "digits";
    if (kind == "characters" || kind == "spell-out" || kind == "letters" || kind == "verbatim")
        return "characters";
    return nullptr;
}

}  // namespace

std::string toLatin1(std::u16string_view text, bool& dropped) {
    std::string out;
    out.reserve(text.size());
    dropped = false;
    for (char16_t u : text) {
        // A NUL is dropped too, since the result goes to the converter as a C string and would end
        // there. "5€" gives "5" with `dropped` set, the euro sign being U+20AC.
        if (u <= 0xFF && u != 0)
            out.push_back(static_cast<char>(u));
        else
            dropped = true;
    }
    return out;
}

std::u16string fromLatin1(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // Through unsigned char first: where char is signed, the byte 0xE0 (à) would otherwise be
    // extended to U+FFE0 instead of U+00E0.
    for (char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return out;
}

TreeBuilder::TreeBuilder(LangProcessor* processor, HConverter* converter, const Reporter& reporter,
                         SentenceSink& sink, bool raw)
    : processor_(processor), converter_(converter), reporter_(reporter), sink_(sink), raw_(raw) {}

// A sentence still being built is freed here without reaching the sink. The two pointers do not
// share a tree: newRoot() clears spare_ when it takes it, and flush() clears root_ before the tree
// becomes the spare.
TreeBuilder::~TreeBuilder() {
    utt_free(root_);
    utt_free(spare_);
}

// ---- items -----------------------------------------------------------------------------------------------

[[noreturn, gnu::noinline, gnu::cold]] static void treeOutOfMemory() {
    throw EngineError(kExitFailure, "out of memory while building the utterance tree");
}

// Throws instead of returning null, so callers use the item unchecked.
Item* TreeBuilder::add(Item* parent) {
    Item* item = item_add_daughter(parent, nullptr);
    if (!item) treeOutOfMemory();
    return item;
}

// The length goes along because most values are views into a longer text, with no terminator at
// their end. The overload below needs a terminated string.
void TreeBuilder::set(Item* item, const char* name, std::u16string_view value) {
    item_set_wstring_n(item, name, value.data(), value.size());
}

void TreeBuilder::set(Item* item, const char* name, const char16_t* terminated) {
    item_set_wstring(item, name, terminated);
}

Item* TreeBuilder::token(Item* parent, std::u16string_view text, const char16_t* type) {
    // Punctuation and the tokens covered by an alias count here as well, towards the
    // kMaxSentenceTokens limit in text().
    ++sentenceTokens_;
    // Anything but punctuation makes the sentence worth sending; flush() drops a tree for which
    // this was not set.
    if (type != kTypePunc) speakable_ = true;
    Item* t = add(parent);
    set(t, tagName_, TokenTagName());
    set(t, typeName_,
        type == kTypeText    ? typeText_
        : type == kTypeDigit ? typeDigit_
        : type == kTypePunc  ? typePunc_
                             : type);
    // The text sits in a daughter of the token item, not on the token itself.
    Item* leaf = add(t);
    set(leaf, textName_, text);
    return t;
}

bool TreeBuilder::isMember(const char16_t* set, char16_t u) {
    if (u == 0 || !set) return false;
    for (const char16_t* s = set; *s; ++s)
        if (*s == u) return true;
    return false;
}

// ---- sentences and containers ----------------------------------------------------------------------------

Item* TreeBuilder::parent() const {
    // Innermost first. Elements that change no language have no item and are skipped. Without an
    // open sentence the result is null, so callers make sure of a root first.
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if (it->item) return it->item;
    return root_;
}

// A container item for the element at `index` when it changes the language; null otherwise.
Item* TreeBuilder::containerFor(std::size_t index, Item* into) {
    const OpenElement& e = open_[index];
    if (e.lang.empty()) return nullptr;
    // Later entries overwrite earlier ones, so the nearest enclosing language wins. "it-IT" at the
    // top needs no container, but inside an "en-US" element it does, to switch back.
    std::string enclosing = "it-IT";
    for (std::size_t k = 0; k < index; ++k)
        if (!open_[k].lang.empty()) enclosing = open_[k].lang;
    if (enclosing == e.lang) return nullptr;
    Item* item = add(into);
    set(item, "tag", fromLatin1("ssml:" + e.element));
    set(item, "xml:lang", fromLatin1(e.lang));
    return item;
}

void TreeBuilder::newRoot() {
    // The last sentence's tree, emptied, still holds the memory the next one needs.
    root_ = spare_ != nullptr ? spare_ : utt_create();
    spare_ = nullptr;
    if (!root_) treeOutOfMemory();
    set(root_, "xml:lang", kItalian);
    // A sentence may end inside elements that stay open, and each tree needs containers of its
    // own. Going from the outermost inwards, the search below finds parents already made for this
    // root; flush() has cleared those of the last one.
    for (std::size_t k = 0; k < open_.size(); ++k) {
        Item* into = root_;
        for (std::size_t m = k; m-- > 0;)
            if (open_[m].item) {
                into = open_[m].item;
                break;
            }
        open_[k].item = containerFor(k, into);
    }
}

void TreeBuilder::flush() {
    pendingEnd_ = false;
    sentenceTokens_ = 0;
    // Read before the reset, as it decides at the end whether this tree is sent.
    const bool speakable = speakable_;
    speakable_ = false;
    terminalSeen_ = false;
    // These items belong to the tree that is about to be cleared; a pointer left here would make
    // parent() add to a dead item.
    for (auto& e : open_) e.item = nullptr;
    if (!root_) return;
    Item* root = root_;
    // Cleared before the sink is called, so that if the sink throws, the builder no longer holds
    // the tree and the guard alone disposes of it.
    root_ = nullptr;
    struct Recycle {
        Item* r;
        Item*& spare;
        // Runs once the sink has returned or thrown. The tree is emptied then, so the sink must
        // not keep pointers into it.
        ~Recycle() {
            if (utt_clear(r) == 0)
                spare = r;
            else
                utt_free(r);
        }
    } guard{root, spare_};
    // Punctuation alone, as in a line "- ..", is no sentence to speak.
    if (speakable) sink_.sentence(root);
}

void TreeBuilder::beginContent() {
    // The end is put off until here so that a break after the full stop and its space, as in
    // "Ciao. <break/>Come", still joins the sentence it follows.
    if (pendingEnd_) flush();
    if (!root_) newRoot();
}

void TreeBuilder::open(const std::string& element, const std::string& lang, bool sentence) {
    if (sentence) flush();
    open_.push_back({element, lang, nullptr});
    // Mid-sentence the container goes in now; otherwise the next root makes it.
    if (root_ && !pendingEnd_) {
        // The new element is already on the stack, but its item is still null, so parent() gives
        // the enclosing one.
        Item* into = parent();
        open_.back().item = containerFor(open_.size() - 1, into);
    }
}

void TreeBuilder::close(bool sentence) {
    // The element goes before the flush, so the next root does not make a container for it again.
    if (!open_.empty()) open_.pop_back();
    if (sentence) flush();
}

void TreeBuilder::finish() {
    flush();
}

// ---- text ------------------------------------------------------------------------------------------------

void TreeBuilder::cut(const std::u16string& s, long line, RawTokens& out, std::size_t offset) {
    // The tokens are views into `s`, which must stay alive and unchanged for as long as `out` is
    // used.
    out.clear();
    const std::size_t end = s.size();
    std::size_t passedAt = 0;
    std::size_t passedLen = 0;
    bool content = false;  // a token other than space has been cut
    auto notePassed = [&] {
        // Called before each token that is kept, so that neighbouring units passed over give one
        // note together.
        if (passedLen == 0) return;
        if (reporter_.verbose()) {
            std::string shown = toUtf8(std::u16string_view(s).substr(passedAt, passedLen));
            std::replace(shown.begin(), shown.end(), '\0', '?');
            reporter_.note("passed over \"" + shown + "\" at offset " + std::to_string(offset + passedAt) +
                           (line > 0 ? " (SSML line " + std::to_string(line) + ")" : std::string()) +
                           ": not accepted by the module");
        }
        passedLen = 0;
    };
    auto pass = [&](std::size_t k) {
        if (passedLen == 0) passedAt = k;
        ++passedLen;
    };
    auto push = [&](RawKind kind, std::size_t at, std::size_t len) {
        // Spaces from an unaccepted stretch arrive one unit at a time. Joined, two line feeds make
        // one token in which text() can count a blank line.
        if (kind == RawKind::Space && !out.empty() && out.back().kind == RawKind::Space &&
            out.back().offset + out.back().text.size() == at) {
            out.back().text = std::u16string_view(s).substr(out.back().offset, out.back().text.size() + len);
            return;
        }
        out.push_back({kind, std::u16string_view(s).substr(at, len), at});
        if (kind != RawKind::Space) content = true;
    };

    std::size_t p = 0;
    while (p < end) {
        // A NUL in the input would end the text for the module; it is passed over like any other unit.
        if (s[p] == 0) {
            pass(p++);
            continue;
        }
        // Positive is the length of an accepted run, negative that of a stretch the module
        // refuses; at zero one unit is passed over so that the loop moves on.
        const int32_t n = processor_->getLegalLen(processor_, s.data() + p);
        if (n > 0) {
            notePassed();
            const std::size_t runEnd = std::min(end, p + static_cast<std::size_t>(n));
            std::size_t q = p;
            while (q < runEnd) {
                TokenType type = TOKEN_OTHER;
                int32_t len = processor_->getToken(processor_, s.data() + q, &type);
                // A length of zero or less is taken as one unit, or the loop would not advance.
                // The next line keeps a token from reaching past the accepted run.
                std::size_t l = len > 0 ? static_cast<std::size_t>(len) : 1;
                l = std::min(l, runEnd - q);
                RawKind kind = type == TOKEN_WORD     ? RawKind::Word
                               : type == TOKEN_DIGITS ? RawKind::Digits
                               : type == TOKEN_PUNCT  ? RawKind::Punct
                               : type == TOKEN_SPACE  ? RawKind::Space
                                                      : RawKind::Other;
                push(kind, q, l);
                q += l;
            }
            p = runEnd;
        } else if (n < 0) {
            // Widened before the sign is changed, since negating the smallest int32_t,
            // -2147483648, would overflow.
            const std::size_t stretch = std::min(end - p, static_cast<std::size_t>(-static_cast<int64_t>(n)));
            for (std::size_t k = p; k < p + stretch; ++k) {
                const char16_t u = s[k];
                // Spaces still separate tokens and end sentences; an ordinal indicator belongs to the
                // digits right before it.
                if (isMember(processor_->spaces, u)) {
                    notePassed();
                    push(RawKind::Space, k, 1);
                } else if (isOrdinalIndicator(u) && !out.empty() && out.back().kind == RawKind::Digits &&
                           out.back().offset + out.back().text.size() == k) {
                    notePassed();
                    push(RawKind::Ordinal, k, 1);
                } else if (isMember(processor_->punctuation, u) && (content || root_)) {
                    // A mark the module cannot start with still closes what came before it, as the full
                    // stop in "<say-as>3</say-as>." does.
                    notePassed();
                    push(RawKind::Punct, k, 1);
                } else {
                    pass(k);
                }
            }
            p += stretch;
        } else {
            pass(p++);
        }
    }
    notePassed();
}

// Expects an open sentence. White space makes no item, and a count reaching past the last token is
// cut short there.
void TreeBuilder::emitPlain(Item* into, const RawTokens& t, std::size_t from, std::size_t count) {
    for (std::size_t k = from; k < from + count && k < t.size(); ++k) {
        switch (t[k].kind) {
            case RawKind::Space:
                break;
            case RawKind::Word:
                token(into, t[k].text, kTypeText);
                break;
            case RawKind::Digits:
                token(into, t[k].text, kTypeDigit);
                break;
            case RawKind::Punct:
                token(into, t[k].text, kTypePunc);
                break;
            case RawKind::Other:
            case RawKind::Ordinal:
                token(into, t[k].text, kTypeOther);
                break;
        }
    }
}

bool TreeBuilder::runConverter(const ConverterCall& call, std::string& words) {
    CStrGuard out{CStrCreate(256)};
    if (!out.s) throw EngineError(kExitFailure, "out of memory in the host library");
    int rc = call.sayAs ? HConverter_sayAs(converter_, call.input.c_str(), out.s, call.name.c_str(), ",", ".")
                        : HConverter_run(converter_, call.name.c_str(), call.input.c_str(), out.s);
    // On failure `words` is left alone and the caller falls back to the plain text. Success may
    // still give an empty string, which callers check for themselves.
    if (rc != 0) {
        reporter_.warn(std::string(call.sayAs ? "say-as \"" : "converter \"") + call.name + "\" on \"" +
                       call.input + "\" failed (" + std::to_string(rc) +
                       "); the text is spoken as it stands");
        return false;
    }
    const char* text = CStrStr(out.s);
    words = text ? text : "";
    return true;
}

void TreeBuilder::emitNumber(const NumberPlan& plan, const RawTokens& t, std::size_t i) {
    if (plan.spellDigits) {
        token(parent(), t[i].text, kTypeDigit);
        return;
    }
    if (!converter_) {
        if (!warnedNoConverter_)
            reporter_.warn("the module has no converter registry; numbers are read digit by digit");
        warnedNoConverter_ = true;
        emitPlain(parent(), t, i, plan.count);
        return;
    }
    // All calls are run before anything is added, so a failure in a later one leaves no half-made
    // item in the tree. Results "tre", "" and "quarti" would give "tre quarti".
    std::string alias;
    for (const ConverterCall& call : plan.calls) {
        std::string words;
        if (!runConverter(call, words)) {
            emitPlain(parent(), t, i, plan.count);
            return;
        }
        if (words.empty()) continue;
        if (!alias.empty()) alias += ' ';
        alias += words;
    }
    if (plan.feminine) makeFeminine(alias);
    if (alias.empty()) {
        emitPlain(parent(), t, i, plan.count);
        return;
    }
    // The alias is what is spoken; the original tokens go below it as its covered text.
    Item* sub = add(parent());
    set(sub, "tag", SubTagName());
    speakable_ = true;
    set(sub, "alias", widen(alias));
    for (std::size_t k = i; k < i + plan.count; ++k)
        if (t[k].kind != RawKind::Space) token(sub, t[k].text, kTypeNumber);
}

void TreeBuilder::plainText(std::u16string_view text) {
    std::size_t start = !text.empty() && text.front() == u'\uFEFF' ? 1 : 0;
    constexpr std::size_t kPiece = 1 << 16;
    auto white = [](char16_t u) { return u == u'\n' || u == u' ' || u == u'\t' || u == u'\r'; };
    while (start < text.size()) {
        // A piece runs on from 65536 units to the next line feed and over the white space after
        // it, so that a blank line is not split between two calls, each seeing one line feed. Text
        // without a line feed goes in whole.
        std::size_t end = std::min(text.size(), start + kPiece);
        while (end < text.size() && text[end - 1] != u'\n') ++end;
        while (end < text.size() && white(text[end])) ++end;
        // The parameter hides the method of the same name, hence `this->`. Sentence state carries
        // over from piece to piece.
        this->text(text.substr(start, end - start), 0, start);
        start = end;
    }
}

void TreeBuilder::text(std::u16string_view text, long line, std::size_t offset) {
    if (raw_)
        work_.assign(text);
    else
        work_ = mapTypography(text);
    // tokens_ holds views into work_, so neither may change until the loop below is done.
    cut(work_, line, tokens_, offset);
    const RawTokens& t = tokens_;
    for (std::size_t i = 0; i < t.size();) {
        const RawToken& tok = t[i];
        if (tok.kind == RawKind::Space) {
            if (root_) {
                // "Ciao. Come" ends a sentence at the space; in "Ciao." alone the mark is only
                // remembered, and the next call may bring the space.
                if (terminalSeen_) pendingEnd_ = true;
                // A blank line ends a paragraph, and so a sentence.
                if (std::count(tok.text.begin(), tok.text.end(), u'\n') >= 2) pendingEnd_ = true;
                // An overlong sentence is ended only at white space, so no word is split.
                if (sentenceTokens_ >= kMaxSentenceTokens) pendingEnd_ = true;
            }
            terminalSeen_ = false;
            ++i;
            continue;
        }
        // On true the normalizer must have moved `i` past what it took, since the loop goes on
        // without advancing it.
        if (normalizer_ && emitNormalized(t, i)) continue;
        // A sign may begin a number; when planNumber() finds none, it falls through and is added
        // as a plain mark.
        if (tok.kind == RawKind::Digits || isPunct(tok, u'-') || isPunct(tok, u'+')) {
            if (auto plan = planNumber(t, i)) {
                beginContent();
                emitNumber(*plan, t, i);
                i += plan->count;
                terminalSeen_ = false;
                continue;
            }
        }
        beginContent();
        emitPlain(parent(), t, i, 1);
        // Closing marks keep a terminal alive: in `Vieni!" ` the exclamation mark sets the flag,
        // the quotation mark leaves it set and the space ends the sentence.
        terminalSeen_ = isTerminal(tok) || (terminalSeen_ && isClosing(tok));
        ++i;
    }
}

// ---- SSML leaves -----------------------------------------------------------------------------------------

void TreeBuilder::sub(std::u16string_view alias, std::u16string_view text, const std::string& lang) {
    beginContent();
    terminalSeen_ = false;
    Item* item = add(parent());
    set(item, "tag", SubTagName());
    // Set here because the alias is spoken even when the covered text yields no tokens.
    speakable_ = true;
    set(item, "alias", raw_ ? std::u16string(alias) : mapTypography(alias));
    if (!lang.empty()) set(item, "xml:lang", fromLatin1(lang));
    // Needs a name of its own: the tokens in `covered` point into it until the loop is over.
    std::u16string content = raw_ ? std::u16string(text) : mapTypography(text);
    RawTokens covered;
    cut(content, 0, covered);
    for (const RawToken& tok : covered)
        if (tok.kind != RawKind::Space) token(item, tok.text, kTypeSub);
}

void TreeBuilder::sayAs(const std::string& kind, std::u16string_view text, const std::string& lang,
                        long line) {
    const std::u16string_view content = trim(text);
    const char* moduleKind = moduleSayAsKind(kind);
    if (!moduleKind) {
        reporter_.warn("SSML line " + std::to_string(line) + ": say-as \"" + kind +
                       "\" is not supported; its text is spoken as it stands");
        // The untrimmed text is passed on, so white space at its edges still separates words and
        // can end a sentence.
        this->text(text, line);
        return;
    }
    if (content.empty()) return;
    if (!converter_) {
        reporter_.warn("the module has no converter registry; say-as text is spoken as it stands");
        this->text(text, line);
        return;
    }
    bool dropped = false;
    std::string narrow = toLatin1(raw_ ? std::u16string(content) : mapTypography(content), dropped);
    if (dropped)
        reporter_.note("SSML line " + std::to_string(line) + ": characters beyond U+00FF left out of say-as");
    std::string words;
    // Text wholly beyond Latin-1 leaves `narrow` empty and is spoken through text() instead.
    if (narrow.empty() || !runConverter({true, moduleKind, narrow}, words)) {
        this->text(text, line);
        return;
    }
    // A result of white space alone counts as none; as an alias it would replace the text with
    // silence.
    if (trim(widen(words)).empty()) {
        reporter_.warn("SSML line " + std::to_string(line) + ": say-as \"" + kind +
                       "\" gave no words for \"" + toUtf8(content) + "\"; the text is spoken as it stands");
        this->text(text, line);
        return;
    }
    // Only now, with every fallback behind: text() opens the sentence itself when it takes over.
    beginContent();
    terminalSeen_ = false;
    Item* item = add(parent());
    set(item, "tag", SubTagName());
    speakable_ = true;
    set(item, "alias", widen(words));
    if (!lang.empty()) set(item, "xml:lang", fromLatin1(lang));
    std::u16string covered(content);
    RawTokens tokens;
    cut(covered, line, tokens);
    for (const RawToken& tok : tokens)
        if (tok.kind != RawKind::Space) token(item, tok.text, kTypeNumber);
}

void TreeBuilder::phoneme(std::u16string_view ph, std::u16string_view text, const std::string& lang) {
    beginContent();
    terminalSeen_ = false;
    Item* item = add(parent());
    speakable_ = true;
    set(item, "tag", PhonemeTagName());
    set(item, "ph", ph);
    if (!lang.empty()) set(item, "xml:lang", fromLatin1(lang));
    // The text goes in as one leaf, without being cut into tokens, and `ph` above is stored as
    // given, with no typography mapping.
    Item* leaf = add(item);
    std::u16string_view content = trim(text);
    set(leaf, "text", raw_ ? std::u16string(content) : mapTypography(content));
}

void TreeBuilder::pause(const std::string& time, const std::string& lang, long line) {
    // Before the first word there is nothing to pause after.
    if (!root_) {
        reporter_.note("SSML line " + std::to_string(line) + ": a break before any text is dropped");
        return;
    }
    // Without beginContent(), which would flush a sentence that is due to end and lose the tree
    // this break belongs to. Nor is speakable_ set: punctuation and breaks alone are not sent.
    Item* item = add(parent());
    set(item, "tag", BreakTagName());
    set(item, "time", fromLatin1(time));
    if (!lang.empty()) set(item, "xml:lang", fromLatin1(lang));
    // The break does the work of white space: "Ciao.<break/>Come" becomes two sentences.
    if (terminalSeen_) pendingEnd_ = true;
}

}  // namespace engine
