/*
 * Result codes that the host library's services return and the module passes on (from its converters
 * and stages). 0 always means success; every failure is negative. C11 and C++.
 */
#ifndef NLP_IT_HOST_CODES_H
#define NLP_IT_HOST_CODES_H

/* Success. */
#define UTILS_OK 0
/* Not a number: SayAsCardinal was given text it cannot split. */
#define UTILS_NOT_A_NUMBER (-1)
/* Out of memory, or a string would outgrow INT_MAX bytes. */
#define UTILS_NO_MEMORY (-9)
/* A required argument is NULL (or empty where text is required), or an item of the wrong kind. */
#define UTILS_BAD_ARGUMENT (-10)

#endif /* NLP_IT_HOST_CODES_H */
