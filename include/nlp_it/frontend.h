/* The Italian front end as a library: loads the module, builds the utterance tree from UTF-8 text or SSML,
 * supplies pronunciations, runs the stages and gives the result as IPA (with separators of the caller's
 * choice), as the words with their transcriptions and source spans, or in one of nlp-it's output formats.
 *
 * One front end serves any number of threads at once: every call works on a tree and a pronunciation
 * cache of its own. Calls report a status; the message that goes with it is read from the object the call
 * made (front end, result or stream), so no error state is shared between threads.
 *
 * Strings: every string the library returns is UTF-8, NUL-terminated, owned by the library and never to be
 * freed by the caller; each function says how long its string stays valid. Strings the caller passes in
 * are copied or used only during the call, unless said otherwise.
 *
 * Structures the caller fills (nlp_it_format, nlp_it_word) start with their size, set by their _init
 * function: a library newer than the header reads and writes only that many bytes, so a caller built
 * against an older header keeps working.
 *
 * C11 and C++. Link with -lnlp_it_frontend (pkg-config nlp_it_frontend, or CMake's NLP_IT::frontend). */
#ifndef NLP_IT_FRONTEND_H
#define NLP_IT_FRONTEND_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this header; nlp_it_version() gives the library's. The major number changes when the
 * ABI does (also the library's soname). */
#define NLP_IT_VERSION_MAJOR 0
#define NLP_IT_VERSION_MINOR 1
#define NLP_IT_VERSION_PATCH 0
#define NLP_IT_VERSION_STRING "0.1.0"
/* One number for comparisons in #if: 10000 * major + 100 * minor + patch. */
#define NLP_IT_VERSION_NUMBER \
    (NLP_IT_VERSION_MAJOR * 10000 + NLP_IT_VERSION_MINOR * 100 + NLP_IT_VERSION_PATCH)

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
 * "system-lexicon" ("on", "off" or a path: the Italian Festival lexicon read after the lexicons, with its
 *   corrections; "on" is the standard path /usr/share/festival/dicts/ifd/lex.out; a missing or unusable
 *   file is no error: the rules answer instead, and the verbose notes say why; default on),
 * "learned-rules" (a path: the letter-to-sound tables learned from that lexicon, learned_rules.txt; default
 *   <this library's directory>/../share/nlp_it/learned_rules.txt; "off": the rules without them; a missing
 *   file at the default place is passed over, one given by path is an error when the front end opens),
 * "normalize" ("on" or "off": the text normalizer, which reads times, money, units, abbreviations and the
 *   like as words; off, they are read as plain tokens; default on),
 * "typography" ("on" or "off": typographic characters mapped before scanning; default on),
 * "verbose" ("on" or "off": notes such as passed-over text among the messages; default off),
 * "citation" ("on" or "off": every word keeps its dictionary stress; off, the function words (articles,
 * prepositions, conjunctions, clitic pronouns, non) are unstressed, as connected speech says them; default
 * off), "synthesizer" (path of the speech plugin libnlp_it_festival.so; default: beside this library, then
 * the install directory). Returns NLP_IT_ERROR_ARGUMENT for an unknown key or value. */
NLP_IT_FRONTEND_API nlp_it_status nlp_it_config_set(nlp_it_config* config, const char* key,
                                                    const char* value);

/* ---- the front end ------------------------------------------------------------------------------------ */

typedef struct nlp_it_frontend nlp_it_frontend;

/* Opens a front end (config NULL: the defaults). Returns NULL only when out of memory; otherwise check
 * nlp_it_frontend_status, and close the handle in every case. */
NLP_IT_FRONTEND_API nlp_it_frontend* nlp_it_open(const nlp_it_config* config);
NLP_IT_FRONTEND_API nlp_it_status nlp_it_frontend_status(const nlp_it_frontend* frontend);
NLP_IT_FRONTEND_API const char* nlp_it_frontend_error(const nlp_it_frontend* frontend); /* "" when fine */
/* Notes from opening (the module loaded, the pronunciation sources), one per line; "" unless verbose. */
NLP_IT_FRONTEND_API const char* nlp_it_frontend_messages(const nlp_it_frontend* frontend);
/* The strings of these three getters live as long as the handle. No call on the handle may run while it
 * is closed. Streams still open on it are detached first: their calls then return NLP_IT_ERROR_ARGUMENT
 * ("the front end was closed before the stream"), and nlp_it_stream_close still frees them. */
NLP_IT_FRONTEND_API void nlp_it_close(nlp_it_frontend* frontend);

/* The library's version, e.g. "0.1.0" (a static string). */
NLP_IT_FRONTEND_API const char* nlp_it_version(void);
/* A hash of the data that decides the output besides the input and the format: the version, the built-in
 * tables (the normalizer's and the pronunciation's) and the learned rules read at open, the system lexicon
 * by its size and a fingerprint of the lines read at open, the user lexicons' text and the settings that
 * change the output, as "fnv1a64:<16 hex digits>". Not a hash of the code: two builds with the same data
 * and version give the same hash. Computed once per handle (safe from any thread); valid while it is open. */
NLP_IT_FRONTEND_API const char* nlp_it_data_hash(const nlp_it_frontend* frontend);
/* The module loaded, as a path ("" when none); valid while the handle is open. */
NLP_IT_FRONTEND_API const char* nlp_it_module_path(const nlp_it_frontend* frontend);
/* The sizes of the structures as this library was built, for bindings that declare them by hand (ctypes,
 * cffi) and must check that their copies match. */
NLP_IT_FRONTEND_API size_t nlp_it_format_size(void);
NLP_IT_FRONTEND_API size_t nlp_it_word_size(void);

/* ---- what a call produces ----------------------------------------------------------------------------- */

typedef enum nlp_it_output {
    NLP_IT_OUTPUT_IPA = 0,        /* one line per sentence, with the separators below */
    NLP_IT_OUTPUT_TREE = 1,       /* nlp-it's tree format */
    NLP_IT_OUTPUT_JSON = 2,       /* nlp-it's JSON document */
    NLP_IT_OUTPUT_TRANSCRIBE = 3, /* word<TAB>transcription after the first stage */
    NLP_IT_OUTPUT_TEXT = 4,       /* the text as it is read aloud (numbers, units ... in words), a line a
                                     sentence, after the first stage */
    NLP_IT_OUTPUT_IDS = 5         /* a piper voice's phoneme IDs, one line of numbers per sentence */
} nlp_it_output;

/* A piper voice's phoneme IDs: the "phoneme_id_map" of its JSON config (VOICE.onnx.json), and its
 * "phoneme_map" when it has one. */
typedef struct nlp_it_phoneme_map nlp_it_phoneme_map;

/* Reads the config file. Returns NULL only when out of memory; otherwise check
 * nlp_it_phoneme_map_status (NLP_IT_ERROR_INPUT for a file that cannot be read, is no JSON, or whose map
 * lacks a phoneme of one code point or "^", "_" or "$"), and free the map in every case. */
NLP_IT_FRONTEND_API nlp_it_phoneme_map* nlp_it_phoneme_map_load(const char* path);
/* The same for the config's text (length in bytes); `source` names it in messages (NULL: "the text"). */
NLP_IT_FRONTEND_API nlp_it_phoneme_map* nlp_it_phoneme_map_parse(const char* json, size_t length,
                                                                 const char* source);
NLP_IT_FRONTEND_API nlp_it_status nlp_it_phoneme_map_status(const nlp_it_phoneme_map* map);
NLP_IT_FRONTEND_API const char* nlp_it_phoneme_map_error(const nlp_it_phoneme_map* map); /* "" when fine */
/* No call that uses the map may run while it is freed. */
NLP_IT_FRONTEND_API void nlp_it_phoneme_map_free(nlp_it_phoneme_map* map);

/* How the input is read. SSML is read only when asked for. */
typedef enum nlp_it_input {
    NLP_IT_INPUT_DETECT = -1, /* SSML when the text starts with <speak or <?xml (nlp-it's documents) */
    NLP_IT_INPUT_TEXT = 0,    /* plain text, whatever it starts with */
    NLP_IT_INPUT_SSML = 1     /* an SSML document */
} nlp_it_input;

typedef struct nlp_it_format {
    size_t size;                    /* sizeof(nlp_it_format), set by nlp_it_format_init */
    nlp_it_output output;           /* for the result's output text and for streams */
    nlp_it_input ssml;              /* how the input is read (default NLP_IT_INPUT_TEXT) */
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
                                       "ipa", "json", "transcribe", "text") in place of `output`; the result's
                                       IPA and words still follow the separators (default NULL) */
    const char* punctuation_marks;  /* with punctuation: the marks kept, each character of this UTF-8
                                       string one mark; NULL: every mark (default NULL) */
    const char* notation;           /* the IPA's symbols: "nlp-it" (this project's), or "espeak" (the
                                       symbols espeak-ng prints for Italian, which piper's voices read:
                                       affricates as two letters, long consonants as espeak-ng writes
                                       them, "ˈ" before the stressed vowel, no syllable boundaries, the
                                       clause marks , . ? ! : ; of the text at its pauses, a comma at a
                                       pause without one). NULL: "espeak" for NLP_IT_OUTPUT_IDS or with
                                       a phoneme map, else "nlp-it" */
    int tie;                        /* espeak: affricates with a tie bar, t͡ʃ (default 0) */
    int syllables;                  /* espeak: syllables cut by syllable_separator (default 0) */
    const nlp_it_phoneme_map* phoneme_map; /* the voice's IDs, for NLP_IT_OUTPUT_IDS and the result's
                                       IDs; a phoneme it lacks is NLP_IT_ERROR_INPUT naming the phoneme
                                       and the word (default NULL) */
    int ipa; /* 0: the result's IPA, and so its IDs, left empty, for a caller that reads only the
                output: a tree or JSON result then costs no IPA (default 1) */
} nlp_it_format;

