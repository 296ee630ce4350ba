// Heap accounting for a benchmark binary that links bench_heap.cpp: it takes the place of the C library's
// malloc family, so that every allocation of the process (the module's host allocator, C++ containers,
// a third-party library) is counted alike.
#ifndef NLP_IT_BENCH_HEAP_H
#define NLP_IT_BENCH_HEAP_H

#include <cstddef>

namespace bench {

struct HeapFigures {
    size_t current;  // bytes allocated and not yet freed
    size_t peak;     // the highest `current` since the last reset
};

HeapFigures heapFigures();
// Starts a new peak from the current level.
void resetHeapPeak();

}  // namespace bench

#endif  // NLP_IT_BENCH_HEAP_H
