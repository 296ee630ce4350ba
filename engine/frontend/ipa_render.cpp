/*
 * Turns one sentence tree into a line of IPA, and on request into word records and word places.
 * The walk in sentence() meets tokens, subs and phonemes ahead of their words, so each sets the
 * source span that the next words take. Separators and pauses are written late: a word or mark
 * only records itself in last_ and pendingPause_, and the next one decides what goes between.
 * sentence() resets this state, so one renderer can serve sentence after sentence.
 */
#include "ipa_render.h"

#include "tree/tree_walk.h"
#include "utf8.h"

namespace frontend {

namespace {

bool is(const char16_t* value, std::u16string_view text) {
    return value != nullptr && std::u16string_view(value) == text;
}

// Marks that open what follows them, written against the next word; the rest close what came before.
bool opens(std::u16string_view mark) {
    return mark == u"(" || mark == u"[" || mark == u"{" || mark == u"<" || mark == u"\u00BF" ||
           mark == u"\u00A1";
}

}  // namespace

// Feature names are interned once here because the walk looks them up for item after item. espeak_
// stays null for the other notation, and the methods below test that pointer to choose their
// behaviour.
SentenceRenderer::SentenceRenderer(const RenderOptions& options, SourceSpans* spans,
                                   engine::HostServices* host)
    : options_(options),
      spans_(spans),
      host_(host),
      tone_(item_intern_name("tone")),
      name_(item_intern_name("name")),
      type_(item_intern_name("type")),
      text_(item_intern_name("text")) {
    if (options_.notation == Notation::Espeak) {
        engine::EspeakStyle style;
        style.tie = options_.tie;
        style.syllables = options_.syllables;
        style.stress = options_.stress;
        style.phoneSeparator = options_.phoneSeparator;
        style.syllableSeparator = options_.syllableSeparator;
        espeak_ = std::make_unique<engine::EspeakWriter>(style);
    }
}

// Clearing the pointer makes sure a pause is written once, whether the next word or the sentence's
// end asks for it.
void SentenceRenderer::flushPause(std::string& line) {
    if (pendingPause_) line += pendingPause_;
    pendingPause_ = nullptr;
}

// Called before a word or an opening mark. The pause goes ahead of the separator: after a word
// with pause 1, the default options give " |" and then " ". At the start of a line or after an
// opening mark nothing is written, so "(" touches its word.
void SentenceRenderer::separate(std::string& line) {
    if (last_ == Last::Word || last_ == Last::Closing) {
        flushPause(line);
        line += options_.wordSeparator;
    }
}

void SentenceRenderer::punctuation(std::u16string_view whole, std::string& line) {
    // The text's own mark stands where the pause is: no second one for the pause.
    if (espeak_) pendingPause_ = nullptr;
    std::u16string_view mark = whole;
    std::u16string kept;
    if (options_.someMarks) {
        // Keeps the wanted characters in their order: with marks ".", a token "?." becomes ".".
        // When none is left the method returns before last_ changes, so the next separator is
        // written as if the mark were absent.
        for (char16_t c : whole)
            if (options_.marks.find(c) != std::u16string::npos) kept += c;
        if (kept.empty()) return;
        mark = kept;
    }
    bool opening = opens(mark);
    // A straight quote has no direction, so quoteOpen_ alternates: the first in a sentence opens,
    // the second closes.
    if (mark == u"\"") {
        opening = !quoteOpen_;
        quoteOpen_ = !quoteOpen_;
    }
    if (opening) {
        separate(line);
        engine::appendUtf8(line, mark);
        last_ = Last::Opening;
        return;
    }
    // No separator before a closing mark. Outside espeak a pending pause stays pending and so
    // lands after the mark: "casa, |".
    engine::appendUtf8(line, mark);
    last_ = Last::Closing;
}

// Appends the word's syllables to ipa and sets any once one is found; the caller must pass any as
// false. With phone separator "_" and syllable separator "-", the phones k a and stressed f ɛ give
// "k_a-ˈf_ɛ"; with an empty syllable separator the phone separator stands at the boundary too.
void SentenceRenderer::wordIpa(Item* w, std::string& ipa, bool& any) {
    if (espeak_) {
        any = espeak_->word(w, ipa);
        return;
    }
    const char16_t* syllable = SyllableTagName();
    const char16_t* phone = PhoneTagName();
    for (Item* s = item_daughter(w); s; s = item_next(s)) {
        if (!engine::hasTag(s, syllable)) continue;
        const char16_t* tone = item_feat_wstring(s, tone_);
        // Only a tone of exactly "1" is stress; a missing tone or a longer text is not.
        const bool stressed = options_.stress && tone != nullptr && tone[0] == u'1' && tone[1] == 0;
        if (any) {
            // IPA writes the stress mark in place of the syllable boundary: kafˈfɛ.
            if (!(stressed && options_.syllableSeparator == "."))
                ipa +=
                    options_.syllableSeparator.empty() ? options_.phoneSeparator : options_.syllableSeparator;
        }
        if (stressed) ipa += "\u02C8";
        bool firstPhone = true;
        for (Item* p = item_daughter(s); p; p = item_next(p)) {
            if (!engine::hasTag(p, phone)) continue;
            if (!firstPhone) ipa += options_.phoneSeparator;
            firstPhone = false;
            const char16_t* name = item_feat_wstring(p, name_);
            if (name) engine::appendUtf8(ipa, std::u16string_view(name));
        }
        any = true;
    }
}

void SentenceRenderer::word(Item* w, std::string& line, std::vector<WordOut>* words, const Span& span) {
    std::string& ipa = wordIpa_;
    ipa.clear();
    bool any = false;
    wordIpa(w, ipa, any);
    // Without strip the last phone gets its separator as well, and the word record built below
    // carries it too.
    if (any && !options_.strip) ipa += options_.phoneSeparator;
    // The index advances for each word, even one the espeak notation leaves out, so it counts the
    // tree's words and not the written ones.
    const int pause = pauses_.pauseAfter(w, wordIndex_++);

    // A voice cannot say a word without syllables (an interjection such as Mmm, letters without a
    // vowel): the espeak notation leaves it and its pause out.
    if (any || !espeak_) {
        // Must come before begin is taken, so that the place covers the word alone, and before
        // pauseMark_ is reset below, since the previous word's pause may still point to it.
        separate(line);
        const std::size_t begin = line.size();
        if (any) {
            line += ipa;
        } else {
            line += "\u27E8";
            const char16_t* name = item_feat_wstring(w, name_);
            if (name) engine::appendUtf8(line, std::u16string_view(name));
            line += "\u27E9";
        }
        if (keepPlaces_) {
            const char16_t* name = item_feat_wstring(w, name_);
            places_.push_back({begin, line.size(), name ? engine::toUtf8(name) : std::string(), any});
        }
        last_ = Last::Word;
        if (espeak_) {
            // A comma is the default. pendingPause_ points into this buffer, so when sentence()
            // later puts the text's own mark there, the pending pause changes with it.
            pauseMark_[0] = ',';
            pauseFromText_ = false;
            pendingPause_ = options_.pauses && pause != 0 ? pauseMark_ : nullptr;
        } else {
            pendingPause_ = !options_.pauses ? nullptr : pause == 1 ? " |" : pause == 2 ? " \u2016" : nullptr;
        }
    }

    // A word left out of the espeak line still gets a record, with empty ipa.
    if (!words) return;
    WordOut out;
    const char16_t* name = item_feat_wstring(w, name_);
    if (name) out.text = engine::toUtf8(name);
    out.ipa = any ? ipa : std::string();
    if (host_ && name)
        if (auto t = host_->transcribe(name)) out.transcription = std::string(*t);
    out.span = span;
    out.pause = pause;
    words->push_back(std::move(out));
}

void SentenceRenderer::sentence(Item* root, std::string& line, std::vector<WordOut>* words) {
    const char16_t* token = TokenTagName();
    const char16_t* word = WordTagName();
    const char16_t* sub = SubTagName();
    const char16_t* phoneme = PhonemeTagName();
    last_ = Last::Nothing;
    pendingPause_ = nullptr;
    pauses_.place(root);
    wordIndex_ = 0;
    quoteOpen_ = false;
    places_.clear();
    const bool track = words != nullptr && spans_ != nullptr;
    Item* owner = nullptr;  // the token, sub or phoneme whose words come next
    Span span;
    bool spanOpen = false;
    engine::walkTree(
        root,
        [&](Item* item, int) {
            if (engine::hasTag(item, word)) {
                // The span belongs only to words directly under the current owner; others get an
                // empty one.
                this->word(item, line, words, item_parent(item) == owner ? span : Span{});
                return false;
            }
            if (engine::hasTag(item, token)) {
                Item* leaf = item_daughter(item);
                const std::u16string_view text = leaf ? engine::feature(leaf, text_) : std::u16string_view();
                if (track) {
                    // next() searches forward from the last match, so it is called once per token,
                    // in text order.
                    const Span found = spans_->next(text);
                    Item* parent = item_parent(item);
                    // Later tokens of a sub widen its span: tokens at bytes 0-4 and 5-9 give its
                    // words 0-9.
                    if (parent == owner && spanOpen && engine::hasTag(parent, sub)) {
                        span.endByte = found.endByte;
                        span.endChar = found.endChar;
                    } else if (engine::hasTag(parent, sub)) {
                        owner = parent;
                        span = found;
                        spanOpen = true;
                    } else {
                        owner = item;
                        span = found;
                    }
                }
                const bool punc = is(item_feat_wstring(item, type_), u"punc") && !text.empty();
                // The first clause mark after a word replaces the comma; pauseFromText_ keeps
                // later marks from replacing it again.
                if (punc && espeak_ && pendingPause_ && !pauseFromText_ && engine::isClauseMark(text[0])) {
                    pauseMark_[0] = static_cast<char>(text[0]);
                    pauseFromText_ = true;
                }
                if (punc && options_.punctuation) punctuation(text, line);
                return true;
            }
            if (engine::hasTag(item, sub)) {
                owner = item;
                spanOpen = false;
                span = Span{};
                return true;
            }
            if (engine::hasTag(item, phoneme)) {
                if (track) {
                    Item* leaf = item_daughter(item);
                    span = spans_->next(leaf ? engine::feature(leaf, text_) : std::u16string_view());
                    owner = item;
                }
                return true;
            }
            // Text leaves hold no items; containers and breaks may.
            return item_tag(item) != nullptr;
        },
        [](Item*, int) {});
    // The end of the sentence is a pause of its own: a mark there only when the text has one.
    if (espeak_ && !pauseFromText_) pendingPause_ = nullptr;
    flushPause(line);
}

}  // namespace frontend
