// Shared inside libUtils only.
#ifndef NLP_IT_UTILS_INTERNAL_H
#define NLP_IT_UTILS_INTERNAL_H

#include <atomic>

#include "utils_host.h"

// NLP_IT_PLAIN_PATHS=1 (the build option of that name) turns every fast path off: each of them is a
// shortcut for a plain path that gives the same result.
#ifndef NLP_IT_PLAIN_PATHS
#define NLP_IT_PLAIN_PATHS 0
#endif

namespace utils {

// Non-zero while any failure point is armed: in a normal run shouldFail costs one load, no call.
extern std::atomic<int> g_faultsArmed;
bool shouldFailArmed(UtilsFault fault);

// True when an armed failure point makes this call fail.
inline bool shouldFail(UtilsFault fault) {
    return g_faultsArmed.load(std::memory_order_relaxed) != 0 && shouldFailArmed(fault);
}

// A block like kvt_safe_calloc's (counted, failing when the point says so, freed with kvt_free) that
// is not zero-filled.
void* allocUnfilled(size_t bytes);

}  // namespace utils

#endif  // NLP_IT_UTILS_INTERNAL_H