/* The defaults above: output IPA, plain text, nlp-it's IPA line. A format whose size is 0 or smaller than
 * the size field's is refused with NLP_IT_ERROR_ARGUMENT. The strings a format points to must stay valid
 * during each call that uses it (for a stream, until it is closed). */
NLP_IT_FRONTEND_API void nlp_it_format_init(nlp_it_format* format);

typedef enum nlp_it_pause {
    NLP_IT_PAUSE_NONE = 0,
    NLP_IT_PAUSE_SHORT = 1,
    NLP_IT_PAUSE_LONG = 2
} nlp_it_pause;

typedef struct nlp_it_word {
    size_t size;               /* sizeof(nlp_it_word), set by nlp_it_word_init before nlp_it_result_word */
    const char* text;          /* the word as the tree names it, UTF-8 */
    const char* ipa;           /* its IPA with the format's separators; "" when it has no syllables */
    const char* transcription; /* the pronunciation looked up, e.g. "m-a1-r|ts-o"; "" when none */
    size_t begin_byte;         /* the source span the word comes from, in bytes of the input */
    size_t end_byte;
    size_t begin_char; /* the same in code points */
    size_t end_char;
    nlp_it_pause pause;
} nlp_it_word;

/* Zero fields, size set. */
NLP_IT_FRONTEND_API void nlp_it_word_init(nlp_it_word* word);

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

