/*
 * libNLP_IT: the Italian language module of a text-to-speech front end.
 *
 * The host speech engine loads the library, calls LangCreate with its own HostInterface and drives the
 * module through the slots of the processor record. Records are read by layout: one machine word per
 * field, in the order below. Usable from C11 and C++.
 */
#ifndef NLP_IT_H
#define NLP_IT_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#if defined(NLP_IT_BUILDING)
#define NLP_IT_API __attribute__((visibility("default")))
#else
#define NLP_IT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Host handles; their contents belong to the host utility library. */
typedef struct Item Item;
typedef struct NLPDIC NLPDIC;
typedef struct HReplacer HReplacer;
typedef struct HConverter HConverter;

/* Token kinds written by getToken. */
typedef enum TokenType {
    TOKEN_OTHER = 0,
    TOKEN_DIGITS = 1,
    TOKEN_PUNCT = 2,
    TOKEN_SPACE = 3,
    TOKEN_WORD = 4
} TokenType;

/* The host's own record, given to LangCreate; it must outlive the language object. */
typedef struct HostInterface {
    void* context;
    int32_t (*lookupPronunciation)(void* context, uint16_t lexiconId, const char16_t* word, char* buffer,
                                   int32_t a, int32_t b, int32_t c);
    void* reserved;
    int32_t (*registerLanguage)(void* context, int32_t a, int32_t b);
} HostInterface;

typedef struct LangProcessor LangProcessor;
typedef struct Lang Lang;

typedef int (*ProcessorDestroyFn)(LangProcessor* processor);
typedef int32_t (*GetLegalLenFn)(LangProcessor* processor, const char16_t* text);
typedef int32_t (*GetTokenFn)(LangProcessor* processor, const char16_t* text, TokenType* type);
typedef int (*StageFn)(LangProcessor* processor, Item* root);
typedef int (*LangDestroyFn)(Lang* lang);

/* The processor record: what the host holds for the Italian module. */
struct LangProcessor {
    ProcessorDestroyFn destroy;   /* word 0 */
    GetLegalLenFn getLegalLen;    /* word 1 */
    GetTokenFn getToken;          /* word 2 */
    StageFn token2Word;           /* word 3 */
    StageFn word2Phrase;          /* word 4 */
    StageFn word2Phone;           /* word 5 */
    const char16_t* punctuation;  /* word 6 */
    const char16_t* openMarks;    /* word 7 */
    const char16_t* pauseMarks;   /* word 8 */
    const char16_t* digits;       /* word 9 */
    const char16_t* spaces;       /* word 10 */
    const char16_t* currency;     /* word 11 */
    HostInterface* host;          /* word 12, not owned */
    int32_t lexiconId;            /* word 13, a word of its own */
    const char16_t* locale;       /* word 14 */
    NLPDIC* dictionary;           /* word 15, copy, not owned */
    HReplacer* replacer;          /* word 16, copy, not owned */
    HConverter* converter;        /* word 17, copy, not owned */
};

#define NLP_IT_MAX_PROCESSORS 16

/* The language object returned by LangCreate. */
struct Lang {
    LangDestroyFn destroy;                              /* word 0 */
    const char16_t* langCode;                           /* word 1 */
    LangProcessor* processors[NLP_IT_MAX_PROCESSORS];   /* words 2 to 17 */
    int32_t processorCount;                             /* word 18, a word of its own */
    NLPDIC* dictionary;                                 /* word 19 */
    HReplacer* replacer;                                /* word 20 */
    HConverter* converter;                              /* word 21 */
};

/* The seven entry points. */
NLP_IT_API Lang* LangCreate(HostInterface* host, const void* dictionaryArgument, const char* rules);
NLP_IT_API HConverter* IT_createConverter(const char* locale);
NLP_IT_API int32_t IT_GetLegalLen(LangProcessor* processor, const char16_t* text);
NLP_IT_API int32_t IT_GetToken(LangProcessor* processor, const char16_t* text, TokenType* type);
NLP_IT_API int IT_Token2Word(LangProcessor* processor, Item* root);
NLP_IT_API int IT_Word2Phone(LangProcessor* processor, Item* root);
NLP_IT_API int IT_Word2Phrase(LangProcessor* processor, Item* root);

typedef Lang* (*LangCreateFn)(HostInterface* host, const void* dictionaryArgument, const char* rules);

#ifdef __cplusplus
}
#endif

/* Layout checks: one machine word per field. */
#ifdef __cplusplus
#define NLP_IT_STATIC_ASSERT static_assert
#else
#define NLP_IT_STATIC_ASSERT _Static_assert
#endif
#define NLP_IT_WORD(n) ((n) * sizeof(void*))

NLP_IT_STATIC_ASSERT(sizeof(TokenType) == 4, "TokenType is a 32-bit integer");

