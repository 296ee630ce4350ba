// What the utterance stages share: the feature names, one stage call's state, and small tree helpers.
#ifndef NLP_IT_STAGE_COMMON_H
#define NLP_IT_STAGE_COMMON_H

#include <initializer_list>

#include "host_codes.h"
#include "host_text.h"
#include "host_tree.h"
#include "nlp_it.h"

namespace nlp_it {

// The host library's interned copy of a name, which it finds by address; a host library without
// item_intern_name gets the text itself.
inline const char* internName(const char* text) {
    return item_intern_name != nullptr ? item_intern_name(text) : text;
}

// The feature names the stages read and set. A stage call interns those it uses; the others stay
// plain texts, which work the same, only slower.
struct FeatureNames {
    const char* tag = "tag";
    const char* name = "name";
    const char* lang = "xml:lang";
    const char* type = "type";
    const char* text = "text";
    const char* alias = "alias";
    const char* ph = "ph";
    const char* tone = "tone";
    const char* delay = "delay";
    const char* time = "time";
    const char* brk = "break";
};
using NameField = const char* FeatureNames::*;

// One call of a stage: its processor, the names, and whether work was lost because the host ran out of
// memory, which the stage's result reports.
class StageCall {
  public:
    StageCall(const LangProcessor* processor, std::initializer_list<NameField> used) : processor(processor) {
        for (NameField field : used) names.*field = internName(names.*field);
    }
    StageCall(const StageCall&) = delete;
    StageCall& operator=(const StageCall&) = delete;

    const LangProcessor* const processor;
    FeatureNames names;

    // An item is in this module's language when its own or inherited "xml:lang" is the processor's locale.
    bool inLanguage(Item* item) const { return IsHasInheritAtt(item, names.lang, processor->locale) != 0; }

    // The "tag" of an item equals the given tag name; an item without "tag" is of no kind.
    bool hasTag(Item* item, const char16_t* tag) const {
        if (item == nullptr) return false;
        const char16_t* own = item_feat_wstring(item, names.tag);
        if (own == tag) return own != nullptr;
        return own != nullptr && kvt_wcscmp(own, tag) == 0;
    }

    // A new daughter carrying "tag"; nullptr when the host could not make one.
    Item* addTagged(Item* owner, const char16_t* tag) {
        Item* item = item_add_daughter(owner, nullptr);
        if (item != nullptr) item_set_wstring(item, names.tag, tag);
        return item;
    }

    void set(Item* item, const char* name, const char16_t* value) { item_set_wstring(item, name, value); }

    int result() const { return lost_ ? UTILS_NO_MEMORY : 0; }
    void lose() { lost_ = true; }

  private:
    bool lost_ = false;
};

// A walk bounded by the item itself finds a word below it.
inline bool hasWordBelow(Item* item, const char16_t* wordTag) {
    return utt_walk_next_tag(item, item, 1, wordTag) != nullptr;
}

}  // namespace nlp_it

#endif  // NLP_IT_STAGE_COMMON_H
