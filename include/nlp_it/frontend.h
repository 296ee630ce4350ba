/* The Italian front end as a library: loads the module, builds the utterance tree from UTF-8 text or SSML,
 * supplies pronunciations, runs the stages and gives the result as IPA (with separators of the caller's
 * choice), as the words with their transcriptions and source spans, or in one of nlp-it's output formats.
 *
 * One front end serves any number of threads at once: every call works on a tree and a pronunciation
 * cache of its own. Calls report a status; the message that goes with it is read from the object the call
 * made (front end, result or stream), so no error state is shared between threads.
 *
 * C11 and C++. Link with -lnlp_it_frontend. */
#ifndef NLP_IT_FRONTEND_H
#define NLP_IT_FRONTEND_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(NLP_IT_FRONTEND_BUILD)
#define NLP_IT_FRONTEND_API __attribute__((visibility("default")))
#else
#define NLP_IT_FRONTEND_API
#endif

/* The same numbers as nlp-it's exit codes. */
typedef enum nlp_it_status {
    NLP_IT_OK = 0,
    NLP_IT_ERROR_ARGUMENT = 1, /* a bad option, key or argument */
    NLP_IT_ERROR_INPUT = 2,    /* malformed UTF-8 or SSML, a bad or unreadable lexicon */
    NLP_IT_ERROR_MODULE = 3,   /* the module cannot be loaded or gives no usable processor */
    NLP_IT_ERROR_FAILURE = 4   /* out of memory, or output that could not be written */
} nlp_it_status;

/* ---- configuration ------------------------------------------------------------------------------------ */

typedef struct nlp_it_config nlp_it_config;

NLP_IT_FRONTEND_API nlp_it_config* nlp_it_config_new(void); /* NULL when out of memory */
NLP_IT_FRONTEND_API void nlp_it_config_free(nlp_it_config* config);
/* Keys: "module" (path of libNLP_IT.so; default: beside this library, then the install directory),
 * "lexicon" (a word<TAB>transcription file; each call adds one, looked up in the order given),
 * "rules" ("on" or "off": the built-in letter-to-sound rules for words no lexicon has; default on),
 * "typography" ("on" or "off": typographic characters mapped before scanning; default on),
 * "verbose" ("on" or "off": notes such as passed-over text among the messages; default off),
 * "citation" ("on" or "off": every word keeps its dictionary stress; off, the function words (articles,
 * prepositions, conjunctions, clitic pronouns, non) are unstressed, as connected speech says them; default off).
 * Returns NLP_IT_ERROR_ARGUMENT for an unknown key or value. */
NLP_IT_FRONTEND_API nlp_it_status nlp_it_config_set(nlp_it_config* config, const char* key, const char* value);

/* ---- the front end ------------------------------------------------------------------------------------ */

typedef struct nlp_it_frontend nlp_it_frontend;

/* Opens a front end (config NULL: the defaults). Returns NULL only when out of memory; otherwise check
 * nlp_it_frontend_status, and close the handle in every case. */
NLP_IT_FRONTEND_API nlp_it_frontend* nlp_it_open(const nlp_it_config* config);
NLP_IT_FRONTEND_API nlp_it_status nlp_it_frontend_status(const nlp_it_frontend* frontend);
NLP_IT_FRONTEND_API const char* nlp_it_frontend_error(const nlp_it_frontend* frontend); /* "" when fine */
/* Notes from opening (the module loaded, the pronunciation sources), one per line; "" unless verbose. */
NLP_IT_FRONTEND_API const char* nlp_it_frontend_messages(const nlp_it_frontend* frontend);
/* No call on the handle may run while it is closed. */
NLP_IT_FRONTEND_API void nlp_it_close(nlp_it_frontend* frontend);

/* The library's version, e.g. "0.1.0". */
NLP_IT_FRONTEND_API const char* nlp_it_version(void);
/* A hash of what decides the output besides the input and the options: the module and this library
 * (their files, which hold the rules), the lexicons in use and the configuration, as
 * "fnv1a64:<16 hex digits>". Computed once per handle; valid while it is open. */
NLP_IT_FRONTEND_API const char* nlp_it_data_hash(nlp_it_frontend* frontend);
/* The module loaded, as a path. */
NLP_IT_FRONTEND_API const char* nlp_it_module_path(const nlp_it_frontend* frontend);

/* ---- what a call produces ----------------------------------------------------------------------------- */

typedef enum nlp_it_output {
    NLP_IT_OUTPUT_IPA = 0,       /* one line per sentence, with the separators below */
    NLP_IT_OUTPUT_TREE = 1,      /* nlp-it's tree format */
    NLP_IT_OUTPUT_JSON = 2,      /* nlp-it's JSON document */
    NLP_IT_OUTPUT_TRANSCRIBE = 3 /* word<TAB>transcription after the first stage */
} nlp_it_output;

typedef struct nlp_it_format {
    int output;                     /* nlp_it_output, for the result's output text and for streams */
    int ssml;                       /* 1 SSML, 0 plain text, -1 SSML when it starts with <speak or <?xml */
    const char* phone_separator;    /* between the phones of a word (default "") */
    const char* syllable_separator; /* between syllables (default "."); "ˈ" takes the place of "." */
    const char* word_separator;     /* between words (default " ") */
    int stress;                     /* "ˈ" before a stressed syllable (default 1) */
    int pauses;                     /* " |" after a word with a short pause, " ‖" after a long one (1) */
    int punctuation;                /* punctuation kept in its place between the words (default 0) */
    int strip;                      /* 0: every word also ends with the phone separator, and the text
                                       with the word separator, as phonemizer writes (default 1) */
    int words;                      /* fill the result's word list (default 0) */
    const char* source;             /* names the input in messages (default "the input") */
    const char* output_name;        /* when set, the output is nlp-it's format of that name ("tree",
                                       "ipa", "json", "transcribe", ...) in place of `output`; the result's
                                       IPA and words still follow the separators (default NULL) */
} nlp_it_format;

