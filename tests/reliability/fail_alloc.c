/* An LD_PRELOAD allocator that makes one allocation fail, for the reliability script's sweep:
 *   NLP_IT_FAIL_AT=N     the N-th call (from 1) of malloc, calloc, realloc, posix_memalign, aligned_alloc or
 *                        memalign in the process returns NULL (operator new then throws std::bad_alloc);
 *                        0 or unset: none fails
 *   NLP_IT_FAIL_COUNT=F  at exit, the number of calls is written to the file F
 *   NLP_IT_FAIL_TRACE=1  the failing call's stack goes to standard error
 * Calls are counted across threads, so in a threaded run the N-th call is whichever thread's comes N-th. */
#define _GNU_SOURCE
#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern void* __libc_malloc(size_t);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);
extern void* __libc_memalign(size_t, size_t);

static atomic_long calls;
static long failAt = -1; /* -1: not read yet */

static long target(void) {
    if (failAt < 0) {
        const char* at = getenv("NLP_IT_FAIL_AT");
        failAt = at ? atol(at) : 0;
    }
    return failAt;
}

static int failsNow(void) {
    const long n = atomic_fetch_add(&calls, 1) + 1;
    const long at = target();
    if (at <= 0 || n != at) return 0;
    errno = ENOMEM; /* as a real failure leaves it: glibc's own callers check */
    if (getenv("NLP_IT_FAIL_TRACE")) {
        void* frames[32];
        backtrace_symbols_fd(frames, backtrace(frames, 32), 2);
    }
    return 1;
}

void* malloc(size_t n) {
    return failsNow() ? NULL : __libc_malloc(n);
}

void* calloc(size_t k, size_t n) {
    return failsNow() ? NULL : __libc_calloc(k, n);
}

void* realloc(void* p, size_t n) {
    return failsNow() ? NULL : __libc_realloc(p, n);
}

void* memalign(size_t align, size_t n) {
    return failsNow() ? NULL : __libc_memalign(align, n);
}

void* aligned_alloc(size_t align, size_t n) {
    return failsNow() ? NULL : __libc_memalign(align, n);
}

int posix_memalign(void** out, size_t align, size_t n) {
    if (failsNow()) return 12; /* ENOMEM */
    void* p = __libc_memalign(align, n);
    if (!p) return 12;
    *out = p;
    return 0;
}

__attribute__((destructor)) static void report(void) {
    const char* file = getenv("NLP_IT_FAIL_COUNT");
    if (!file) return;
    const int fd = open(file, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    char text[32];
    const int len = snprintf(text, sizeof text, "%ld\n", (long)atomic_load(&calls));
    if (len > 0) (void)!write(fd, text, (size_t)len);
    close(fd);
}
