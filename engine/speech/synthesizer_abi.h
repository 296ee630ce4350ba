/* The seam between the front end and the optional synthesizer plugin (libnlp_it_festival.so).
 *
 * The plugin links Festival, which is GPL; the front end links nothing of it and dlopens the plugin only
 * when a wave is asked for, so the front-end library itself holds no GPL code. Plain C data crosses the
 * seam both ways: the front end decides the segments, their durations and the pitch targets; the plugin
 * only turns them into samples with the voice asked for. C11 and C++. */
#ifndef NLP_IT_SPEECH_SYNTHESIZER_ABI_H
#define NLP_IT_SPEECH_SYNTHESIZER_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Raised whenever the structures below change. */
#define NLP_IT_SYNTH_ABI_VERSION 1

/* The plugin's one exported symbol: nlp_it_synthesizer, of type nlp_it_synth_entry. */
#define NLP_IT_SYNTH_ENTRY "nlp_it_synthesizer"

typedef struct nlp_it_synth_target {
    double offset; /* seconds from the start of its segment */
    double hz;
} nlp_it_synth_target;

typedef struct nlp_it_synth_segment {
    const char* phone;                  /* the voice's phone name: Italian SAMPA, a stress digit on vowels */
    double seconds;                     /* its duration */
    const nlp_it_synth_target* targets; /* pitch targets inside the segment, in time order */
    size_t target_count;
} nlp_it_synth_segment;

typedef struct nlp_it_synth_wave {
    int16_t* samples; /* owned by the plugin: give it back with free_wave */
    size_t count;
    int rate; /* samples per second */
} nlp_it_synth_wave;

/* Status codes, the front end's own numbers. */
#define NLP_IT_SYNTH_OK 0
#define NLP_IT_SYNTH_BAD_ARGUMENT 1 /* no such voice, a phone the voice lacks */
#define NLP_IT_SYNTH_FAILURE 4      /* out of memory, or the synthesizer failed */

typedef struct nlp_it_synth_api {
    int abi; /* NLP_IT_SYNTH_ABI_VERSION */
    /* The voices the plugin can speak with on this machine, by name, separated by spaces ("pc lp"). */
    const char* (*voices)(void);
    /* Synthesizes the segments. One call at a time runs: the plugin keeps a lock, since the synthesizer's
     * state is the process's. On failure, `message` (of `size` bytes) says why. */
    int (*synthesize)(const char* voice, const nlp_it_synth_segment* segments, size_t count,
                      nlp_it_synth_wave* wave, char* message, size_t size);
    void (*free_wave)(nlp_it_synth_wave* wave);
} nlp_it_synth_api;

typedef const nlp_it_synth_api* (*nlp_it_synth_entry)(void);

#ifdef __cplusplus
}
#endif

#endif /* NLP_IT_SPEECH_SYNTHESIZER_ABI_H */