NLP_IT_STATIC_ASSERT(offsetof(HostInterface, context) == NLP_IT_WORD(0), "HostInterface word 0");
NLP_IT_STATIC_ASSERT(offsetof(HostInterface, lookupPronunciation) == NLP_IT_WORD(1), "HostInterface word 1");
NLP_IT_STATIC_ASSERT(offsetof(HostInterface, reserved) == NLP_IT_WORD(2), "HostInterface word 2");
NLP_IT_STATIC_ASSERT(offsetof(HostInterface, registerLanguage) == NLP_IT_WORD(3), "HostInterface word 3");
NLP_IT_STATIC_ASSERT(sizeof(HostInterface) == NLP_IT_WORD(4), "HostInterface has four words");

NLP_IT_STATIC_ASSERT(offsetof(LangProcessor, destroy) == NLP_IT_WORD(0), "LangProcessor word 0");
NLP_IT_STATIC_ASSERT(offsetof(LangProcessor, getLegalLen) == NLP_IT_WORD(1), "LangProcessor word 1");
NLP_IT_STATIC_ASSERT(offsetof(LangProcessor, getToken) == NLP_IT_WORD(2), "LangProcessor word 2");
NLP_IT_STATIC_ASSERT(offsetof(LangProcessor, token2Word) == NLP_IT_WORD(3), "LangProcessor word 3");
NLP_IT_STATIC_ASSERT(offsetof(LangProcessor, word2Phrase) == NLP_IT_WORD(4), "LangProcessor word 4");
NLP_IT_STATIC_ASSERT(offsetof(LangProcessor, word2Phone) == NLP_IT_WORD(5), "LangProcessor word 5");
NLP_IT_STATIC_ASSERT(offsetof(LangProcessor, punctuation) == NLP_IT_WORD(6), "LangProcessor word 6");
NLP_IT_STATIC_ASSERT(offsetof(LangProcessor, openMarks) == NLP_IT_WORD(7), "LangProcessor word 7");
NLP_IT_STATIC_ASSERT(offsetof(LangProcessor, pauseMarks) == NLP_IT_WORD(8), "LangProcessor word 8");
NLP_IT_STATIC_ASSERT(offsetof(LangProcessor, digits) == NLP_IT_WORD(9), "LangProcessor word 9");
NLP_IT_STATIC_ASSERT(offsetof(LangProcessor, spaces) == NLP_IT_WORD(10), "LangProcessor word 10");
NLP_IT_STATIC_ASSERT(offsetof(LangProcessor, currency) == NLP_IT_WORD(11), "LangProcessor word 11");
NLP_IT_STATIC_ASSERT(offsetof(LangProcessor, host) == NLP_IT_WORD(12), "LangProcessor word 12");
NLP_IT_STATIC_ASSERT(offsetof(LangProcessor, lexiconId) == NLP_IT_WORD(13), "LangProcessor word 13");
NLP_IT_STATIC_ASSERT(offsetof(LangProcessor, locale) == NLP_IT_WORD(14), "LangProcessor word 14");
NLP_IT_STATIC_ASSERT(offsetof(LangProcessor, dictionary) == NLP_IT_WORD(15), "LangProcessor word 15");
NLP_IT_STATIC_ASSERT(offsetof(LangProcessor, replacer) == NLP_IT_WORD(16), "LangProcessor word 16");
NLP_IT_STATIC_ASSERT(offsetof(LangProcessor, converter) == NLP_IT_WORD(17), "LangProcessor word 17");
NLP_IT_STATIC_ASSERT(sizeof(LangProcessor) == NLP_IT_WORD(18), "LangProcessor has 18 words");

NLP_IT_STATIC_ASSERT(offsetof(Lang, destroy) == NLP_IT_WORD(0), "Lang word 0");
NLP_IT_STATIC_ASSERT(offsetof(Lang, langCode) == NLP_IT_WORD(1), "Lang word 1");
NLP_IT_STATIC_ASSERT(offsetof(Lang, processors) == NLP_IT_WORD(2), "Lang words 2 to 17");
NLP_IT_STATIC_ASSERT(offsetof(Lang, processorCount) == NLP_IT_WORD(18), "Lang word 18");
NLP_IT_STATIC_ASSERT(offsetof(Lang, dictionary) == NLP_IT_WORD(19), "Lang word 19");
NLP_IT_STATIC_ASSERT(offsetof(Lang, replacer) == NLP_IT_WORD(20), "Lang word 20");
NLP_IT_STATIC_ASSERT(offsetof(Lang, converter) == NLP_IT_WORD(21), "Lang word 21");
NLP_IT_STATIC_ASSERT(sizeof(Lang) == NLP_IT_WORD(22), "Lang has 22 words");

#endif /* NLP_IT_H */
