#include "text_builder.h"

#include <algorithm>
#include <cstdio>

#include "errors.h"
#include "normalize/normalizer.h"
#include "text/text_cutter.h"
#include "text/typography.h"
#include "text/unicode_form.h"
#include "utf8.h"
#include "utils_host.h"

namespace engine {

namespace {

constexpr char16_t kItalian[] = u"it-IT";
constexpr char16_t kTypeText[] = u"text";
constexpr char16_t kTypeDigit[] = u"digit";
constexpr char16_t kTypePunc[] = u"punc";
constexpr char16_t kTypeOther[] = u"other";
// Tokens covered by a sub item: they make no words of their own, the alias does.
constexpr char16_t kTypeNumber[] = u"number";
constexpr char16_t kTypeSub[] = u"sub";

bool isTerminal(const RawToken& t) {
    return isPunct(t, u'.') || isPunct(t, u'!') || isPunct(t, u'?');
}

bool isClosing(const RawToken& t) {
    return isPunct(t, u'"') || isPunct(t, u'\'') || isPunct(t, u')') || isPunct(t, u']');
}

// Inside brackets, a full stop before a small letter or a digit ends no sentence: "(max. 50)", "(vd. sotto)".
bool goesOnInside(const RawTokens& t, std::size_t k) {
    if (k >= t.size()) return false;
    if (t[k].kind == RawKind::Digits) return true;
    const char16_t u = t[k].kind == RawKind::Word && !t[k].text.empty() ? t[k].text[0] : 0;
    return (u >= u'a' && u <= u'z') || (u >= 0xDF && u <= 0xFF && u != 0xF7);
}

std::u16string_view trim(std::u16string_view s) {
    auto space = [](char16_t u) { return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

std::u16string widen(const std::string& ascii) {
    return fromLatin1(ascii);
}

struct CStrGuard {
    CStr* s;
    ~CStrGuard() { CStrDestroy(s); }
};

// The say-as kinds the module speaks, and the usual SSML names that mean one of them.
const char* moduleSayAsKind(const std::string& kind) {
    if (kind == "cardinal" || kind == "number") return "cardinal";
    if (kind == "ordinal") return "ordinal";
    if (kind == "digits" || kind == "telephone") return "digits";
    if (kind == "characters" || kind == "spell-out" || kind == "letters" || kind == "verbatim")
        return "characters";
    return nullptr;
}

}  // namespace

std::string narrowForConverters(std::u16string_view text, bool& dropped) {
    std::string out;
    out.reserve(text.size());
    dropped = false;
    for (char16_t u : text) {
        if (u <= 0xFF && u != 0)
            out.push_back(static_cast<char>(u));
        else
            dropped = true;
    }
    return out;
}

std::u16string fromLatin1(std::string_view text) {
    // Filled in place, not pushed a unit at a time: every number's words come through here (1.4 M of the
    // 300 M instructions of nlp-it --format ipa on bench/data/numbers_it.txt, callgrind).
    std::u16string out(text.size(), u'\0');
    for (std::size_t k = 0; k < text.size(); ++k) out[k] = static_cast<unsigned char>(text[k]);
    return out;
}

TreeBuilder::TreeBuilder(LangProcessor* processor, HConverter* converter, const Reporter& reporter,
                         SentenceSink& sink, bool raw)
    : processor_(processor), converter_(converter), reporter_(reporter), sink_(&sink), raw_(raw) {}

// Every text reaches the module in NFC, and typography mapped unless raw.
std::u16string TreeBuilder::prepared(std::u16string_view text) const {
    if (!mayChangeUnderNfc(text)) return raw_ ? std::u16string(text) : mapTypography(text);
    const std::u16string composed = toNfc(text);
    return raw_ ? composed : mapTypography(composed);
}

TreeBuilder::~TreeBuilder() {
    utt_free(root_);
    utt_free(spare_);
}

void TreeBuilder::reset(SentenceSink& sink) {
    sink_ = &sink;
    if (root_) {
        if (!spare_ && utt_clear(root_) == 0)
            spare_ = root_;
        else
            utt_free(root_);
        root_ = nullptr;
    }
    pendingEnd_ = false;
    terminalSeen_ = false;
    openBrackets_ = 0;
    warnedNoConverter_ = false;
    sentenceTokens_ = 0;
    sentenceUnits_ = 0;
    speakable_ = false;
    open_.clear();
    work_.clear();
    carried_.clear();
    carriedDone_ = 0;
    tokens_.clear();
    beyond_.clear();
    afterParagraph_ = false;
}

// ---- items -----------------------------------------------------------------------------------------------

[[noreturn, gnu::noinline, gnu::cold]] static void treeOutOfMemory() {
    throw EngineError(kExitFailure, "out of memory while building the utterance tree");
}

Item* TreeBuilder::add(Item* parent) {
    Item* item = item_add_daughter(parent, nullptr);
    if (!item) treeOutOfMemory();
    return item;
}

// The library sets nothing when it cannot copy the value; a feature missing afterwards is that failure.
void TreeBuilder::set(Item* item, const char* name, std::u16string_view value) {
    item_set_wstring_n(item, name, value.data(), value.size());
    if (!item_feat_wstring(item, name)) treeOutOfMemory();
}

void TreeBuilder::set(Item* item, const char* name, const char16_t* terminated) {
    if (item_set_wstring_checked(item, name, terminated) != 0) treeOutOfMemory();
}

void TreeBuilder::markProsody(Item* item) {
    if (open_.empty() || (open_.back().rate == 1 && open_.back().pitch == 1)) return;
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", open_.back().rate);
    set(item, "prosody-rate", fromLatin1(text));
    std::snprintf(text, sizeof text, "%.4g", open_.back().pitch);
    set(item, "prosody-pitch", fromLatin1(text));
}

Item* TreeBuilder::token(Item* parent, std::u16string_view text, const char16_t* type) {
    ++sentenceTokens_;
    sentenceUnits_ += text.size();
    if (type != kTypePunc) speakable_ = true;
    const char16_t* typeValue = type == kTypeText    ? typeText_
                                : type == kTypeDigit ? typeDigit_
                                : type == kTypePunc  ? typePunc_
                                                     : type;
    // Prosody marks go between "tag" and "type" (markProsody's test); a token without them is made in one
    // library call instead of three: 1.1% fewer instructions over the pipeline (callgrind over fortunes-it).
    Item* t;
    if (open_.empty() || (open_.back().rate == 1 && open_.back().pitch == 1)) {
        t = item_add_tagged_daughter(parent, TokenTagName(), typeName_, typeValue);
        if (!t) treeOutOfMemory();
    } else {
        t = add(parent);
        set(t, tagName_, TokenTagName());
        markProsody(t);
        set(t, typeName_, typeValue);
    }
    Item* leaf = add(t);
    // The new leaf holds its text as its one feature, or nothing when the library had no memory: counted,
    // not looked up (1.3 M instructions of 380 M in nlp-it --format ipa on the first 200 KB of fortunes-it,
    // callgrind).
    item_set_wstring_n(leaf, textName_, text.data(), text.size());
    if (item_feat_count(leaf) != 1) treeOutOfMemory();
    return t;
}

// ---- sentences and containers ----------------------------------------------------------------------------

Item* TreeBuilder::parent() const {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if (it->item) return it->item;
    return root_;
}

// A container item for the element at `index` when it changes the language; null otherwise.
Item* TreeBuilder::containerFor(std::size_t index, Item* into) {
    const OpenElement& e = open_[index];
    if (e.lang.empty()) return nullptr;
    std::string enclosing = "it-IT";
    for (std::size_t k = 0; k < index; ++k)
        if (!open_[k].lang.empty()) enclosing = open_[k].lang;
    if (enclosing == e.lang) return nullptr;
    Item* item = add(into);
    set(item, "tag", fromLatin1("ssml:" + e.element));
    if (e.lang == "it-IT") {
        set(item, "xml:lang", kItalian);
    } else {
        // Read by the module all the same, as the policy says; the tree keeps what the text was written in.
        set(item, "xml:lang", kItalian);
        set(item, "foreign", fromLatin1(e.lang));
        set(root_, "foreign", fromLatin1(e.lang));
    }
    return item;
}

bool TreeBuilder::inForeign() const {
    for (std::size_t k = open_.size(); k-- > 0;)
        if (!open_[k].lang.empty()) return open_[k].lang != "it-IT";
    return false;
}

void TreeBuilder::newRoot() {
    // The last sentence's tree, emptied, still holds the memory the next one needs.
    root_ = spare_ != nullptr ? spare_ : utt_create();
    spare_ = nullptr;
    if (!root_) treeOutOfMemory();
    set(root_, langName_, kItalian);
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
    openBrackets_ = 0;
    sentenceTokens_ = 0;
    sentenceUnits_ = 0;
    const bool speakable = speakable_;
    speakable_ = false;
    terminalSeen_ = false;
    for (auto& e : open_) e.item = nullptr;
    if (!root_) return;
    Item* root = root_;
    root_ = nullptr;
    struct Recycle {
        Item* r;
        Item*& spare;
        ~Recycle() {
            if (utt_clear(r) == 0)
                spare = r;
            else
                utt_free(r);
        }
    } guard{root, spare_};
    // Punctuation alone, as in a line "- ..", is no sentence to speak.
    if (speakable) sink_->sentence(root);
}

void TreeBuilder::beginContent() {
    // No space came to end an overlong sentence: it ends before whatever comes next.
    if (root_ && sentenceUnits_ >= kMaxSentenceUnits + kSentenceCutReach) pendingEnd_ = true;
    if (pendingEnd_) flush();
    if (!root_) newRoot();
}

void TreeBuilder::open(const std::string& element, const std::string& lang, bool sentence,
                       std::u16string_view prosody) {
    if (sentence) flush();
    double rate = open_.empty() ? 1 : open_.back().rate, pitch = open_.empty() ? 1 : open_.back().pitch;
    if (!prosody.empty()) {
        const std::string factors = toUtf8(prosody);
        double r = 1, p = 1;
        if (std::sscanf(factors.c_str(), "%lf %lf", &r, &p) == 2 && r > 0 && p > 0) {
            rate *= r;
            pitch *= p;
        }
    }
    open_.push_back({element, lang, nullptr, rate, pitch});
    // Mid-sentence the container goes in now; otherwise the next root makes it.
    if (root_ && !pendingEnd_) {
        Item* into = parent();
        open_.back().item = containerFor(open_.size() - 1, into);
    }
}

void TreeBuilder::close(bool sentence) {
    if (!open_.empty()) open_.pop_back();
    if (sentence) flush();
}

void TreeBuilder::finish() {
    if (!carried_.empty()) text(u"", 0, 0);
    flush();
}

// ---- text ------------------------------------------------------------------------------------------------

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

bool TreeBuilder::runConverter(const normalize::ConverterCall& call, std::string& words) {
    CStrGuard out{CStrCreate(256)};
    if (!out.s) throw EngineError(kExitFailure, "out of memory in the host library");
    int rc = call.sayAs ? HConverter_sayAs(converter_, call.input.c_str(), out.s, call.name.c_str(), ",", ".")
                        : HConverter_run(converter_, call.name.c_str(), call.input.c_str(), out.s);
    // A failed append or string of the converter's own: what it wrote is cut short, not a reading.
    if (rc == UTILS_NO_MEMORY || rc == UTILS_INJECTED_FAILURE)
        throw EngineError(kExitFailure, "out of memory in converter \"" + call.name + "\"");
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

void TreeBuilder::emitNumber(const normalize::NumberPlan& plan, const RawTokens& t, std::size_t i) {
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
    std::string alias;
    for (const normalize::ConverterCall& call : plan.calls) {
        std::string words;
        if (!runConverter(call, words)) {
            emitPlain(parent(), t, i, plan.count);
            return;
        }
        if (words.empty()) continue;
        if (!alias.empty()) alias += ' ';
        alias += words;
    }
    if (plan.feminine) normalize::makeFeminine(alias);
    if (alias.empty()) {
        emitPlain(parent(), t, i, plan.count);
        return;
    }
    emitSub(widen(alias), RawTokens(t.begin() + i, t.begin() + i + plan.count), nullptr, kTypeNumber, {});
}

namespace {

// Where the alias piece that starts at `from` ends: after at most kAliasPieceUnits units, at a space where
// there is one, and before a run without one grows past kTokenPieceUnits (cut hard within such a run).
std::size_t aliasPieceEnd(std::u16string_view alias, std::size_t from) {
    // No shorter rest holds a run too long: most aliases are one piece, told without a look at their units
    // (3.6 M of 298 M instructions on bench/data/numbers_it.txt, callgrind as at fromLatin1).
    static_assert(kTokenPieceUnits <= kAliasPieceUnits);
    if (alias.size() - from <= kTokenPieceUnits) return alias.size();
    const std::size_t limit = std::min(alias.size(), from + kAliasPieceUnits);
    std::size_t afterSpace = from;
    std::size_t run = 0;
    for (std::size_t k = from; k < limit; ++k) {
        if (isSeparator(alias[k])) {
            afterSpace = k + 1;
            run = 0;
        } else if (++run > kTokenPieceUnits) {
            return afterSpace > from ? afterSpace : k;
        }
    }
    if (limit == alias.size() || afterSpace == from) return limit;
    return afterSpace;
}

// Tokens cut for a sub item at a time.
constexpr std::size_t kCoveredBatch = 256;

}  // namespace

void TreeBuilder::emitSub(std::u16string_view alias, RawTokens covered, TextCutter* more,
                          const char16_t* type, const std::string& lang, const char* cls) {
    std::size_t c = 0;
    bool moreTokens = more != nullptr;
    // The next covered token that is no space, cut as it is needed; null when there is none left.
    auto nextCovered = [&]() -> const RawToken* {
        for (;;) {
            if (c == covered.size()) {
                if (!moreTokens) return nullptr;
                // The last token stays: an ordinal indicator looks at it.
                if (!covered.empty()) covered.erase(covered.begin(), covered.end() - 1);
                c = covered.size();
                moreTokens = more->next(covered, covered.size() + kCoveredBatch);
                continue;
            }
            const RawToken* tok = &covered[c++];
            if (tok->kind != RawKind::Space) return tok;
        }
    };
    std::size_t a = 0;
    bool first = true;
    do {
        beginContent();
        terminalSeen_ = false;
        Item* item = add(parent());
        set(item, tagName_, SubTagName());
        markProsody(item);
        speakable_ = true;
        const std::size_t b = aliasPieceEnd(alias, a);
        set(item, aliasName_, alias.substr(a, b - a));
        sentenceUnits_ += b - a;
        a = b;
        if (!lang.empty()) set(item, "xml:lang", fromLatin1(lang));
        if (cls) set(item, className_, fromLatin1(cls));
        if (!first) continue;
        first = false;
        // The covered text is shown, never spoken: past a piece's worth of tokens, the rest of it is one
        // token, so it never makes more items than a sentence may hold.
        std::size_t units = 0;
        for (const RawToken* tok = nextCovered(); tok != nullptr; tok = nextCovered()) {
            if (units >= kAliasPieceUnits && more != nullptr) {
                token(item, trim(more->text().substr(tok->offset)), type);
                break;
            }
            token(item, tok->text, type);
            units += tok->text.size();
        }
    } while (a < alias.size());
}

void TreeBuilder::plainText(std::u16string_view text) {
    std::size_t start = !text.empty() && text.front() == u'\uFEFF' ? 1 : 0;
    constexpr std::size_t kPiece = 1 << 16;
    auto white = [this](char16_t u) {
        return isSeparator(u) || (u != 0 && kvt_wcschr(processor_->spaces, u));
    };
    while (start < text.size()) {
        // A piece ends at a line end within another piece's length, else after any white space, else
        // (text without any) at the end, and takes the whole run of white space after it: no token and no
        // run of white space, which may hold a paragraph's end, spans two pieces, so the cut changes nothing.
        const std::size_t end = std::min(text.size(), start + kPiece);
        const std::size_t reach = std::min(text.size(), end + kPiece);
        std::size_t e = end;
        while (e < reach && !isLineBreak(text[e - 1])) ++e;
        if (!isLineBreak(text[e - 1]))
            for (e = end; e < text.size() && !white(text[e - 1]);) ++e;
        while (e < text.size() && white(text[e])) ++e;
        this->text(text.substr(start, e - start), 0, start, e < text.size());
        start = e;
    }
}

void TreeBuilder::text(std::u16string_view text, long line, std::size_t offset, bool more) {
    work_.swap(carried_);
    carried_.clear();
    std::size_t done = carriedDone_;  // tokens at the start of work_ handled in the last call
    carriedDone_ = 0;
    work_.append(prepared(text));
    TextCutter cutter(processor_, reporter_, work_, root_ != nullptr && !afterParagraph_, line, offset);
    // Tokens are cut a batch at a time and dropped once handled, but for the one before the next, which a
    // sign looks back at; a number looks kNumberLookahead tokens ahead.
    constexpr std::size_t kBatch = 256;
    RawTokens& t = tokens_;
    t.clear();
    // No look ahead or back crosses a paragraph break: the tokens after one wait in `beyond` until it is
    // passed, and those before it are dropped then. So a paragraph reads the same whether it comes after
    // others in one text or starts a text of its own (a job of nlp-it --jobs, a piece of a stream).
    RawTokens& beyond = beyond_;
    beyond.clear();
    bool fenced = false;      // t ends at a paragraph break, `beyond` holds what was cut after it
    std::size_t scanned = 0;  // t[0, scanned) holds no paragraph break
    // Most runs of white space are one unit, which is a paragraph's end only as U+2029.
    auto paragraphBreak = [](const RawToken& tok) {
        if (tok.kind != RawKind::Space) return false;
        return tok.text.size() == 1 ? tok.text[0] == u'\u2029' : lineBreaks(tok.text) >= 2;
    };
    bool uncut = true;  // the cutter has more
    // The normalizer's spans look further both ways.
    const std::size_t ahead = normalizer_ ? std::max(normalize::kNumberLookahead, normalize::kLookahead)
                                          : normalize::kNumberLookahead;
    const std::size_t behind = normalizer_ ? normalize::kLookbehind : 1;
    for (std::size_t i = 0;;) {
        if (fenced && i >= t.size()) {
            t.swap(beyond);
            beyond.clear();
            fenced = false;
            i = scanned = done = 0;
            continue;
        }
        if (!fenced && uncut && t.size() - i <= ahead) {
            if (i > behind) {
                const std::size_t dropped = i - behind;
                t.erase(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(dropped));
                scanned = scanned > dropped ? scanned - dropped : 0;
                done = done > dropped ? done - dropped : 0;
                i = behind;
            }
            uncut = cutter.next(t, t.size() + kBatch);
            continue;
        }
        if (!fenced) {
            // The last token may still grow while the cutter has more (a run of spaces cut in two).
            const std::size_t settled = uncut && !t.empty() ? t.size() - 1 : t.size();
            scanned = std::max(scanned, i);
            // Tokens that start before the cutter's last paragraph end hold none: most batches need no
            // look (the pipeline over the whole of fortunes-it 1856.9 M to 1850.3 M instructions, callgrind).
            const std::size_t lastBreak = cutter.lastParagraphBreak();
            if (scanned < settled &&
                (lastBreak == std::u16string_view::npos || lastBreak < t[scanned].offset))
                scanned = settled;
            for (; scanned < settled; ++scanned)
                if (paragraphBreak(t[scanned])) {
                    beyond.assign(t.begin() + static_cast<std::ptrdiff_t>(scanned + 1), t.end());
                    t.resize(scanned + 1);
                    fenced = true;
                    break;
                }
        }
        if (i < done) {
            i = std::min(done, t.size());
            continue;
        }
        // More text follows: the last tokens wait for it, with those a look back needs before them. The
        // first kept one is no ordinal indicator, which needs the digits before it in the same cut.
        if (!fenced && more && t.size() - i <= ahead) {
            std::size_t keep = std::min(i, behind);
            while (keep < i && t[i - keep].kind == RawKind::Ordinal) ++keep;
            if (i < t.size() || keep > 0) {
                carried_.assign(std::u16string_view(work_).substr(t[i - keep].offset));
                carriedDone_ = keep;
            }
            break;
        }
        if (i >= t.size()) break;
        // Nothing the checks above look at changes while tokens are handled: up to `end` they would pass
        // again, so they are made once for that stretch, not at every token (with the one-unit test of
        // paragraphBreak, the pipeline over the whole of fortunes-it 1912.6 M to 1887.8 M instructions,
        // callgrind).
        const std::size_t end = fenced || (!uncut && !more) ? t.size() : t.size() - ahead;
        while (i < end) {
            const RawToken& tok = t[i];
            afterParagraph_ = false;
            if (tok.kind == RawKind::Space) {
                afterParagraph_ = paragraphBreak(tok);
                if (root_) {
                    if (terminalSeen_ && !(openBrackets_ > 0 && goesOnInside(t, i + 1))) pendingEnd_ = true;
                    // A blank line ends a paragraph, and so a sentence.
                    if (afterParagraph_) pendingEnd_ = true;
                    if (sentenceTokens_ >= kMaxSentenceTokens || sentenceUnits_ >= kMaxSentenceUnits)
                        pendingEnd_ = true;
                }
                terminalSeen_ = false;
                ++i;
                continue;
            }
            const unsigned offers = normalizer_ ? normalizer_->offers(t, i) : 0;
            if (offers != 0 && emitNormalized(t, i, offers)) continue;
            if (tok.kind == RawKind::Digits || isPunct(tok, u'-') || isPunct(tok, u'+')) {
                if (auto plan = normalize::planNumber(t, i)) {
                    beginContent();
                    emitNumber(*plan, t, i);
                    i += plan->count;
                    terminalSeen_ = false;
                    continue;
                }
            }
            beginContent();
            emitPlain(parent(), t, i, 1);
            terminalSeen_ = isTerminal(tok) || (terminalSeen_ && isClosing(tok));
            if (isPunct(tok, u'(')) ++openBrackets_;
            if (isPunct(tok, u')') && openBrackets_ > 0) --openBrackets_;
            ++i;
        }
    }
}

// ---- SSML leaves -----------------------------------------------------------------------------------------

void TreeBuilder::sub(std::u16string_view alias, std::u16string_view text, const std::string& lang) {
    const std::u16string mapped = prepared(alias);
    const std::u16string content = prepared(text);
    TextCutter covered(processor_, reporter_, content, true);
    emitSub(mapped, {}, &covered, kTypeSub, lang);
}

void TreeBuilder::sayAs(const std::string& kind, std::u16string_view text, const std::string& lang, long line,
                        const std::string& format) {
    const std::u16string_view content = trim(text);
    if (normalizer_ && !content.empty() && sayAsNormalized(kind, format, content, lang, line)) return;
    const char* moduleKind = moduleSayAsKind(kind);
    if (!moduleKind) {
        reporter_.warn("SSML line " + std::to_string(line) + ": say-as \"" + kind +
                       "\" is not supported; its text is spoken as it stands");
        this->text(text, line);
        return;
    }
    if (content.empty()) return;
    if (!converter_) {
        reporter_.warn("the module has no converter registry; say-as text is spoken as it stands");
        this->text(text, line);
        return;
    }
    // Digits and characters are read one by one, so a long text is read a piece at a time: its words never
    // pile up in one string.
    const std::string_view k(moduleKind);
    if (content.size() <= kTokenPieceUnits || (k != "digits" && k != "characters")) {
        sayAsPiece(kind, moduleKind, content, lang, line);
        return;
    }
    for (std::size_t at = 0; at < content.size();) {
        std::size_t n = std::min(kTokenPieceUnits, content.size() - at);
        if (at + n < content.size() && content[at + n - 1] >= 0xD800 && content[at + n - 1] <= 0xDBFF) --n;
        sayAsPiece(kind, moduleKind, content.substr(at, n), lang, line);
        at += n;
    }
}

void TreeBuilder::sayAsPiece(const std::string& kind, const char* moduleKind, std::u16string_view content,
                             const std::string& lang, long line) {
    bool dropped = false;
    std::string narrow = narrowForConverters(prepared(content), dropped);
    if (dropped)
        reporter_.note("SSML line " + std::to_string(line) + ": characters beyond U+00FF left out of say-as");
    std::string words;
    if (narrow.empty() || !runConverter({true, moduleKind, narrow}, words)) {
        this->text(content, line);
        return;
    }
    std::u16string alias = widen(words);
    if (trim(alias).empty()) {
        reporter_.warn("SSML line " + std::to_string(line) + ": say-as \"" + kind +
                       "\" gave no words for \"" + toUtf8(content) + "\"; the text is spoken as it stands");
        this->text(content, line);
        return;
    }
    const std::u16string covered(content);
    TextCutter cutter(processor_, reporter_, covered, true, line);
    emitSub(alias, {}, &cutter, kTypeNumber, lang);
}

namespace {

// Where the piece of a long "ph" that starts at `from` ends: at the last syllable mark ("|") within
// kAliasPieceUnits units, else the last phone mark ("-"), else there; the mark itself is dropped.
std::size_t phonemePieceEnd(std::u16string_view ph, std::size_t from) {
    if (ph.size() - from <= kAliasPieceUnits) return ph.size();
    const std::u16string_view window = ph.substr(from, kAliasPieceUnits);
    for (char16_t mark : {u'|', u'-'}) {
        const std::size_t at = window.rfind(mark);
        if (at != std::u16string_view::npos && at > 0) return from + at;
    }
    return from + kAliasPieceUnits;
}

}  // namespace

void TreeBuilder::phoneme(std::u16string_view ph, std::u16string_view text, const std::string& lang) {
    // A pronunciation of thousands of syllables would make one word and one tree of them: it is given in
    // pieces, a phoneme item each, the text on the first.
    std::u16string_view content = trim(text);
    std::size_t from = 0;
    do {
        beginContent();
        terminalSeen_ = false;
        Item* item = add(parent());
        speakable_ = true;
        set(item, "tag", PhonemeTagName());
        markProsody(item);
        const std::size_t end = phonemePieceEnd(ph, from);
        set(item, "ph", ph.substr(from, end - from));
        sentenceUnits_ += end - from + content.size();
        if (!lang.empty()) set(item, "xml:lang", fromLatin1(lang));
        Item* leaf = add(item);
        set(leaf, "text", prepared(content));
        content = {};
        from = end < ph.size() && (ph[end] == u'|' || ph[end] == u'-') ? end + 1 : end;
    } while (from < ph.size());
}

void TreeBuilder::pause(const std::string& time, const std::string& lang, long line) {
    // Before the first word there is nothing to pause after.
    if (!root_) {
        reporter_.note("SSML line " + std::to_string(line) + ": a break before any text is dropped");
        return;
    }
    Item* item = add(parent());
    set(item, "tag", BreakTagName());
    set(item, "time", fromLatin1(time));
    if (!lang.empty()) set(item, "xml:lang", fromLatin1(lang));
    if (terminalSeen_) pendingEnd_ = true;
    // Breaks alone make no sentence long, but an endless row of them would make one tree.
    if (++sentenceUnits_ >= kMaxSentenceUnits + kSentenceCutReach) pendingEnd_ = true;
}

}  // namespace engine
