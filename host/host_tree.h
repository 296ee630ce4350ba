/*
 * Host utterance tree services that the Italian module calls. C linkage; C11 and C++.
 */
#ifndef NLP_IT_HOST_TREE_H
#define NLP_IT_HOST_TREE_H

#include "host_text.h"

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
UTILS_API Item* item_add_daughter(Item* owner, Item* unused); /* unused is always NULL */
UTILS_API const char16_t* item_feat_wstring(Item* item, const char* name); /* NULL when absent */
UTILS_API int item_feat_present(Item* item, const char* name);
UTILS_API void item_set_wstring(Item* item, const char* name, const char16_t* value); /* stores a copy */
UTILS_API int IsHasInheritAtt(Item* item, const char* name, const char16_t* value);
UTILS_API int IsIPAVowel(char16_t unit);
UTILS_API int CreatePhonemeWord(Item* word, const char16_t* ph);

#ifdef __cplusplus
}
#endif

#endif /* NLP_IT_HOST_TREE_H */
