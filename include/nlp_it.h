/*
 * libNLP_IT: the Italian language module of a text-to-speech front end.
 *
 * The host speech engine loads the library, calls LangCreate with its own HostInterface and drives the
 * module through the slots of the processor record. Records are read by layout: one machine word per
 * field, in the order below. Usable from C11 and C++.
 *
 * The contract in short:
 * - Memory: every block the module holds comes from the host library's kvt_safe_calloc and goes back
 *   through kvt_free. The module keeps no global state, opens no file and starts no thread.
 * - Ownership: the Lang owns its processor record and the three host handles in it; the record holds
 *   copies of them without owning them. Nobody in the module owns the HostInterface, the texts the host
 *   passes in or the utterance tree: the module only reads them, or adds items and features to the tree
 *   through the host's tree functions.
 * - Threads: one Lang may serve any number of threads at once, each with its own tree. A Lang must not be
 *   destroyed while one of its functions runs.
 * - Errors: results are 0 on success; the module's own codes are those of host_codes.h (UTILS_NO_MEMORY
 *   -9, UTILS_BAD_ARGUMENT -10), and a host call's own failure code, whatever its sign, is passed on
 *   unchanged.
 * - Host functions: only those of host/ (the contract). The one table of extensions a host library may
 *   offer (item_extensions, host_tree.h) is used only when it comes from the library whose tree functions
 *   the module calls, and an entry after its first seven only where item_extensions_size vouches for it.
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

/* The host's own record, given to LangCreate; it must outlive the language object.
 *
 * lookupPronunciation(context, lexiconId, word, buffer, a, b, c): the transcription of one word (its
 *   "name", wide, NUL-terminated) in the lexicon the host handed out at registration (the low 16 bits of
 *   the processor's lexiconId). It returns the transcription's length in bytes without the terminator; 0
 *   or less means the word has none. Word to phone calls it twice per word: first with a null buffer for
 *   the length, then with a buffer of at least length + 1 bytes, into which the host writes the
 *   transcription and its terminator. The transcription is ASCII: syllables separated by "|", phones by
 *   "-", each phone one key of the phone inventory (phones.h), optionally followed by one stress digit.
 *   The module always passes NLP_IT_LOOKUP_ARG5, NLP_IT_LOOKUP_ARG6 and NLP_IT_LOOKUP_ARG7 as a, b and c;
 *   their meaning is the host's.
 * reserved: never read.
 * registerLanguage(context, family, variant): called once by LangCreate with NLP_IT_REGISTER_FAMILY and
 *   NLP_IT_REGISTER_VARIANT. A result of 0 or more is the lexicon id stored in the processor record; a
 *   negative result refuses the module, which then makes no processor. */
#define NLP_IT_LOOKUP_ARG5 0
#define NLP_IT_LOOKUP_ARG6 1
#define NLP_IT_LOOKUP_ARG7 0
#define NLP_IT_REGISTER_FAMILY 6
#define NLP_IT_REGISTER_VARIANT 601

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

/* The processor record: what the host holds for the Italian module. It is plain data: LangCreate makes
 * one, and a host may use it as it is, or copy, wrap or build its own. Each slot takes the record it was
 * reached through as its first argument, and the module reads that record only, nothing beside it (token
 * to word, for one, cuts an alias through that record's getToken slot).
 *
 * destroy(processor): frees the record only; NULL does nothing; returns 0. Lang's destroy calls it.
 * getLegalLen(processor, text) = IT_GetLegalLen; getToken(processor, text, type) = IT_GetToken;
 * token2Word, word2Phone, word2Phrase (processor, root) = the three stages, in that order of use.
 * The six sets are NUL-terminated wide texts whose code units are their members; static, never freed.
 * locale is "it-IT", the value of "xml:lang" that marks text as this module's. */
struct LangProcessor {
    ProcessorDestroyFn destroy;  /* word 0 */
    GetLegalLenFn getLegalLen;   /* word 1 */
    GetTokenFn getToken;         /* word 2 */
    StageFn token2Word;          /* word 3 */
    StageFn word2Phrase;         /* word 4 */
    StageFn word2Phone;          /* word 5 */
    const char16_t* punctuation; /* word 6 */
    const char16_t* openMarks;   /* word 7 */
    const char16_t* pauseMarks;  /* word 8 */
    const char16_t* digits;      /* word 9 */
    const char16_t* spaces;      /* word 10 */
    const char16_t* currency;    /* word 11 */
    HostInterface* host;         /* word 12, not owned */
    int32_t lexiconId;           /* word 13, a word of its own */
    const char16_t* locale;      /* word 14 */
    NLPDIC* dictionary;          /* word 15, copy, not owned */
    HReplacer* replacer;         /* word 16, copy, not owned */
    HConverter* converter;       /* word 17, copy, not owned */
};

#define NLP_IT_MAX_PROCESSORS 16

/* The language object returned by LangCreate. processors[0] holds the one processor record and
 * processorCount is 1 after a full creation; processorCount is 0 when the record could not be allocated or
 * the host refused the registration. The three handles are those LangCreate made, each possibly NULL. */
