// CStr: the host's growable narrow string. The header and the first buffer share one block, so a short-lived
// work string costs a single allocation; growth doubles the capacity, so appending is amortised O(1) a byte.
// Every block comes from kvt_safe_calloc, so the live-block count and the allocation fault cover it.
//
// Converters make and destroy a string of capacity 256 on every call. A thread keeps a few such blocks
// after they are destroyed and hands them out again on its next CStrCreate(256), which then costs neither
// allocation nor zero-fill. A kept block is not live: utils_live_blocks() leaves it out. Taking one still
// passes the allocation's failure point, so an injected allocation failure fails it as it would fail
// kvt_safe_calloc. A thread's blocks are freed when the thread ends.
//
// Results of CStrAppend / CStrAppendC: 0 on success, UTILS_BAD_ARGUMENT for a NULL string or text,
// UTILS_NO_MEMORY when the buffer cannot grow (also when the text would pass INT_MAX bytes),
// UTILS_INJECTED_FAILURE when that failure point fires. A failed append leaves the string unchanged.
// CStrAppendC with '\0' appends nothing and returns 0: the text is NUL-terminated, so a NUL byte cannot be
// part of it, and a caller copying bytes one by one should not fail on one.
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

#include "text_internal.h"

#if defined(__SANITIZE_ADDRESS__)
#define UTILS_CSTR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UTILS_CSTR_ASAN 1
#endif
#endif
#ifdef UTILS_CSTR_ASAN
#include <sanitizer/asan_interface.h>
#endif

