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
// Counts a failed allocation for utils_allocation_failures.
void noteFailure();

// True when an armed failure point makes this call fail.
inline bool shouldFail(UtilsFault fault) {
    return g_faultsArmed.load(std::memory_order_relaxed) != 0 && shouldFailArmed(fault);
}

// The code an injected failure returns (UTILS_INJECTED_FAILURE unless a test chose another).
int injectedCode();
// Whether an append to this string may fail: every string, or the one a test chose.
bool appendFaultCovers(const CStr* s);
// True when an armed append fault makes this append to s fail.
inline bool shouldFailAppend(const CStr* s) {
    return g_faultsArmed.load(std::memory_order_relaxed) != 0 && appendFaultCovers(s) &&
           shouldFailArmed(UTILS_FAULT_CSTR_APPEND);
}

// A block like kvt_safe_calloc's (counted, failing when the point says so, freed with kvt_free) that
// is not zero-filled.
void* allocUnfilled(size_t bytes);

}  // namespace utils

// A hidden second name of one of the library's exported functions: its address is this library's own
// definition even where a host's executable defines the same symbol and the exported name binds there.
// item_extensions() hands these out so that a module can tell whose tree functions it calls.
#define UTILS_OWN_NAME(fn) utils_own_##fn
#define UTILS_OWN_DECLARATION(fn) \
    extern "C" __attribute__((visibility("hidden"))) decltype(fn) UTILS_OWN_NAME(fn)
#define UTILS_OWN_DEFINITION(fn) UTILS_OWN_DECLARATION(fn) __attribute__((alias(#fn)))

#endif  // NLP_IT_UTILS_INTERNAL_H
