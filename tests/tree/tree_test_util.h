// Helpers shared by the tree tests.
#ifndef NLP_IT_TESTS_TREE_TEST_UTIL_H
#define NLP_IT_TESTS_TREE_TEST_UTIL_H

#include <string>
#include <vector>

#include "utils_host.h"

namespace tree_test {

// Owns a root for the length of a test.
struct Tree {
    Item* root = utt_create();
    Tree() = default;
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    ~Tree() { utt_free(root); }
};

// A null tag leaves the new item untagged, and a null item from item_add_daughter is passed on to
// the caller.
inline Item* add(Item* owner, const char16_t* tag = nullptr) {
    Item* item = item_add_daughter(owner, nullptr);
    if (item != nullptr && tag != nullptr) item_set_wstring(item, "tag", tag);
    return item;
}

// The marker text keeps a missing feature apart from one that holds an empty string.
inline std::u16string value(Item* item, const char* name) {
    const char16_t* v = item_feat_wstring(item, name);
    return v != nullptr ? std::u16string(v) : std::u16string(u"<absent>");
}

// The root is both start and bound, and each hit becomes the next start, so the root itself is not
// listed.
inline std::vector<Item*> walkForward(Item* root, const char16_t* tag) {
    std::vector<Item*> seen;
    for (Item* at = utt_walk_next_tag(root, root, 1, tag); at != nullptr;
         at = utt_walk_next_tag(at, root, 1, tag))
        seen.push_back(at);
    return seen;
}

// Hits come nearest first, and the item the walk starts from is left out.
inline std::vector<Item*> walkBackward(Item* from, Item* root, const char16_t* tag) {
    std::vector<Item*> seen;
    for (Item* at = utt_walk_prev_tag(from, root, 1, tag); at != nullptr;
         at = utt_walk_prev_tag(at, root, 1, tag))
        seen.push_back(at);
    return seen;
}

}  // namespace tree_test

#endif  // NLP_IT_TESTS_TREE_TEST_UTIL_H
