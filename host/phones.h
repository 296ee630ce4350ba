/*
 * The phone inventory of the pronunciation lookup's transcriptions. A transcription names each phone by
 * one of these keys (SAMPA symbols, at most 2 characters, distinct); the word-to-phone stage and
 * CreatePhonemeWord name the phone item by the key's IPA value, and lexicon readers and rules write only
 * these keys. The one list every part reads, so that they cannot disagree. C11 and C++.
 *
 * HOST_PHONES(X) expands X(key, ipa, vowel, coda) once per phone, in the lookup's order:
 *   key    the SAMPA key, a narrow string literal;
 *   ipa    its IPA value, one UTF-16 code unit (every value lies below U+0300);
 *   vowel  1 for a syllable nucleus (a e i o u ɔ ɛ), else 0;
 *   coda   1 when the value is a coda consonant that takes the no-release mark after the syllable's first
 *          vowel, else 0. The key "g" gives the script ɡ (U+0261), which is no coda consonant; the plain g
 *          (U+0067, HOST_PHONE_PLAIN_G) is one, although no key gives it.
 */
#ifndef NLP_IT_HOST_PHONES_H
#define NLP_IT_HOST_PHONES_H

#ifndef __cplusplus
#include <uchar.h>
#endif

/* clang-format off */
#define HOST_PHONES(X)                                                                             \
    X("#", 0x0023, 0, 0) X("a", 0x0061, 1, 0) X("e", 0x0065, 1, 0) X("i", 0x0069, 1, 0)              \
    X("o", 0x006F, 1, 0) X("u", 0x0075, 1, 0) X("O", 0x0254, 1, 0) X("E", 0x025B, 1, 0)              \
    X("j", 0x006A, 0, 0) X("J", 0x0272, 0, 1) X("L", 0x028E, 0, 0) X("S", 0x0283, 0, 0)              \
    X("w", 0x0077, 0, 0) X("z", 0x007A, 0, 0) X("p", 0x0070, 0, 1) X("b", 0x0062, 0, 1)              \
    X("t", 0x0074, 0, 1) X("d", 0x0064, 0, 1) X("k", 0x006B, 0, 1) X("g", 0x0261, 0, 0)              \
    X("f", 0x0066, 0, 0) X("v", 0x0076, 0, 0) X("s", 0x0073, 0, 0) X("m", 0x006D, 0, 1)              \
    X("n", 0x006E, 0, 1) X("r", 0x0072, 0, 1) X("l", 0x006C, 0, 1) X("ts", 0x02A6, 0, 0)             \
    X("tS", 0x02A7, 0, 0) X("dZ", 0x02A4, 0, 0) X("dz", 0x02A3, 0, 0)
/* clang-format on */

#define HOST_PHONE_COUNT 31
/* The longest key, in characters. */
#define HOST_PHONE_KEY_MAX 2
/* The coda consonant that no key gives (see above). */
#define HOST_PHONE_PLAIN_G 0x0067

typedef struct HostPhone {
    const char* key;
    char16_t ipa;
    unsigned char vowel;
    unsigned char coda;
} HostPhone;

#define HOST_PHONE_ENTRY_(key, ipa, vowel, coda) {key, ipa, vowel, coda},
#ifdef __cplusplus
inline constexpr HostPhone kHostPhones[HOST_PHONE_COUNT] = {HOST_PHONES(HOST_PHONE_ENTRY_)};
#else
#if defined(__GNUC__)
__attribute__((unused))
#endif
static const HostPhone kHostPhones[HOST_PHONE_COUNT] = {HOST_PHONES(HOST_PHONE_ENTRY_)};
#endif
#undef HOST_PHONE_ENTRY_

#endif /* NLP_IT_HOST_PHONES_H */