/* The defaults above: output IPA, text detected, nlp-it's IPA line. */
NLP_IT_FRONTEND_API void nlp_it_format_init(nlp_it_format* format);

typedef struct nlp_it_word {
    const char* text;          /* the word as the tree names it, UTF-8 */
    const char* ipa;           /* its IPA with the format's separators; "" when it has no syllables */
    const char* transcription; /* the pronunciation looked up, e.g. "m-a1-r|ts-o"; "" when none */
    size_t begin_byte;         /* the source span the word comes from, in bytes of the input */
    size_t end_byte;
    size_t begin_char; /* the same in code points */
    size_t end_char;
    int pause; /* 0 none, 1 short, 2 long */
} nlp_it_word;

typedef struct nlp_it_result nlp_it_result;

/* Phonemizes one UTF-8 text (length in bytes; text need not be terminated). Returns the status and, in
 * *result, the result to read and free (NULL only when out of memory). A failed call's result holds the
 * message and no output. */
NLP_IT_FRONTEND_API nlp_it_status nlp_it_phonemize(nlp_it_frontend* frontend, const char* text, size_t length,
                                                   const nlp_it_format* format, nlp_it_result** result);
/* The same for `count` texts on `jobs` threads (0: all cores); results[i] belongs to texts[i]. Returns
 * the first failing status in input order, or NLP_IT_OK. */
NLP_IT_FRONTEND_API nlp_it_status nlp_it_phonemize_many(nlp_it_frontend* frontend, const char* const* texts,
                                                        const size_t* lengths, size_t count,
                                                        const nlp_it_format* format, int jobs,
                                                        nlp_it_result** results);

NLP_IT_FRONTEND_API nlp_it_status nlp_it_result_status(const nlp_it_result* result);
NLP_IT_FRONTEND_API const char* nlp_it_result_error(const nlp_it_result* result); /* "" when fine */
/* Warnings (and notes when verbose) of the call, one per line; "" when none. */
NLP_IT_FRONTEND_API const char* nlp_it_result_messages(const nlp_it_result* result);
/* The text's IPA: its sentences joined by the word separator. */
NLP_IT_FRONTEND_API const char* nlp_it_result_ipa(const nlp_it_result* result, size_t* length);
/* The text in the format's output (for IPA: each sentence's line ended by "\n"). */
NLP_IT_FRONTEND_API const char* nlp_it_result_output(const nlp_it_result* result, size_t* length);
NLP_IT_FRONTEND_API size_t nlp_it_result_sentence_count(const nlp_it_result* result);
NLP_IT_FRONTEND_API size_t nlp_it_result_word_count(const nlp_it_result* result);
/* Fills *word with the word at `index` (its texts live as long as the result). Returns NLP_IT_ERROR_ARGUMENT
 * for an index out of range. */
NLP_IT_FRONTEND_API nlp_it_status nlp_it_result_word(const nlp_it_result* result, size_t index,
                                                     nlp_it_word* word);
NLP_IT_FRONTEND_API void nlp_it_result_free(nlp_it_result* result);

/* ---- streams ------------------------------------------------------------------------------------------ */

/* Output as it is made; a non-zero return stops the stream with NLP_IT_ERROR_FAILURE. */
typedef int (*nlp_it_write_fn)(void* context, const char* bytes, size_t length);
/* One warning or note, without a line end. */
typedef void (*nlp_it_message_fn)(void* context, const char* message);

typedef struct nlp_it_stream nlp_it_stream;

/* A text fed in pieces of any size and written out sentence by sentence, in the format's output, with
 * memory bounded by the piece the stream keeps (about 64K characters, cut after a line end and the white
 * space after it; a longer line is kept whole). The output is the same as for the whole text in one call.
 * SSML is kept until the end and read whole. `message` may be NULL. */
NLP_IT_FRONTEND_API nlp_it_stream* nlp_it_stream_open(nlp_it_frontend* frontend, const nlp_it_format* format,
                                                      nlp_it_write_fn write, nlp_it_message_fn message,
                                                      void* context);
/* On malformed UTF-8 the stream stops with NLP_IT_ERROR_INPUT; the message names the byte offset and the
 * line. What was written before stays valid: it is the output of the sentences before the error. */
NLP_IT_FRONTEND_API nlp_it_status nlp_it_stream_feed(nlp_it_stream* stream, const char* bytes, size_t length);
/* Ends the text: the last sentence (and, for SSML, the whole document) is written. */
NLP_IT_FRONTEND_API nlp_it_status nlp_it_stream_finish(nlp_it_stream* stream);
NLP_IT_FRONTEND_API const char* nlp_it_stream_error(const nlp_it_stream* stream); /* "" when fine */
NLP_IT_FRONTEND_API void nlp_it_stream_close(nlp_it_stream* stream);

#ifdef __cplusplus
}
#endif

#endif /* NLP_IT_FRONTEND_H */
