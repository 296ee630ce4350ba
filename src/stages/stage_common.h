// Small helpers shared by the utterance stages.
#ifndef NLP_IT_STAGE_COMMON_H
#define NLP_IT_STAGE_COMMON_H

#include "host_text.h"
#include "host_tree.h"
#include "nlp_it.h"

namespace nlp_it {

inline constexpr const char kFeatTag[] = "tag";
inline constexpr const char kFeatName[] = "name";
inline constexpr const char kFeatLang[] = "xml:lang";

// An item is in this module's language when its own or inherited "xml:lang" is the processor's locale.
inline bool inLanguage(const LangProcessor* processor, Item* item) {
    return IsHasInheritAtt(item, kFeatLang, processor->locale) != 0;
}

// A walk bounded by the item itself finds a word below it.
inline bool hasWordBelow(Item* item, const char16_t* wordTag) {
    return utt_walk_next_tag(item, item, 1, wordTag) != nullptr;
}

// The "tag" of an item equals the given tag name; an item without "tag" is of no kind.
inline bool hasTag(Item* item, const char16_t* tag) {
    if (item == nullptr) return false;
    const char16_t* own = item_feat_wstring(item, kFeatTag);
    if (own == tag) return own != nullptr;
    return own != nullptr && kvt_wcscmp(own, tag) == 0;
}

// A new daughter carrying "tag"; nullptr when the host could not make one.
inline Item* addTagged(Item* owner, const char16_t* tag) {
    Item* item = item_add_daughter(owner, nullptr);
    if (item != nullptr) item_set_wstring(item, kFeatTag, tag);
    return item;
}

}  // namespace nlp_it

#endif  // NLP_IT_STAGE_COMMON_H
