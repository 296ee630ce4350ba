// Pre-order walk of an utterance tree without recursion, with a call on entering and on leaving each item.
#ifndef NLP_IT_ENGINE_TREE_WALK_H
#define NLP_IT_ENGINE_TREE_WALK_H

#include <string_view>

#include "utils_host.h"

namespace engine {

// enter(item, depth) returns whether to go into the item's daughters; leave(item, depth) follows its
// subtree. The root itself is not visited; its daughters have depth 1.
template <class Enter, class Leave>
void walkTree(Item* root, Enter&& enter, Leave&& leave) {
    Item* node = item_daughter(root);
    int depth = 1;
    while (node) {
        if (enter(node, depth)) {
            if (Item* first = item_daughter(node)) {
                node = first;
                ++depth;
                continue;
            }
        }
        for (;;) {
            leave(node, depth);
            if (Item* next = item_next(node)) {
                node = next;
                break;
            }
            node = item_parent(node);
            --depth;
            if (node == nullptr || node == root) return;
        }
    }
}

inline std::u16string_view feature(Item* item, const char* name) {
    const char16_t* v = item_feat_wstring(item, name);
    return v ? std::u16string_view(v) : std::u16string_view();
}

// The library keeps tags that read as a tag name as that name's own text, so most answers need no
// comparison of the texts: a tag that is another tag name's own text differs by address alone, and only
// any other tag is compared by text. A walk that asks for one kind after another (a word, then a token)
// compared the texts of most items it passed: --format ipa --notation espeak over fortunes-it ran
// 2,110.3 M instructions with that, 2,099.0 M without.
inline bool hasTag(Item* item, const char16_t* tag) {
    const char16_t* v = item_tag(item);
    if (v == tag) return v != nullptr;
    if (v == nullptr || tag == nullptr) return false;
    static const char16_t* const kNames[] = {TokenTagName(), WordTagName(),    SyllableTagName(),
                                             PhoneTagName(), PhonemeTagName(), BreakTagName(),
                                             SubTagName()};
    for (const char16_t* name : kNames)
        if (v == name) return false;
    return std::u16string_view(v) == std::u16string_view(tag);
}

}  // namespace engine

#endif  // NLP_IT_ENGINE_TREE_WALK_H
