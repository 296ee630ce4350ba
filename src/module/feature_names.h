// The feature names the module reads and sets, and the host library's services beyond the contract.
#ifndef NLP_IT_FEATURE_NAMES_H
#define NLP_IT_FEATURE_NAMES_H

#include <cstddef>

#include "host_tree.h"

namespace nlp_it {

// The host library's extensions, or null. They are taken only from the library whose tree functions the
// module calls: a host may link a tree of its own into its executable beside another libUtils, whose
// extensions would then be handed the host's items and names. The library lists its own definitions of
// the tree functions its extensions work with, and these are compared with the ones the module is bound to.
inline const ItemExtensions* trustedExtensions() {
    if (item_extensions == nullptr) return nullptr;
    const ItemExtensions* ext = item_extensions();
    if (ext == nullptr || ext->internName == nullptr || ext->setWstringChecked == nullptr) return nullptr;
    const bool sameLibrary =
        ext->ownAddDaughter == &item_add_daughter && ext->ownFeatWstring == &item_feat_wstring &&
        ext->ownFeatPresent == &item_feat_present && ext->ownSetWstring == &item_set_wstring &&
        ext->ownInheritAtt == &IsHasInheritAtt;
    return sameLibrary ? ext : nullptr;
}

using AddTaggedDaughter = decltype(ItemExtensions::addTaggedDaughter);
using SubtreeInheritAtt = decltype(ItemExtensions::subtreeInheritAtt);
using ExtensionsSize = size_t (*)(const ItemExtensions* table);

// Whether the trusted table holds the entry of `size` bytes at `offset`. A library of before an appended
// entry has a shorter table and no item_extensions_size, so such an entry is read only where that function
// vouches for it.
inline bool holdsEntry(const ItemExtensions* ext, ExtensionsSize sizeOf, size_t offset, size_t size) {
    return ext != nullptr && sizeOf != nullptr && sizeOf(ext) >= offset + size;
}

// The trusted table's entry that makes a tagged daughter, or null.
inline AddTaggedDaughter taggedDaughterMaker(const ItemExtensions* ext,
                                             ExtensionsSize sizeOf = &item_extensions_size) {
    return holdsEntry(ext, sizeOf, offsetof(ItemExtensions, addTaggedDaughter), sizeof(AddTaggedDaughter))
               ? ext->addTaggedDaughter
               : nullptr;
}

// The trusted table's entry that answers for a whole subtree, or null.
inline SubtreeInheritAtt subtreeInheritAtt(const ItemExtensions* ext,
                                           ExtensionsSize sizeOf = &item_extensions_size) {
    return holdsEntry(ext, sizeOf, offsetof(ItemExtensions, subtreeInheritAtt), sizeof(SubtreeInheritAtt))
               ? ext->subtreeInheritAtt
               : nullptr;
}

// The feature names the stages read and set. Interned ones are found by address; plain texts work the
// same, only slower.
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

// Every name interned by the host library whose extensions these are; the plain texts without them.
void internNames(FeatureNames& names, const ItemExtensions* ext);

}  // namespace nlp_it

#endif  // NLP_IT_FEATURE_NAMES_H