/* The strings of the getters below live as long as the result (until nlp_it_result_free). */
NLP_IT_FRONTEND_API nlp_it_status nlp_it_result_status(const nlp_it_result* result);
NLP_IT_FRONTEND_API const char* nlp_it_result_error(const nlp_it_result* result); /* "" when fine */
/* Warnings (and notes when verbose) of the call, one per line; "" when none. */
NLP_IT_FRONTEND_API const char* nlp_it_result_messages(const nlp_it_result* result);
/* The text's IPA: its sentences joined by the word separator. */
NLP_IT_FRONTEND_API const char* nlp_it_result_ipa(const nlp_it_result* result, size_t* length);
/* The text's phoneme IDs when the format has a phoneme map: its IPA (sentences joined by the word
 * separator) framed as piper's runtime takes it, "^" first, "_" after every phoneme, "$" last; NULL and
 * a count of 0 without a map or without words. */
NLP_IT_FRONTEND_API const int64_t* nlp_it_result_ids(const nlp_it_result* result, size_t* count);
/* The text in the format's output (for IPA: each sentence's line ended by "\n"). */
NLP_IT_FRONTEND_API const char* nlp_it_result_output(const nlp_it_result* result, size_t* length);
NLP_IT_FRONTEND_API size_t nlp_it_result_sentence_count(const nlp_it_result* result);
NLP_IT_FRONTEND_API size_t nlp_it_result_word_count(const nlp_it_result* result);
/* Fills *word with the word at `index` (its texts live as long as the result), writing no more than
 * word->size bytes. Returns NLP_IT_ERROR_ARGUMENT for an index out of range or a word whose size is unset. */
