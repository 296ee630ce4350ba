// CStr: the host's growable narrow string. The header and the first buffer share one block, so a short-lived
// work string costs a single allocation; growth doubles the capacity, so appending is amortised O(1) a byte.
// Every block is counted and can fail as kvt_safe_calloc's can, but is not zero-filled: the text is written
// before it is read. glibc's calloc bypasses its per-thread cache of small blocks, so a calloc and free
// went through the shared bins each time (about 500 instructions, half of a 12-digit "xn" call).
//
// Results of CStrAppend / CStrAppendC: 0 on success, UTILS_BAD_ARGUMENT for a NULL string or text,
// UTILS_NO_MEMORY when the buffer cannot grow (also when the text would pass INT_MAX bytes),
// the injected code (UTILS_INJECTED_FAILURE unless a test set another) when that failure point fires. A
// failed append leaves the string unchanged. CStrAppendC with '\0' appends nothing and returns 0: the text is
// NUL-terminated, so a NUL byte cannot be part of it, and a caller copying bytes one by one should not fail
// on one.
#include <climits>
#include <cstring>
#include <new>

#include "text_internal.h"

struct CStr {
    char* data;  // capacity + 1 bytes, always NUL-terminated
    int length;
    int capacity;  // bytes of text that fit without growing
    char* inlineBuffer() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

constexpr int kMinCapacity = 15;

// Makes room for `needed` bytes of text. The pending text is copied before the old buffer is freed: it may
// point into that buffer.
int grow(CStr* s, size_t needed, const char* pending, size_t pendingLength) {
    if (needed > static_cast<size_t>(INT_MAX) - 1) return UTILS_NO_MEMORY;
    size_t capacity = static_cast<size_t>(s->capacity) * 2;
    if (capacity < needed) capacity = needed;
    if (capacity > static_cast<size_t>(INT_MAX) - 1) capacity = static_cast<size_t>(INT_MAX) - 1;
    char* data = static_cast<char*>(utils::allocUnfilled(capacity + 1));
    if (data == nullptr) return UTILS_NO_MEMORY;
    std::memcpy(data, s->data, static_cast<size_t>(s->length));
    std::memcpy(data + s->length, pending, pendingLength);
    if (s->data != s->inlineBuffer()) kvt_free(s->data);
    s->data = data;
    s->capacity = static_cast<int>(capacity);
    return 0;
}

}  // namespace

namespace utils {

int cstrAppendBytes(CStr* s, const char* bytes, size_t n) {
    if (s == nullptr || bytes == nullptr) return UTILS_BAD_ARGUMENT;
    if (shouldFailAppend(s)) return injectedCode();
    const size_t length = static_cast<size_t>(s->length);
    if (n > static_cast<size_t>(s->capacity) - length) {
        const int rc = grow(s, length + n, bytes, n);
        if (rc != 0) return rc;
    } else {
        std::memmove(s->data + length, bytes, n);  // the bytes may lie in the string itself
    }
    s->length = static_cast<int>(length + n);
    s->data[s->length] = '\0';
    return 0;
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

}  // namespace utils

extern "C" {

CStr* CStrCreate(int capacity) {
    if (utils::shouldFail(UTILS_FAULT_CSTR_CREATE)) return nullptr;
    if (capacity < kMinCapacity) capacity = kMinCapacity;
    if (capacity > INT_MAX - 1) capacity = INT_MAX - 1;
    void* block = utils::allocUnfilled(sizeof(CStr) + static_cast<size_t>(capacity) + 1);
    if (block == nullptr) return nullptr;
    CStr* s = new (block) CStr{nullptr, 0, capacity};
    s->data = s->inlineBuffer();
    s->data[0] = '\0';
    return s;
}

void CStrDestroy(CStr* s) {
    if (s == nullptr) return;
    if (s->data != s->inlineBuffer()) kvt_free(s->data);
    kvt_free(s);
}

int CStrAppend(CStr* s, const char* text) {
    if (text == nullptr) return UTILS_BAD_ARGUMENT;
    return utils::cstrAppendBytes(s, text, std::strlen(text));
}

int CStrAppendC(CStr* s, char c) {
    if (s == nullptr) return UTILS_BAD_ARGUMENT;
    if (utils::shouldFailAppend(s)) return utils::injectedCode();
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
