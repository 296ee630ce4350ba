/*
 * Host-side calls of libUtils: what a host (the reference engine, tests, benchmarks) uses around the
 * module. The module itself never calls these.
 */
#ifndef NLP_IT_UTILS_HOST_H
#define NLP_IT_UTILS_HOST_H

#include "host_text.h"
#include "host_tree.h"
#include "text_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Allocator accounting and failure injection ---------------------------------------------------- */

/* Blocks handed out by kvt_safe_calloc and not yet freed, across the whole library. */
UTILS_API size_t utils_live_blocks(void);
/* Allocations that failed on the calling thread so far (real or injected): a host that sees the count grow
 * during a call knows the call lost something, whatever the module made of the failure. */
UTILS_API unsigned long utils_allocation_failures(void);

/* Points at which a failure can be injected. */
typedef enum UtilsFault {
    UTILS_FAULT_ALLOC = 0,        /* kvt_safe_calloc returns NULL (also inside CStr, tree, registry...) */
    UTILS_FAULT_CSTR_CREATE,      /* CStrCreate returns NULL */
    UTILS_FAULT_CSTR_APPEND,      /* CStrAppend / CStrAppendC return a non-zero code, nothing appended */
    UTILS_FAULT_SAYAS_CARDINAL,   /* SayAsCardinal returns UTILS_INJECTED_FAILURE */
    UTILS_FAULT_DIC_CREATE,       /* NLPDIC_Create returns NULL */
    UTILS_FAULT_CONVERTER_CREATE, /* HConverter_create returns NULL */
    UTILS_FAULT_REPLACER_CREATE,  /* HReplacer_create returns NULL */
    UTILS_FAULT_CONVERTER_ADD,    /* HConverter_add returns the injected code, nothing registered */
    UTILS_FAULT_SAYAS_HOOK,       /* HConverter_setSayAs returns the injected code, the hook unchanged */
    UTILS_FAULT_RULESET_ADD,      /* HReplacer_addRuleSet returns the injected code, no rule added */
    UTILS_FAULT_COUNT
} UtilsFault;

/* The code an injected failure returns (CStrAppend, CStrAppendC, SayAsCardinal, HConverter_add,
 * HConverter_setSayAs, HReplacer_addRuleSet) unless utils_fault_set_code says another. */
#define UTILS_INJECTED_FAILURE (-77)
/* The code injected failures return from now on, until utils_fault_disarm_all: any non-zero value, since
 * another host library's codes need not be negative. 0 restores UTILS_INJECTED_FAILURE. */
UTILS_API void utils_fault_set_code(int code);
/* Restricts UTILS_FAULT_CSTR_APPEND to appends to this one string (NULL: every string again), counting
 * only those; utils_fault_disarm_all lifts it. */
UTILS_API void utils_fault_only_on(const CStr* s);

/* Arm a fault point: the next `skip` calls succeed, the call after them fails; with `persistent` non-zero
 * every later call fails as well. Arming resets the point's call count. */
UTILS_API void utils_fault_arm(UtilsFault fault, long skip, int persistent);
/* Disarm every fault point and reset the counts. */
UTILS_API void utils_fault_disarm_all(void);
/* Non-zero when the point has made at least one call fail since it was armed. */
UTILS_API int utils_fault_fired(UtilsFault fault);
/* Calls seen at the point since it was last armed (counted only while armed). */
UTILS_API long utils_fault_calls(UtilsFault fault);

/* ---- Utterance tree, host side ---------------------------------------------------------------------- */

/* How the tree behaves where the module's contract leaves room:
 * - NULL item, name or value arguments never crash: getters give NULL or 0, setters do nothing. A NULL
 *   value does not remove a feature; nothing removes one.
 * - utt_walk_next_tag / utt_walk_prev_tag: a NULL start gives NULL; a NULL root bounds the walk by the
 *   whole tree that holds start; a start that is neither the root nor below it gives NULL; a NULL tag
 *   matches every item; the flag is ignored (callers pass 1).
 * - IsHasInheritAtt: the nearest item on the way up that has the feature decides; when no item has it
 *   the result is nonzero (unmarked text counts as the module's own). NULL item, name or value: 0.
 * - Items and texts come from a pool of the tree, refilled through kvt_safe_calloc. Each pool
 *   allocation is also a call of the UTILS_FAULT_ALLOC point, so an armed fault makes item_add_daughter
 *   return NULL and item_set_wstring / item_set_string leave the item unchanged whenever they need
 *   memory. Replacing a value by one that fits its block, or by a static text such as a tag name,
 *   needs none.
 * - A value pointer stays valid until that feature is set again or the item is freed. */

/* CreatePhonemeWord results besides 0: UTILS_BAD_ARGUMENT for a NULL word, a NULL or empty text, or a
 * text without any syllable; UTILS_NO_MEMORY when out of memory, and then nothing of the call is left in
 * the tree. */