NLP_IT_FRONTEND_API nlp_it_status nlp_it_result_word(const nlp_it_result* result, size_t index,
                                                     nlp_it_word* word);
NLP_IT_FRONTEND_API void nlp_it_result_free(nlp_it_result* result);

/* ---- what the library offers ------------------------------------------------------------------------- */

/* The output formats by index, the default of nlp-it first: the name nlp_it_format.output_name and nlp-it's
 * --format take, and a line that describes it; NULL past the last. Static strings. */
NLP_IT_FRONTEND_API const char* nlp_it_output_name(size_t index);
NLP_IT_FRONTEND_API const char* nlp_it_output_description(size_t index);
/* The keys nlp_it_config_set takes, by index, and a line that describes each; NULL past the last. Static. */
NLP_IT_FRONTEND_API const char* nlp_it_config_key(size_t index);
NLP_IT_FRONTEND_API const char* nlp_it_config_key_description(size_t index);
/* The name of a status ("ok", "argument", "input", "module", "failure"), NULL for a number that is none.
 * Static. Bindings read the status codes from here rather than copying them. */
NLP_IT_FRONTEND_API const char* nlp_it_status_name(int status);
/* The typographic characters mapped before scanning (unless "typography" is "off"), by index: the character,
 * what it becomes (both UTF-8) and its name. Returns 0 past the last, else 1. Static strings. */
NLP_IT_FRONTEND_API int nlp_it_typography(size_t index, const char** from, const char** to,
                                          const char** name);
/* 1 when the text, after a byte-order mark and white space, starts with "<speak", "<?xml" or another start
 * tag ("<", a letter, then ">" before any other "<": a document whose root is not speak, refused by name),
 * as NLP_IT_INPUT_DETECT decides; 0 when it does not; -1 when it is too short to tell (the start of a
 * document read in pieces). */
NLP_IT_FRONTEND_API int nlp_it_looks_like_ssml(const char* text, size_t length);

/* ---- speech ------------------------------------------------------------------------------------------- */

/* Speech goes through Festival's Italian diphone voices, in a plugin (libnlp_it_festival.so, GPL through
 * Festival) that this library loads on the first call that asks for a wave; this library itself links no
 * Festival code. The plugin serialises synthesis: Festival's state belongs to the process. */
