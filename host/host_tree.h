/*
 * Host utterance tree services that the Italian module calls. C linkage; C11 and C++.
 */
#ifndef NLP_IT_HOST_TREE_H
#define NLP_IT_HOST_TREE_H

#include "host_text.h"

/* A service the module uses when the host library has it and does without otherwise. */
#if defined(UTILS_BUILDING) || !defined(__GNUC__)
#define HOST_OPTIONAL
#else
#define HOST_OPTIONAL __attribute__((weak))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Item Item;

UTILS_API const char16_t* TokenTagName(void);
UTILS_API const char16_t* WordTagName(void);
UTILS_API const char16_t* SyllableTagName(void);
UTILS_API const char16_t* PhoneTagName(void);
UTILS_API const char16_t* PhonemeTagName(void);
UTILS_API const char16_t* BreakTagName(void);
UTILS_API const char16_t* SubTagName(void);

UTILS_API Item* utt_walk_next_tag(Item* start, Item* root, int flag, const char16_t* tag);
UTILS_API Item* utt_walk_prev_tag(Item* start, Item* root, int flag, const char16_t* tag);
UTILS_API Item* item_parent(Item* item);
UTILS_API Item* item_daughter(Item* item);
UTILS_API Item* item_add_daughter(Item* owner, Item* unused);              /* unused is always NULL */
UTILS_API const char16_t* item_feat_wstring(Item* item, const char* name); /* NULL when absent */
UTILS_API int item_feat_present(Item* item, const char* name);
UTILS_API void item_set_wstring(Item* item, const char* name, const char16_t* value); /* stores a copy */
UTILS_API int IsHasInheritAtt(Item* item, const char* name, const char16_t* value);
UTILS_API int IsIPAVowel(char16_t unit);
UTILS_API int CreatePhonemeWord(Item* word, const char16_t* ph);

/* Services beyond the contract that a host library may offer, as one table. A caller uses them only with
 * the library they belong to: the table names that library's own definitions of the contract functions
 * its services work with, and a module that calls other definitions (the host brought its own tree, say)
 * keeps to the contract. A host library may lack the table altogether: the module imports it weak.
 *
 * internName: the library's interned copy of a feature name (the same pointer for the same text, valid for
 *   the life of the process), which the item functions recognise by its address alone instead of reading
 *   it. Any other name works the same, only slower; once the store is full the name itself comes back.
 *   NULL gives NULL. Safe from any thread.
 * setWstringChecked: item_set_wstring with a result: 0 when the item holds the value, UTILS_NO_MEMORY
 *   (host_codes.h) when it could not be stored (the item is unchanged), UTILS_BAD_ARGUMENT for a NULL
 *   argument. Without it the module reads the feature back to learn whether it was stored.
 * addTaggedDaughter: a new last daughter with its "tag" and, when name is not NULL, one more feature, in
 *   one call instead of three; NULL for a NULL owner or tag, a name without a value, or when out of
 *   memory (the tree is then as it was).
 * subtreeInheritAtt: IsHasInheritAtt's answer for the given item when no item below it has had the
 *   feature, the answer of every item below it then; -1 when one may have had it, or for a name the
 *   library keeps no such record of (it keeps one for "xml:lang").
 *
 * Entries are only ever appended, so a table of an older library is a prefix of this one: a module reads
 * an entry past the first seven only when item_extensions_size says the library's table holds it. */
typedef struct ItemExtensions {
    Item* (*ownAddDaughter)(Item* owner, Item* unused);
    const char16_t* (*ownFeatWstring)(Item* item, const char* name);
    int (*ownFeatPresent)(Item* item, const char* name);
    void (*ownSetWstring)(Item* item, const char* name, const char16_t* value);
    int (*ownInheritAtt)(Item* item, const char* name, const char16_t* value);
    const char* (*internName)(const char* name);
    int (*setWstringChecked)(Item* item, const char* name, const char16_t* value);
    Item* (*addTaggedDaughter)(Item* owner, const char16_t* tag, const char* name, const char16_t* value);
    int (*subtreeInheritAtt)(Item* top, const char* name, const char16_t* value);
} ItemExtensions;

UTILS_API HOST_OPTIONAL const ItemExtensions* item_extensions(void);
/* The bytes of the given table when it is this library's own, else 0. A library whose table has only the
 * first seven entries lacks the function. */
UTILS_API HOST_OPTIONAL size_t item_extensions_size(const ItemExtensions* table);

#ifdef __cplusplus
}
#endif

#endif /* NLP_IT_HOST_TREE_H */
