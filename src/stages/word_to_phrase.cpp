// Word to phrase: the pauses after words and the break mark.
#include "module/char_classes.h"
#include "stages/literal_text.h"
#include "stages/preceding_word.h"
#include "stages/split_long_runs.h"
#include "stages/stage_common.h"

namespace nlp_it {
namespace {

constexpr char16_t kDelayBreak[] = u"break";
constexpr char16_t kDelayLong[] = u"long";
constexpr char16_t kDelayShort[] = u"short";
constexpr char16_t kTypePunc[] = u"punc";
constexpr char16_t kBreakMark[] = u"1";

// The word before a break item takes the pause "break", whatever it had, and the break's "time".
void breakPass(StageCall& call, Item* root, const char16_t* breakTag, const char16_t* wordTag) {
    PrecedingWord preceding(root, breakTag, wordTag);
    for (Item* pause = utt_walk_next_tag(root, root, 1, breakTag); pause != nullptr;
         pause = utt_walk_next_tag(pause, root, 1, breakTag)) {
        Item* word = preceding.before(pause);
        if (word == nullptr) continue;
        call.set(word, call.names.delay, kDelayBreak);
        const char16_t* time = item_feat_wstring(pause, call.names.time);
        if (time != nullptr) call.set(word, call.names.time, time);
    }
}

// The word before a punctuation token takes "long" after a pause mark, else "short", unless it already has
// a delay. Whether it has one is known to the caller, which says it; the result says it after the token.
bool punctuate(StageCall& call, Item* word, bool hasDelay, Item* token) {
    const char16_t* type = item_feat_wstring(token, call.names.type);
    if (type == nullptr || !equalsLiteral(type, kTypePunc)) return hasDelay;
    // The mark is read only for a word that takes a delay (0.07% of the pipeline's instructions).
    if (hasDelay) return true;
    Item* leaf = item_daughter(token);
    const char16_t* text = leaf != nullptr ? item_feat_wstring(leaf, call.names.text) : nullptr;
    bool pause = text != nullptr && isMember(call.processor->pauseMarks, text[0]);
    call.set(word, call.names.delay, pause ? kDelayLong : kDelayShort);
    return true;
}

// Punctuation, the break mark and the length rule in one walk over the words. The tokens whose nearest
// word before them is a word are those from the first token after it up to the first token after the
// next word, so each word is given its punctuation before the mark and the length rule see it, as when
// the punctuation had a pass of its own. The length rule sets a delay only on words the walk has passed
// and the mark reads only the language, so neither changes what the punctuation of a later word finds.
// One walk fewer a word than a separate punctuation pass with its own cursor: 1.5% of the pipeline's
// instructions (callgrind over fortunes-it).
//
// Whether a word has a delay is asked once, before its punctuation: until the length rule reaches it,
// only its punctuation gives it one. Its tokens and the length rule then need not ask again (whole
// corpus: 3.1 M fewer instructions, 0.16%).
void punctuateMarkAndSplitPass(StageCall& call, Item* root, const char16_t* tokenTag,
                               const char16_t* wordTag) {
    RunSplitter splitter(call, root, wordTag);
    const LanguageBelow language(call, root);
    Item* word = utt_walk_next_tag(root, root, 1, wordTag);
    Item* token = word != nullptr ? utt_walk_next_tag(word, root, 1, tokenTag) : nullptr;
    while (word != nullptr) {
        Item* nextWord = utt_walk_next_tag(word, root, 1, wordTag);
        Item* stop = nextWord != nullptr ? utt_walk_next_tag(nextWord, root, 1, tokenTag) : nullptr;
        bool hasDelay = item_feat_wstring(word, call.names.delay) != nullptr;
        for (; token != stop; token = utt_walk_next_tag(token, root, 1, tokenTag))
            hasDelay = punctuate(call, word, hasDelay, token);
        if (language.inLanguage(word)) call.set(word, call.names.brk, kBreakMark);
        splitter.word(word, hasDelay);
        word = nextWord;
    }
    splitter.finish();
}

}  // namespace
}  // namespace nlp_it

extern "C" NLP_IT_API int IT_Word2Phrase(LangProcessor* processor, Item* root) {
    using namespace nlp_it;
    if (processor == nullptr || root == nullptr) return 0;
    const char16_t* tokenTag = TokenTagName();
    const char16_t* wordTag = WordTagName();
    const char16_t* breakTag = BreakTagName();
    StageCall call(processor);
    breakPass(call, root, breakTag, wordTag);
    punctuateMarkAndSplitPass(call, root, tokenTag, wordTag);
    return call.result();
}
