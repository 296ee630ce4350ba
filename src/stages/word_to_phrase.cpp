// Word to phrase: the pauses after words and the break mark.
#include "module/char_classes.h"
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
// a delay.
void punctuationPass(StageCall& call, Item* root, const char16_t* tokenTag, const char16_t* wordTag) {
    PrecedingWord preceding(root, tokenTag, wordTag);
    for (Item* token = utt_walk_next_tag(root, root, 1, tokenTag); token != nullptr;
         token = utt_walk_next_tag(token, root, 1, tokenTag)) {
        // Every token moves the cursor, punctuation or not.
        Item* word = preceding.before(token);
        const char16_t* type = item_feat_wstring(token, call.names.type);
        if (type == nullptr || !sameText(type, kTypePunc)) continue;
        // The mark is read only for a word that takes a delay (0.07% of the pipeline's instructions).
        if (word == nullptr || item_feat_present(word, call.names.delay) != 0) continue;
        Item* leaf = item_daughter(token);
        const char16_t* text = leaf != nullptr ? item_feat_wstring(leaf, call.names.text) : nullptr;
        bool pause = text != nullptr && isMember(call.processor->pauseMarks, text[0]);
        call.set(word, call.names.delay, pause ? kDelayLong : kDelayShort);
    }
}

// The break mark and the length rule in one walk. The length rule reads only delays and names, which
// the mark leaves alone, and sets a delay only on words the walk has passed, so each word still gets its
// mark before any delay of the rule's.
void markAndSplitPass(StageCall& call, Item* root) {
    const char16_t* wordTag = WordTagName();
    RunSplitter splitter(call, root, wordTag);
    for (Item* word = utt_walk_next_tag(root, root, 1, wordTag); word != nullptr;
         word = utt_walk_next_tag(word, root, 1, wordTag)) {
        if (call.inLanguage(word)) call.set(word, call.names.brk, kBreakMark);
        splitter.word(word);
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
    punctuationPass(call, root, tokenTag, wordTag);
    markAndSplitPass(call, root);
    return call.result();
}