typedef struct nlp_it_speech {
    size_t size;        /* sizeof(nlp_it_speech), set by nlp_it_speech_init */
    const char* voice;  /* "pc" (male, the default) or "lp" (female) */
    double rate;        /* 1 normal, 2 twice as fast (0.25 to 4; default 1) */
    double pitch;       /* a factor on the voice's pitch (0.5 to 2; default 1) */
    nlp_it_input ssml;  /* how the input is read (default NLP_IT_INPUT_TEXT) */
    const char* source; /* names the input in messages (default "the input") */
} nlp_it_speech;

NLP_IT_FRONTEND_API void nlp_it_speech_init(nlp_it_speech* speech);
/* sizeof(nlp_it_speech) as this library was built, for bindings that declare it by hand. */
NLP_IT_FRONTEND_API size_t nlp_it_speech_size(void);
/* Speaks one UTF-8 text; the result holds 16-bit mono samples and their rate (nlp_it_result_samples).
 * SSML <break> keeps its time and <prosody rate pitch> scales the settings above for its content.
 * NLP_IT_ERROR_ARGUMENT when this build or this machine has no synthesizer, or no such voice. */
NLP_IT_FRONTEND_API nlp_it_status nlp_it_speak(nlp_it_frontend* frontend, const char* text, size_t length,
                                               const nlp_it_speech* speech, nlp_it_result** result);
/* The samples of a result of nlp_it_speak (NULL and 0 for any other), valid as long as the result. */
NLP_IT_FRONTEND_API const int16_t* nlp_it_result_samples(const nlp_it_result* result, size_t* count,
                                                         int* rate);
/* The voices installed, separated by spaces ("pc lp"); "" when this build or machine has no synthesizer
 * (nlp_it_speak's error says why). Valid while the front end is open. */
NLP_IT_FRONTEND_API const char* nlp_it_voices(nlp_it_frontend* frontend);

/* ---- streams ------------------------------------------------------------------------------------------ */

/* Output as it is made; a non-zero return stops the stream with NLP_IT_ERROR_FAILURE. The bytes are valid
 * during the call only. */
typedef int (*nlp_it_write_fn)(void* context, const char* bytes, size_t length);
/* One warning or note, without a line end; valid during the call only. */
typedef void (*nlp_it_message_fn)(void* context, const char* message);

typedef struct nlp_it_stream nlp_it_stream;

/* A text fed in pieces of any size and written out sentence by sentence, in the format's output, with
 * memory bounded by the piece the stream keeps (about 64K characters, cut after a line end and the white
 * space after it; a longer line is kept whole). The output is the same as for the whole text in one call.
 * SSML is kept until the end and read whole; it is told from text as nlp_it_phonemize tells it, whatever
 * the pieces (white space of any length may come first). `message` may be NULL. Returns NULL only when out
 * of memory; a stream that cannot be opened (an unknown output_name, say) returns that status from its
 * first call, with nlp_it_stream_error saying why. */
NLP_IT_FRONTEND_API nlp_it_stream* nlp_it_stream_open(nlp_it_frontend* frontend, const nlp_it_format* format,
                                                      nlp_it_write_fn write, nlp_it_message_fn message,
                                                      void* context);
/* On malformed UTF-8 the stream stops with NLP_IT_ERROR_INPUT; the message names the byte offset and the
 * line. What was written before stays valid: it is the output of the sentences before the error. */
NLP_IT_FRONTEND_API nlp_it_status nlp_it_stream_feed(nlp_it_stream* stream, const char* bytes, size_t length);
/* Ends the text: the last sentence (and, for SSML, the whole document) is written. */
NLP_IT_FRONTEND_API nlp_it_status nlp_it_stream_finish(nlp_it_stream* stream);
/* "" when fine; valid until the stream is closed. */
NLP_IT_FRONTEND_API const char* nlp_it_stream_error(const nlp_it_stream* stream);
NLP_IT_FRONTEND_API void nlp_it_stream_close(nlp_it_stream* stream);

#ifdef __cplusplus
}
#endif

#endif /* NLP_IT_FRONTEND_H */
