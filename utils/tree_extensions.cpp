// The services beyond the contract, handed out as one table together with this library's own tree
// functions, so that a module calls them only when it calls this library's tree too.
#include "tree_internal.h"

UTILS_OWN_DECLARATION(item_add_daughter);
UTILS_OWN_DECLARATION(item_feat_wstring);
UTILS_OWN_DECLARATION(item_feat_present);
UTILS_OWN_DECLARATION(item_set_wstring);
UTILS_OWN_DECLARATION(IsHasInheritAtt);
UTILS_OWN_DECLARATION(item_intern_name);
UTILS_OWN_DECLARATION(item_set_wstring_checked);
UTILS_OWN_DECLARATION(item_add_tagged_daughter);
UTILS_OWN_DECLARATION(item_subtree_inherit_att);

// A build that plays a host library without the extensions (for the tests of the module's fallbacks).
#ifndef UTILS_WITHOUT_OPTIONAL_SERVICES
namespace {
constexpr ItemExtensions kTable{
    UTILS_OWN_NAME(item_add_daughter),        UTILS_OWN_NAME(item_feat_wstring),
    UTILS_OWN_NAME(item_feat_present),        UTILS_OWN_NAME(item_set_wstring),
    UTILS_OWN_NAME(IsHasInheritAtt),          UTILS_OWN_NAME(item_intern_name),
    UTILS_OWN_NAME(item_set_wstring_checked), UTILS_OWN_NAME(item_add_tagged_daughter),
    UTILS_OWN_NAME(item_subtree_inherit_att),
};
}  // namespace

extern "C" const ItemExtensions* item_extensions(void) {
    return &kTable;
}

// Given the table, not just asked: a module that took item_extensions from an older library and this
// function from another learns that the table is not this one.
extern "C" size_t item_extensions_size(const ItemExtensions* table) {
    return table == &kTable ? sizeof kTable : 0;
}
#endif
