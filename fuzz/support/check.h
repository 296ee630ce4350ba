// Invariant checks for fuzz targets and replay runs: a broken invariant is a crash the fuzzer keeps.
#ifndef NLP_IT_FUZZ_CHECK_H
#define NLP_IT_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(cond, ...)                                                             \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s: ", __FILE__, __LINE__, #cond); \
            std::fprintf(stderr, __VA_ARGS__);                                            \
            std::fputc('\n', stderr);                                                     \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

#endif  // NLP_IT_FUZZ_CHECK_H
