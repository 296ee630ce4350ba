/*
 * Host text services that the Italian module calls: memory, narrow and wide strings, CStr, the say-as
 * number splitter and the converter registry, replacer and dictionary handles. C linkage; C11 and C++.
 */
#ifndef NLP_IT_HOST_TEXT_H
#define NLP_IT_HOST_TEXT_H

#include <stddef.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#if defined(UTILS_BUILDING)
#define UTILS_API __attribute__((visibility("default")))
#else
#define UTILS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

UTILS_API void* kvt_safe_calloc(size_t bytes); /* zero-filled; NULL when memory is exhausted */
UTILS_API void kvt_free(void* p);
UTILS_API size_t kvt_strlen(const char* s);
UTILS_API int kvt_strcmp(const char* a, const char* b);
UTILS_API int kvt_atoi(const char* s);
UTILS_API size_t kvt_wcslen(const char16_t* s);
UTILS_API int kvt_wcscmp(const char16_t* a, const char16_t* b);
UTILS_API char16_t* kvt_wcscpy(char16_t* dst, const char16_t* src);
UTILS_API char16_t* kvt_wcsncpy(char16_t* dst, const char16_t* src,
                                size_t n);                          /* copies n units; caller terminates */
UTILS_API char16_t* kvt_wcschr(const char16_t* set, char16_t unit); /* non-NULL when unit is in set */

typedef struct CStr CStr;
UTILS_API CStr* CStrCreate(int capacity);            /* NULL when out of memory */
UTILS_API void CStrDestroy(CStr* s);                 /* NULL does nothing */
UTILS_API int CStrAppend(CStr* s, const char* text); /* 0 on success, else a non-zero code */
UTILS_API int CStrAppendC(CStr* s, char c);
UTILS_API int CStrLength(const CStr* s);
UTILS_API char CStrLastC(const CStr* s);         /* 0 when empty */
UTILS_API const char* CStrStr(const CStr* s);    /* valid until the string next changes */
UTILS_API void CStrErase(CStr* s, int position); /* keeps the first `position` characters */

UTILS_API int SayAsCardinal(const char* text, const char* decimalSep, const char* groupSep, CStr* sign,
                            CStr* integer, CStr* fraction); /* 0 on success */

typedef int (*ConverterFn)(const char* text, CStr* out);
typedef int (*SayAsFn)(const char* text, CStr* out, const char* kind, const char* decimalSep,
                       const char* groupSep);
typedef struct HConverter HConverter;
UTILS_API HConverter* HConverter_create(const char* locale);
UTILS_API int HConverter_add(HConverter* reg, const char* name, ConverterFn fn);
UTILS_API int HConverter_setSayAs(HConverter* reg, SayAsFn fn);
UTILS_API void HConverter_delete(HConverter* reg);

typedef struct HReplacer HReplacer;
UTILS_API HReplacer* HReplacer_create(HConverter* registry); /* the registry lets rules call converters */
UTILS_API int HReplacer_addRuleSet(HReplacer* r, const char* rules, size_t length);
UTILS_API void HReplacer_delete(HReplacer* r);

typedef struct NLPDIC NLPDIC;
UTILS_API NLPDIC* NLPDIC_Create(const void* arg);
UTILS_API void NLPDIC_Destroy(NLPDIC* d);

#ifdef __cplusplus
}
#endif

#endif /* NLP_IT_HOST_TEXT_H */