/* A new root item without features; NULL when out of memory. */
UTILS_API Item* utt_create(void);
/* Frees the item, its daughters and everything below (no recursion on depth). For a root this releases
 * the whole tree. An item below a root is first detached from its parent; its memory goes back to the
 * tree's pool for reuse and to the host when the root is freed. NULL does nothing. */
UTILS_API void utt_free(Item* root);
/* Empties a root for reuse: everything below it and its own features are gone, and the tree keeps
 * its memory (up to 2 MiB) for what is added next, so a host that builds one tree after another pays
 * for that memory once. Pointers into the old content are invalid. 0 on success,
 * UTILS_BAD_ARGUMENT for NULL or an item that is not a root. */
UTILS_API int utt_clear(Item* root);
/* The library's interned copy of a feature name, as item_extensions() hands it to a module: the same
 * pointer for the same text, valid for the life of the process, recognised by the item functions by its
 * address alone. The store has a fixed size; once it is full, the name itself comes back. NULL gives NULL. */
UTILS_API const char* item_intern_name(const char* name);
/* item_set_wstring with a result: 0, UTILS_NO_MEMORY (the item unchanged) or UTILS_BAD_ARGUMENT. */
UTILS_API int item_set_wstring_checked(Item* item, const char* name, const char16_t* value);
/* A new last daughter of the owner with its "tag" and, when name is not NULL, one more feature, as
 * item_add_daughter and two settings make it; NULL for a NULL owner or tag, a name without a value, or
 * when out of memory (the tree is then as it was). */
UTILS_API Item* item_add_tagged_daughter(Item* owner, const char16_t* tag, const char* name,
                                         const char16_t* value);
/* IsHasInheritAtt(top, name, value) when no item below top has had the feature, which every item below
 * it then shares; -1 when one may have had it, or for a name other than "xml:lang". -1 for NULL. */
UTILS_API int item_subtree_inherit_att(Item* top, const char* name, const char16_t* value);
/* The next and previous sister, the last daughter: NULL when none. */
UTILS_API Item* item_next(Item* item);
UTILS_API Item* item_prev(Item* item);
UTILS_API Item* item_last_daughter(Item* item);
/* An item's features in the order they were first set. */
UTILS_API int item_feat_count(Item* item);
UTILS_API const char* item_feat_name_at(Item* item, int index);
UTILS_API const char16_t* item_feat_value_at(Item* item, int index);
/* The item's "tag", as item_feat_wstring(item, "tag") gives it, without reading a name. */
UTILS_API const char16_t* item_tag(Item* item);
/* The library's interned copy of a value text: the same pointer for the same text, valid for the life of
 * the process. A feature set to such a copy refers to it instead of holding a copy of its own, so a host
 * interns the values it sets on every item (token types, say). The tag names, the empty text and every
 * one-unit text below U+0370 are the library's static texts already. Like item_intern_name, the store
 * has a fixed size; once it is full, the text itself comes back. NULL gives NULL. */
UTILS_API const char16_t* item_intern_text(const char16_t* text);
/* Sets a feature to a copy of `length` units, which need no terminator. */
UTILS_API void item_set_wstring_n(Item* item, const char* name, const char16_t* units, size_t length);
/* Sets a feature from UTF-8 text (converted to UTF-16; each ill-formed sequence becomes U+FFFD). */
UTILS_API void item_set_string(Item* item, const char* name, const char* utf8Value);

/* ---- Converter registry, host side ------------------------------------------------------------------ */

/* The locale the registry was made for. */
UTILS_API const char* HConverter_locale(const HConverter* reg);
/* The converter registered under the name (the last one added wins), or NULL. */
UTILS_API ConverterFn HConverter_find(const HConverter* reg, const char* name);
/* Runs the named converter; UTILS_UNKNOWN_CONVERTER when there is none. */
UTILS_API int HConverter_run(const HConverter* reg, const char* name, const char* text, CStr* out);
/* The say-as hook, or NULL. */
UTILS_API SayAsFn HConverter_sayAsHook(const HConverter* reg);
/* Runs the say-as hook; UTILS_UNKNOWN_CONVERTER when none is set. */
UTILS_API int HConverter_sayAs(const HConverter* reg, const char* text, CStr* out, const char* kind,
                               const char* decimalSep, const char* groupSep);
UTILS_API int HConverter_count(const HConverter* reg);
UTILS_API const char* HConverter_nameAt(const HConverter* reg, int index);

#define UTILS_UNKNOWN_CONVERTER (-20)

/* ---- Replacer, host side ---------------------------------------------------------------------------- */

/* Number of rules stored over all rule sets. */
UTILS_API int HReplacer_ruleCount(const HReplacer* r);
/* Applies the stored rules to the text and appends the result to out; 0 on success. */
UTILS_API int HReplacer_apply(const HReplacer* r, const char* text, CStr* out);

/* ---- Dictionary, host side -------------------------------------------------------------------------- */

/* The argument the dictionary was created with. */
UTILS_API const void* NLPDIC_Argument(const NLPDIC* d);

#ifdef __cplusplus
}
#endif

#endif /* NLP_IT_UTILS_HOST_H */
