/*
 * Takes over the process's malloc family, forwards each call to glibc and keeps two shared atomic
 * counters: the bytes now held and their highest level. Blocks handed out pass through one helper
 * that adds their usable size and raises the peak; freed blocks have theirs subtracted. A
 * measurement resets the peak, does its work and then reads both figures.
 */
#include "bench_heap.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

// glibc's own entry points, which the replacements below forward to.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

std::atomic<size_t> liveBytes{0};
std::atomic<size_t> peakBytes{0};

// Usable sizes, not requested ones: what the allocator really holds for the block.
void* counted(void* p) {
    if (p == nullptr) return p;
    // fetch_add returns the level before the addition, so the size is added again to get the level
    // after it.
    size_t now =
        liveBytes.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    size_t peak = peakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this level is stored or another thread
    // has stored one at least as high.
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return p;
}

void uncounted(void* p) {
    if (p != nullptr) liveBytes.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(size_t n) {
    return counted(__libc_malloc(n));
}

void* calloc(size_t count, size_t size) {
    return counted(__libc_calloc(count, size));
}

void free(void* p) {
    // The size has to be read while the block is still allocated.
    uncounted(p);
    __libc_free(p);
}

void* realloc(void* p, size_t n) {
    size_t before = p != nullptr ? malloc_usable_size(p) : 0;
    void* q = __libc_realloc(p, n);
    // NULL from a failure leaves the old block; from realloc(p, 0) glibc has freed it.
    if (q == nullptr) {
        if (n == 0) liveBytes.fetch_sub(before, std::memory_order_relaxed);
        return q;
    }
    liveBytes.fetch_sub(before, std::memory_order_relaxed);
    return counted(q);
}

void* memalign(size_t alignment, size_t n) {
    return counted(__libc_memalign(alignment, n));
}

void* aligned_alloc(size_t alignment, size_t n) {
    return counted(__libc_memalign(alignment, n));
}

int posix_memalign(void** out, size_t alignment, size_t n) {
    // A power of two shares no bit with its predecessor: 16 & 15 is 0, while 24 & 23 is 16 and
    // gives EINVAL.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = __libc_memalign(alignment, n);
    if (p == nullptr) return ENOMEM;
    *out = counted(p);
    return 0;
}

}  // extern "C"

namespace bench {

HeapFigures heapFigures() {
    return {liveBytes.load(std::memory_order_relaxed), peakBytes.load(std::memory_order_relaxed)};
}

void resetHeapPeak() {
    peakBytes.store(liveBytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

}  // namespace bench
