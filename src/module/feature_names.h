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
using ExtensionsSize = size_t (*)(const ItemExtensions* table);

// The trusted table's entry that makes a tagged daughter, or null. A library of before the entry has a
// shorter table and no item_extensions_size, so the entry is read only where that function vouches for it.
inline AddTaggedDaughter taggedDaughterMaker(const ItemExtensions* ext,
                                             ExtensionsSize sizeOf = &item_extensions_size) {
    if (ext == nullptr || sizeOf == nullptr) return nullptr;
    if (sizeOf(ext) < offsetof(ItemExtensions, addTaggedDaughter) + sizeof ext->addTaggedDaughter)
        return nullptr;
    return ext->addTaggedDaughter;
}

using SubtreeInheritAtt = decltype(ItemExtensions::subtreeInheritAtt);

// The trusted table's entry that answers for a whole subtree, or null, vouched for like the one above.
inline SubtreeInheritAtt subtreeInheritAtt(const ItemExtensions* ext,
                                           ExtensionsSize sizeOf = &item_extensions_size) {
    if (ext == nullptr || sizeOf == nullptr) return nullptr;
    if (sizeOf(ext) < offsetof(ItemExtensions, subtreeInheritAtt) + sizeof ext->subtreeInheritAtt)
        return nullptr;
    return ext->subtreeInheritAtt;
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