struct Lang {
    LangDestroyFn destroy;                            /* word 0 */
    const char16_t* langCode;                         /* word 1 */
    LangProcessor* processors[NLP_IT_MAX_PROCESSORS]; /* words 2 to 17 */
    int32_t processorCount;                           /* word 18, a word of its own */
    NLPDIC* dictionary;                               /* word 19 */
    HReplacer* replacer;                              /* word 20 */
    HConverter* converter;                            /* word 21 */
};

/* ---- The seven entry points ----------------------------------------------------------------------- */

/* LangCreate(host, dictionaryArgument, rules): the Italian language object.
 * host: the host's record, kept (not copied) for the life of the object; registerLanguage is called once.
 * dictionaryArgument: handed to NLPDIC_Create unchanged; never read. rules: a NUL-terminated rule text for
 * the host's replacer, or NULL for none; not kept. Returns the new Lang, owned by the caller and freed
 * with its destroy (which returns 0; NULL does nothing). A handle the host cannot make is stored as NULL
 * and creation goes on. NULL when the object itself cannot be allocated, and when the host refuses a
 * registration (HConverter_add, HConverter_setSayAs or HReplacer_addRuleSet gives anything but 0, also for
 * rules its replacer rejects): everything made is freed, and registerLanguage is not called. */
NLP_IT_API Lang* LangCreate(HostInterface* host, const void* dictionaryArgument, const char* rules);

/* IT_createConverter(locale): a converter registry of the host (HConverter_create(locale)) with the
 * Italian converters "xn" (cardinal), "xnd" (digit by digit), "xord" (ordinal) and "xmonth" (month name)
 * and the say-as hook (kinds "cardinal", "ordinal", "digits", "characters"). Returns the handle, owned by
 * the caller (HConverter_delete), or NULL when the host gives none or refuses one of the registrations
 * (a result other than 0; the registry is then deleted).
 * The converters append the spoken words to the output string, set apart from what it held by a space;
 * the say-as kind "characters" replaces the output's text instead. Results: 0; UTILS_BAD_ARGUMENT for a
 * missing or empty text or a NULL output; UTILS_NO_MEMORY when a string of the converter's own cannot be
 * made; the code of the host call that failed (an append, SayAsCardinal: any non-zero value, as the host
 * gives it), and then the output keeps what it held before and may hold part of the reading. A reading
 * cut short never comes with 0. */
NLP_IT_API HConverter* IT_createConverter(const char* locale);

/* The converters read a number of up to this many significant digits as one number; a longer one digit by
 * digit. Hosts that plan readings of numbers ask the same bound. */
#define NLP_IT_MAX_CARDINAL_DIGITS 12

/* IT_GetLegalLen(processor, text): how much of a NUL-terminated wide text the module accepts, read only.
 * 0 for a NULL or empty text. A positive result n: the first n code units are accepted (a run that starts
 * with a letter, a currency sign, a digit, or an opening mark before a letter or digit, and goes on
 * through letters, digits, currency, punctuation and spaces). A negative result -n: the first n code units
 * are not accepted, and acceptable text (or the end) begins after them. Never fails; allocates nothing. */
NLP_IT_API int32_t IT_GetLegalLen(LangProcessor* processor, const char16_t* text);

/* IT_GetToken(processor, text, type): the length in code units of the first token of a NUL-terminated
 * wide text, and its kind written to *type: TOKEN_DIGITS (a run of digits), TOKEN_PUNCT (one punctuation
 * mark or currency sign), TOKEN_SPACE (a run of spaces), TOKEN_WORD (letters and apostrophes, starting
 * with a letter), TOKEN_OTHER (a run of units of no class). At least 1 for a non-empty text; 0 with
 * TOKEN_OTHER for an empty or NULL text; never negative. A NULL type is allowed (the kind is dropped).
 * The text is only read; nothing is allocated. */
NLP_IT_API int32_t IT_GetToken(LangProcessor* processor, const char16_t* text, TokenType* type);

/* The stages (processor, root): each works on the items of this module's language below root (those for
 * which the host's IsHasInheritAtt with "xml:lang" and the processor's locale is nonzero; in our libUtils:
 * the nearest "xml:lang" on the way up is the locale, or there is none), adding items and features through
 * the host's tree functions; the tree stays the caller's. IT_Token2Word: word items ("tag", "name") below
 * tokens of type "text" or "digit" (one word per digit), below sub items (the words of "alias") and phoneme
 * items, wherever no word is below yet. IT_Word2Phone: syllable ("tag", "tone" "1" or "0") and phone ("tag",
 * "name" in IPA) items below each word, from the host's lookup or, below a phoneme item, from
 * CreatePhonemeWord on its "ph"; then the no-release mark U+031A on coda consonants after a syllable's first
 * vowel. IT_Word2Phrase: "delay" ("break", "long", "short") and "time" on words before breaks and punctuation
 * and in long runs, and "break" "1" on every word of this language. Result: 0 when the stage did all its
 * work, also on NULL arguments (nothing to do). UTILS_NO_MEMORY when a host allocation failed and work was
 * lost (an item, a feature, a buffer): the tree keeps everything made before and after the failure, and is a
 * valid tree; a host should treat the sentence as not done. */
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
