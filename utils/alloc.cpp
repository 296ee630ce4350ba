// The host allocator: zero-filled blocks with a live-block count, and the failure-injection points that
// let tests make any allocation or handle creation fail in turn.
#include <atomic>
#include <cstdlib>

#include "utils_internal.h"

namespace {

struct FaultPoint {
    std::atomic<long> skip{0};
    std::atomic<long> calls{0};
    std::atomic<int> armed{0};
    std::atomic<int> persistent{0};
    std::atomic<int> fired{0};
};

FaultPoint g_faults[UTILS_FAULT_COUNT];

// The live-block count in shards of a cache line each, a thread adding to its own: one counter written by
// every allocation and free of every thread (beside the fault flag every allocation reads) made the
// pipeline's CPU time grow by half from one to eight threads. A block freed on another thread than the one
// that took it leaves the sum right.
constexpr unsigned kLiveShards = 16;
struct alignas(64) LiveShard {
    std::atomic<long> count{0};
};
LiveShard g_liveBlocks[kLiveShards];
std::atomic<unsigned> g_nextShard{0};

std::atomic<long>& liveBlocks() {
    thread_local const unsigned shard = g_nextShard.fetch_add(1, std::memory_order_relaxed) % kLiveShards;
    return g_liveBlocks[shard].count;
}

}  // namespace

namespace utils {

// Read by every allocation, written only by tests: a cache line of its own.
alignas(64) std::atomic<int> g_faultsArmed{0};

// Failed allocations of this thread: a host compares the count before and after a call to tell output
// that lost something to a failed allocation (a module may fall back quietly) from whole output. Plain
// (no destructor), so that it costs a thread nothing to start or end.
thread_local unsigned long t_failures = 0;

void noteFailure() {
    ++t_failures;
}

bool shouldFailArmed(UtilsFault fault) {
    FaultPoint& point = g_faults[fault];
    if (point.armed.load(std::memory_order_relaxed) == 0) return false;
    long call = point.calls.fetch_add(1, std::memory_order_relaxed);
    long skip = point.skip.load(std::memory_order_relaxed);
    bool fail = point.persistent.load(std::memory_order_relaxed) ? call >= skip : call == skip;
    if (fail) {
        point.fired.store(1, std::memory_order_relaxed);
        noteFailure();
    }
    return fail;
}

namespace {
std::atomic<int> g_injectedCode{UTILS_INJECTED_FAILURE};
std::atomic<const CStr*> g_appendFaultString{nullptr};
}  // namespace

int injectedCode() {
    return g_injectedCode.load(std::memory_order_relaxed);
}

bool appendFaultCovers(const CStr* s) {
    const CStr* only = g_appendFaultString.load(std::memory_order_relaxed);
    return only == nullptr || only == s;
}

// For blocks that are written before they are read (the tree's pool chunks): counted and failing
// as kvt_safe_calloc's are, given back with kvt_free, without the zero fill.
void* allocUnfilled(size_t bytes) {
    if (shouldFail(UTILS_FAULT_ALLOC)) return nullptr;
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block != nullptr)
        liveBlocks().fetch_add(1, std::memory_order_relaxed);
    else
        noteFailure();
    return block;
}

}  // namespace utils

extern "C" {

void* kvt_safe_calloc(size_t bytes) {
    if (utils::shouldFail(UTILS_FAULT_ALLOC)) return nullptr;
    // calloc(0) may return NULL; a host asking for nothing still gets a block it can free.
    void* block = std::calloc(1, bytes == 0 ? 1 : bytes);
    if (block != nullptr)
        liveBlocks().fetch_add(1, std::memory_order_relaxed);
    else
        utils::noteFailure();
    return block;
}

void kvt_free(void* p) {
    if (p == nullptr) return;
    liveBlocks().fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
}

unsigned long utils_allocation_failures(void) {
    return utils::t_failures;
}

size_t utils_live_blocks(void) {
    long live = 0;
    for (const LiveShard& shard : g_liveBlocks) live += shard.count.load(std::memory_order_relaxed);
    return live < 0 ? 0 : static_cast<size_t>(live);
}

void utils_fault_arm(UtilsFault fault, long skip, int persistent) {
    if (fault < 0 || fault >= UTILS_FAULT_COUNT) return;
    FaultPoint& point = g_faults[fault];
    point.skip.store(skip < 0 ? 0 : skip);
    point.calls.store(0);
    point.fired.store(0);
    point.persistent.store(persistent != 0);
    point.armed.store(1);
    utils::g_faultsArmed.store(1);
}

void utils_fault_disarm_all(void) {
    for (FaultPoint& point : g_faults) {
        point.armed.store(0);
        point.calls.store(0);
        point.fired.store(0);
    }
    utils::g_faultsArmed.store(0);
    utils::g_injectedCode.store(UTILS_INJECTED_FAILURE);
    utils::g_appendFaultString.store(nullptr);
}

void utils_fault_set_code(int code) {
    utils::g_injectedCode.store(code != 0 ? code : UTILS_INJECTED_FAILURE);
}

void utils_fault_only_on(const CStr* s) {
    utils::g_appendFaultString.store(s);
}

int utils_fault_fired(UtilsFault fault) {
    if (fault < 0 || fault >= UTILS_FAULT_COUNT) return 0;
    return g_faults[fault].fired.load();
}

long utils_fault_calls(UtilsFault fault) {
    if (fault < 0 || fault >= UTILS_FAULT_COUNT) return 0;
    return g_faults[fault].calls.load();
}

}  // extern "C"