struct CStr {
    char* data;  // capacity + 1 bytes, always NUL-terminated
    int length;
    int capacity;     // bytes of text that fit without growing
    int ownCapacity;  // of the buffer inside the block, which data points to until the string grows
    char* inlineBuffer() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

constexpr int kMinCapacity = 15;

// The capacity every converter asks for; only blocks of this size are kept for reuse.
constexpr int kSpareCapacity = 256;
constexpr size_t kSpareBlockBytes = sizeof(CStr) + kSpareCapacity + 1;
// The say-as handler holds four strings at once (sign, integer, fraction, the cardinal's work string);
// the rest is room for the host's own.
constexpr int kSparesPerThread = 8;

// Keeps a kept block out of reach until it is handed out again, so a use after CStrDestroy still shows.
void poison(CStr* s) {
#ifdef UTILS_CSTR_ASAN
    ASAN_POISON_MEMORY_REGION(s, kSpareBlockBytes);
#else
    (void)s;
#endif
}
void unpoison(CStr* s) {
#ifdef UTILS_CSTR_ASAN
    ASAN_UNPOISON_MEMORY_REGION(s, kSpareBlockBytes);
#else
    (void)s;
#endif
}

// A thread's kept blocks. Constant-initialised and trivially destructible, so reaching it costs no guard;
// SpareReaper frees the blocks when the thread ends.
struct SpareBlocks {
    CStr* blocks[kSparesPerThread];
    std::atomic<int> count;  // written by the owning thread only; read by utils_live_blocks
    bool listed;
    bool closed;  // the thread is ending: destroyed strings are freed at once
    SpareBlocks* prev;
    SpareBlocks* next;
};

// Initial-exec: a fixed offset from the thread pointer, with no look-up call on every string. libUtils is
// loaded with the host, and the few bytes fit in the static TLS that the loader keeps even for a late load.
__attribute__((tls_model("initial-exec"))) thread_local SpareBlocks t_spares{};

// Every thread's spares that hold or held a block, for the live-block count.
std::mutex g_sparesMutex;
SpareBlocks* g_spares = nullptr;

struct SpareReaper {
    ~SpareReaper() {
        SpareBlocks& spares = t_spares;
        spares.closed = true;
        std::lock_guard<std::mutex> lock(g_sparesMutex);
        if (spares.prev != nullptr) spares.prev->next = spares.next;
        if (spares.next != nullptr) spares.next->prev = spares.prev;
        if (g_spares == &spares) g_spares = spares.next;
        spares.listed = false;
        int n = spares.count.load(std::memory_order_relaxed);
        spares.count.store(0, std::memory_order_relaxed);
        for (int i = 0; i < n; ++i) {
            unpoison(spares.blocks[i]);
            kvt_free(spares.blocks[i]);
        }
    }
};

thread_local SpareReaper t_reaper;

// Once per thread: kept out of line so that keeping a block stays a few instructions.
[[gnu::noinline, gnu::cold]] void list(SpareBlocks& spares) {
    (void)&t_reaper;  // its first use on a thread makes it run when the thread ends
    std::lock_guard<std::mutex> lock(g_sparesMutex);
    spares.prev = nullptr;
    spares.next = g_spares;
    if (g_spares != nullptr) g_spares->prev = &spares;
    g_spares = &spares;
    spares.listed = true;
}

bool keepSpare(CStr* s) {
    SpareBlocks& spares = t_spares;
    int n = spares.count.load(std::memory_order_relaxed);
    if (n == kSparesPerThread || spares.closed) return false;
    if (!spares.listed) list(spares);
    spares.blocks[n] = s;
    poison(s);
    spares.count.store(n + 1, std::memory_order_relaxed);
    return true;
}

CStr* initialise(void* block, int capacity) {
    CStr* s = new (block) CStr{nullptr, 0, capacity, capacity};
    s->data = s->inlineBuffer();
    s->data[0] = '\0';
    return s;
}

// Out of line: the appends' common path then needs neither its registers nor its calls.
[[gnu::noinline]] int grow(CStr* s, size_t needed, const char* pending, size_t pendingLength) {
    // The pending text is copied before the old buffer is freed: it may point into that buffer.
    if (needed > static_cast<size_t>(INT_MAX) - 1) return UTILS_NO_MEMORY;
    size_t capacity = static_cast<size_t>(s->capacity) * 2;
    if (capacity < needed) capacity = needed;
    if (capacity > static_cast<size_t>(INT_MAX) - 1) capacity = static_cast<size_t>(INT_MAX) - 1;
    char* data = static_cast<char*>(kvt_safe_calloc(capacity + 1));
    if (data == nullptr) return UTILS_NO_MEMORY;
    std::memcpy(data, s->data, static_cast<size_t>(s->length));
    std::memcpy(data + s->length, pending, pendingLength);
    if (s->data != s->inlineBuffer()) kvt_free(s->data);
    s->data = data;
    s->capacity = static_cast<int>(capacity);
    return 0;
}

// CStrCreate with its failure points, from a kept block or a new one.
[[gnu::noinline]] CStr* createChecked(int capacity) {
    if (utils::shouldFail(UTILS_FAULT_CSTR_CREATE)) return nullptr;
    if (capacity == kSpareCapacity) {
        SpareBlocks& spares = t_spares;
        int n = spares.count.load(std::memory_order_relaxed);
        if (n > 0) {
            // The allocation the kept block stands in for fails where kvt_safe_calloc would.
            if (utils::shouldFail(UTILS_FAULT_ALLOC)) return nullptr;
            CStr* s = spares.blocks[n - 1];
            spares.count.store(n - 1, std::memory_order_relaxed);
            unpoison(s);
            return initialise(s, kSpareCapacity);
        }
    }
    if (capacity < kMinCapacity) capacity = kMinCapacity;
    if (capacity > INT_MAX - 1) capacity = INT_MAX - 1;
    void* block = kvt_safe_calloc(sizeof(CStr) + static_cast<size_t>(capacity) + 1);
    if (block == nullptr) return nullptr;
    return initialise(block, capacity);
}

[[gnu::noinline]] void destroySlowly(CStr* s) {
    if (s->data != s->inlineBuffer()) kvt_free(s->data);
    if (s->ownCapacity == kSpareCapacity && keepSpare(s)) return;
    kvt_free(s);
}

// memmove for the short texts that most appends bring (a word, a number), inline: every byte is loaded
// before any is stored, so an overlapping source is safe, and no byte outside the source is read.
constexpr size_t kShortText = 128;

// Sixteen bytes held in a vector register.
typedef char Bytes16 __attribute__((vector_size(16)));

inline Bytes16 load16(const char* p) {
    Bytes16 v;
    std::memcpy(&v, p, 16);
    return v;
}
inline void store16(char* p, Bytes16 v) {
    std::memcpy(p, &v, 16);
}

// The first and the last `Half` bytes of Half <= n <= 2 * Half, all loaded before any is stored.
template <size_t Half>
inline void moveEnds(char* dst, const char* src, size_t n) {
    if constexpr (Half == 64) {
        const char* t = src + n - 64;
        Bytes16 h0 = load16(src), h1 = load16(src + 16), h2 = load16(src + 32), h3 = load16(src + 48);
        Bytes16 t0 = load16(t), t1 = load16(t + 16), t2 = load16(t + 32), t3 = load16(t + 48);
        char* u = dst + n - 64;
        store16(dst, h0), store16(dst + 16, h1), store16(dst + 32, h2), store16(dst + 48, h3);
        store16(u, t0), store16(u + 16, t1), store16(u + 32, t2), store16(u + 48, t3);
    } else if constexpr (Half == 32) {
        const char* t = src + n - 32;
        Bytes16 h0 = load16(src), h1 = load16(src + 16), t0 = load16(t), t1 = load16(t + 16);
        char* u = dst + n - 32;
        store16(dst, h0), store16(dst + 16, h1), store16(u, t0), store16(u + 16, t1);
    } else if constexpr (Half == 16) {
        Bytes16 h = load16(src), t = load16(src + n - 16);
        store16(dst, h), store16(dst + n - 16, t);
    } else {
        char head[Half], tail[Half];
        std::memcpy(head, src, Half);
        std::memcpy(tail, src + n - Half, Half);
        std::memcpy(dst, head, Half);
        std::memcpy(dst + n - Half, tail, Half);
    }
}

inline void moveShort(char* dst, const char* src, size_t n) {
    if (n > 64) {
        moveEnds<64>(dst, src, n);
    } else if (n > 32) {
        moveEnds<32>(dst, src, n);
    } else if (n > 16) {
        moveEnds<16>(dst, src, n);
    } else if (n >= 8) {
        moveEnds<8>(dst, src, n);
    } else if (n >= 4) {
        moveEnds<4>(dst, src, n);
    } else if (n > 0) {
        char first = src[0], middle = src[n / 2], last = src[n - 1];
        dst[0] = first;
        dst[n / 2] = middle;
        dst[n - 1] = last;
    }
}

// The append itself, past the argument and fault checks. Short texts that fit are copied here with no call
// and no saved register; growth and long copies go out of line.
int appendUnchecked(CStr* s, const char* bytes, size_t n);

[[gnu::noinline]] int appendGrowing(CStr* s, const char* bytes, size_t n) {
    size_t length = static_cast<size_t>(s->length);
    int rc = grow(s, length + n, bytes, n);
    if (rc != 0) return rc;
    s->length = static_cast<int>(length + n);
    s->data[s->length] = '\0';
    return 0;
}

[[gnu::noinline]] int appendLong(CStr* s, const char* bytes, size_t n) {
    size_t length = static_cast<size_t>(s->length);
    std::memmove(s->data + length, bytes, n);
    s->length = static_cast<int>(length + n);
    s->data[s->length] = '\0';
    return 0;
}

inline int appendUnchecked(CStr* s, const char* bytes, size_t n) {
    size_t length = static_cast<size_t>(s->length);
    if (n > static_cast<size_t>(s->capacity) - length) return appendGrowing(s, bytes, n);
    if (n > kShortText) return appendLong(s, bytes, n);
    char* dst = s->data + length;
    moveShort(dst, bytes, n);
    dst[n] = '\0';
    s->length = static_cast<int>(length + n);
    return 0;
}

[[gnu::noinline]] int appendChecked(CStr* s, const char* bytes, size_t n) {
    if (utils::shouldFailArmed(UTILS_FAULT_CSTR_APPEND)) return UTILS_INJECTED_FAILURE;
    return appendUnchecked(s, bytes, n);
}

}  // namespace

