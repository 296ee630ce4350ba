// What the utterance stages share: the feature names, one stage call's state, and small tree helpers.
#ifndef NLP_IT_STAGE_COMMON_H
#define NLP_IT_STAGE_COMMON_H

#include "host_codes.h"
#include "host_text.h"
#include "host_tree.h"
#include "module/feature_names.h"
#include "module/plain_paths.h"
#include "nlp_it.h"

namespace nlp_it {

// Whether two terminated texts are equal. The stages compare a type or tag with a short constant for
// every item; done here rather than through the host's kvt_wcscmp, the pipeline runs 0.5% fewer
// instructions (callgrind over fortunes-it).
inline bool sameText(const char16_t* a, const char16_t* b) {
    for (; *a == *b; ++a, ++b)
        if (*a == 0) return true;
    return false;
}

// The length of a terminated text. Word to phrase counts every word's name; through the host's kvt_wcslen
// that cost 0.08% of the pipeline's instructions (callgrind over fortunes-it).
inline size_t textLength(const char16_t* text) {
    size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

// One call of a stage: its processor, the names, and whether work was lost because the host ran out of
// memory, which the stage's result reports.
class StageCall {
  public:
    // The names are the module's own: a record may be the host's copy, with nothing of the module's
    // beside it.
    explicit StageCall(const LangProcessor* processor)
        : processor(processor),
          extensions_(trustedExtensions()),
          addTaggedDaughter_(taggedDaughterMaker(extensions_)),
          subtreeInheritAtt_(subtreeInheritAtt(extensions_)) {
        internNames(names, extensions_);
    }
    StageCall(const StageCall&) = delete;
    StageCall& operator=(const StageCall&) = delete;

    const LangProcessor* const processor;
    FeatureNames names;

    // An item is in this module's language when its own or inherited "xml:lang" is the processor's locale.
    bool inLanguage(Item* item) const { return IsHasInheritAtt(item, names.lang, processor->locale) != 0; }

    // inLanguage's answer for every item below `top` (1 or 0) when the library knows that they all
    // inherit it from `top`; -1 when it does not know, or offers no such answer.
    int languageBelow(Item* top) const {
        if (subtreeInheritAtt_ == nullptr) return -1;
        const int answer = subtreeInheritAtt_(top, names.lang, processor->locale);
        return answer < 0 ? -1 : answer != 0 ? 1 : 0;
    }

    // The "tag" of an item equals the given tag name; an item without "tag" is of no kind.
    bool hasTag(Item* item, const char16_t* tag) const {
        if (item == nullptr) return false;
        const char16_t* own = item_feat_wstring(item, names.tag);
        if (own == tag) return own != nullptr;
        return own != nullptr && sameText(own, tag);
    }

    // A new last daughter carrying "tag" and one more feature; nullptr when the host could not make one.
    // One host call where the library offers it, instead of three: 4.4% fewer instructions over the
    // pipeline (callgrind over fortunes-it).
    Item* addTagged(Item* owner, const char16_t* tag, const char* name, const char16_t* value) {
        if (addTaggedDaughter_ != nullptr) {
            Item* item = addTaggedDaughter_(owner, tag, name, value);
            if (item == nullptr) lose();
            return item;
        }
        Item* item = item_add_daughter(owner, nullptr);
        if (item == nullptr) {
            lose();
            return nullptr;
        }
        set(item, names.tag, tag);
        set(item, name, value);
        return item;
    }

    // Sets a feature; a value the host could not store is work lost.
    void set(Item* item, const char* name, const char16_t* value) {
        if (extensions_ != nullptr) {
            if (extensions_->setWstringChecked(item, name, value) != 0) lose();
            return;
        }
        item_set_wstring(item, name, value);
        const char16_t* stored = item_feat_wstring(item, name);
        if (stored == nullptr || (stored != value && kvt_wcscmp(stored, value) != 0)) lose();
    }

    int result() const { return lost_ ? UTILS_NO_MEMORY : 0; }
    void lose() { lost_ = true; }

  private:
    const ItemExtensions* const extensions_;
    const AddTaggedDaughter addTaggedDaughter_;
    const SubtreeInheritAtt subtreeInheritAtt_;
    bool lost_ = false;
};

// The language test for a pass over many items below `top` that share their parent. An item without its
// own "xml:lang" inherits its parent's, so such items of one parent share one answer, which the host is
// asked for once; where the library answers for all of `top`, that answer alone (token to word, whole
// corpus 1,630.0 M to 1,622.5 M instructions, 0.46%). Only for a pass that changes no "xml:lang" and calls no
// host code that could.
class SharedLanguage {
  public:
    SharedLanguage(const StageCall& call, Item* top) : call_(call), below_(call.languageBelow(top)) {}

    bool inLanguage(Item* item) {
        if (below_ >= 0) return below_ != 0;
        if (item_feat_wstring(item, call_.names.lang) != nullptr) return call_.inLanguage(item);
        Item* parent = item_parent(item);
        if (parent == nullptr) return call_.inLanguage(item);
        if (parent != parent_) {
            parent_ = parent;
            answer_ = call_.inLanguage(item);
        }
        return answer_;
    }

  private:
    const StageCall& call_;
    const int below_;
    Item* parent_ = nullptr;
    bool answer_ = false;
};

// The language test for the items below one top, in a call that sets no "xml:lang" and calls no host code
// that could: one question for them all where the library can answer it, one per item otherwise. Word to
// phone and word to phrase ask it for every word: asked once, the whole corpus ran 1,630.0 M instead of
// 1,665.0 M instructions (2.1%, callgrind over fortunes-it).
class LanguageBelow {
  public:
    LanguageBelow(const StageCall& call, Item* top) : call_(call), shared_(call.languageBelow(top)) {}

    bool inLanguage(Item* item) const { return shared_ >= 0 ? shared_ != 0 : call_.inLanguage(item); }

  private:
    const StageCall& call_;
    const int shared_;
};

// A walk bounded by the item itself finds a word below it.
inline bool hasWordBelow(Item* item, const char16_t* wordTag) {
    return utt_walk_next_tag(item, item, 1, wordTag) != nullptr;
}

}  // namespace nlp_it

#endif  // NLP_IT_STAGE_COMMON_H