namespace utils {

int cstrAppendBytes(CStr* s, const char* bytes, size_t n) {
    if (s == nullptr || bytes == nullptr) return UTILS_BAD_ARGUMENT;
    if (g_faultsArmed.load(std::memory_order_relaxed) != 0) return appendChecked(s, bytes, n);
    return appendUnchecked(s, bytes, n);
}

int cstrLength(const CStr* s) {
    return s == nullptr ? 0 : s->length;
}

void cstrErase(CStr* s, int position) {
    if (s == nullptr) return;
    if (position < 0) position = 0;
    if (position >= s->length) return;
    s->length = position;
    s->data[position] = '\0';
}

long sparedCStrBlocks() {
    std::lock_guard<std::mutex> lock(g_sparesMutex);
    long n = 0;
    for (const SpareBlocks* spares = g_spares; spares != nullptr; spares = spares->next)
        n += spares->count.load(std::memory_order_relaxed);
    return n;
}

}  // namespace utils

extern "C" {

CStr* CStrCreate(int capacity) {
    // A kept block, when nothing is armed: no call, no saved register.
    if (capacity == kSpareCapacity && utils::g_faultsArmed.load(std::memory_order_relaxed) == 0) {
        SpareBlocks& spares = t_spares;
        int n = spares.count.load(std::memory_order_relaxed);
        if (n > 0) {
            CStr* s = spares.blocks[n - 1];
            spares.count.store(n - 1, std::memory_order_relaxed);
            unpoison(s);
            return initialise(s, kSpareCapacity);
        }
    }
    return createChecked(capacity);
}

void CStrDestroy(CStr* s) {
    if (s == nullptr) return;
    SpareBlocks& spares = t_spares;
    int n = spares.count.load(std::memory_order_relaxed);
    // Kept as it is when it never grew and there is room; anything else goes the long way.
    if (s->data != s->inlineBuffer() || s->ownCapacity != kSpareCapacity || n == kSparesPerThread ||
        !spares.listed || spares.closed) {
        destroySlowly(s);
        return;
    }
    spares.blocks[n] = s;
    poison(s);
    spares.count.store(n + 1, std::memory_order_relaxed);
}

int CStrAppend(CStr* s, const char* text) {
    if (text == nullptr) return UTILS_BAD_ARGUMENT;
    return utils::cstrAppendBytes(s, text, std::strlen(text));
}

int CStrAppendC(CStr* s, char c) {
    if (s == nullptr) return UTILS_BAD_ARGUMENT;
    if (utils::shouldFail(UTILS_FAULT_CSTR_APPEND)) return UTILS_INJECTED_FAILURE;
    if (c == '\0') return 0;
    if (s->length == s->capacity) {
        int rc = grow(s, static_cast<size_t>(s->length) + 1, &c, 1);
        if (rc != 0) return rc;
    } else {
        s->data[s->length] = c;
    }
    s->data[++s->length] = '\0';
    return 0;
}

int CStrLength(const CStr* s) {
    return utils::cstrLength(s);
}

char CStrLastC(const CStr* s) {
    return s == nullptr || s->length == 0 ? '\0' : s->data[s->length - 1];
}

const char* CStrStr(const CStr* s) {
    return s == nullptr ? "" : s->data;
}

void CStrErase(CStr* s, int position) {
    utils::cstrErase(s, position);
}

}  // extern "C"
