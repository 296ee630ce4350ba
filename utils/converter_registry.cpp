// HConverter: the converter registry. Converters keep their registration order (hosts list them, and
// the replacer binds rules to an entry's index); a name added again replaces the function in place.
// Filled once after creation and read-only from then on, so any number of threads may look up and run
// converters at once.
#include <cstring>
#include <new>

#include "text_internal.h"

namespace {

// Plain data, so growth can move entries with memcpy. The name is a block the registry owns;
// nameLength leaves out its terminator.
struct Entry {
    ConverterFn fn;
    char* name;
    size_t nameLength;
};

// Copies length bytes into a block one byte longer; the allocator's zero fill supplies the
// terminating NUL. Returns null when the allocation fails, and the caller owns the result.
char* copyText(const char* text, size_t length) {
    char* copy = static_cast<char*>(kvt_safe_calloc(length + 1));
    if (copy != nullptr) std::memcpy(copy, text, length);
    return copy;
}

}  // namespace

// Owns the locale copy, the entry array and each entry's name. Slots from count up to capacity are
// allocated but hold no entry.
struct HConverter {
    char* locale;
    Entry* entries;
    int count;
    int capacity;
    SayAsFn sayAs;
};

namespace utils {

// The name is given as n bytes and needs no terminator. Because lengths must match before memcmp
// runs, a prefix such as "card" does not match "cardinal". Returns -1 for no match or a null
// argument.
int converterIndex(const HConverter* reg, const char* name, size_t n) {
    if (reg == nullptr || name == nullptr) return -1;
    // A handful of entries: a linear scan that compares lengths first beats hashing.
    for (int i = 0; i < reg->count; ++i) {
        const Entry& e = reg->entries[i];
        if (e.nameLength == n && std::memcmp(e.name, name, n) == 0) return i;
    }
    return -1;
}

ConverterFn converterAt(const HConverter* reg, int index) {
    if (reg == nullptr || index < 0 || index >= reg->count) return nullptr;
    return reg->entries[index].fn;
}

}  // namespace utils

namespace {

ConverterFn findConverter(const HConverter* reg, const char* name) {
    if (reg == nullptr || name == nullptr) return nullptr;
    return utils::converterAt(reg, utils::converterIndex(reg, name, std::strlen(name)));
}

}  // namespace

extern "C" {

// A null locale is stored as an empty string, so the locale of a live registry is never null.
HConverter* HConverter_create(const char* locale) {
    if (utils::shouldFail(UTILS_FAULT_CONVERTER_CREATE)) return nullptr;
    if (locale == nullptr) locale = "";
    void* block = kvt_safe_calloc(sizeof(HConverter));
    if (block == nullptr) return nullptr;
    HConverter* reg = new (block) HConverter{nullptr, nullptr, 0, 0, nullptr};
    reg->locale = copyText(locale, std::strlen(locale));
    // The header is already allocated here, so it has to be given back before reporting failure.
    if (reg->locale == nullptr) {
        kvt_free(reg);
        return nullptr;
    }
    return reg;
}

// Returns 0 on success. On any failure the registered converters, their order and count stay as
// they were.
int HConverter_add(HConverter* reg, const char* name, ConverterFn fn) {
    if (reg == nullptr || name == nullptr || *name == '\0' || fn == nullptr) return UTILS_BAD_ARGUMENT;
    if (utils::shouldFail(UTILS_FAULT_CONVERTER_ADD)) return utils::injectedCode();
    size_t length = std::strlen(name);
    int existing = utils::converterIndex(reg, name, length);
    if (existing >= 0) {
        reg->entries[existing].fn = fn;
        return 0;
    }
    // Capacity runs 8, 16, 32 and so on: the ninth distinct name finds count and capacity both 8
    // and moves the entries to an array of 16.
    if (reg->count == reg->capacity) {
        int capacity = reg->capacity == 0 ? 8 : reg->capacity * 2;
        Entry* entries = static_cast<Entry*>(kvt_safe_calloc(sizeof(Entry) * static_cast<size_t>(capacity)));
        if (entries == nullptr) return UTILS_NO_MEMORY;
        // On the first growth entries is still null, and memcpy must not be given a null source
        // even for zero bytes.
        if (reg->count != 0)
            std::memcpy(entries, reg->entries, sizeof(Entry) * static_cast<size_t>(reg->count));
        kvt_free(reg->entries);
        reg->entries = entries;
        reg->capacity = capacity;
    }
    // Copied before count changes, so a failed copy leaves no half-filled entry; an array that has
    // just grown simply stays for the next add.
    char* copy = copyText(name, length);
    if (copy == nullptr) return UTILS_NO_MEMORY;
    reg->entries[reg->count++] = Entry{fn, copy, length};
    return 0;
}

int HConverter_setSayAs(HConverter* reg, SayAsFn fn) {
    if (reg == nullptr) return UTILS_BAD_ARGUMENT;
    if (utils::shouldFail(UTILS_FAULT_SAYAS_HOOK)) return utils::injectedCode();
    reg->sayAs = fn;  // NULL removes the hook
    return 0;
}

// Names go before the array that holds their pointers, and the header last, since the other blocks
// are reached through it.
void HConverter_delete(HConverter* reg) {
    if (reg == nullptr) return;
    for (int i = 0; i < reg->count; ++i) kvt_free(reg->entries[i].name);
    kvt_free(reg->entries);
    kvt_free(reg->locale);
    kvt_free(reg);
}

const char* HConverter_locale(const HConverter* reg) {
    return reg == nullptr ? nullptr : reg->locale;
}

ConverterFn HConverter_find(const HConverter* reg, const char* name) {
    return findConverter(reg, name);
}

// A converter's own result code is passed through unchanged.
int HConverter_run(const HConverter* reg, const char* name, const char* text, CStr* out) {
    if (reg == nullptr || name == nullptr) return UTILS_BAD_ARGUMENT;
    ConverterFn fn = findConverter(reg, name);
    if (fn == nullptr) return UTILS_UNKNOWN_CONVERTER;
    // The converter judges its own text and output arguments.
    return fn(text, out);
}

SayAsFn HConverter_sayAsHook(const HConverter* reg) {
    return reg == nullptr ? nullptr : reg->sayAs;
}

int HConverter_sayAs(const HConverter* reg, const char* text, CStr* out, const char* kind,
                     const char* decimalSep, const char* groupSep) {
    if (reg == nullptr) return UTILS_BAD_ARGUMENT;
    if (reg->sayAs == nullptr) return UTILS_UNKNOWN_CONVERTER;
    return reg->sayAs(text, out, kind, decimalSep, groupSep);
}

int HConverter_count(const HConverter* reg) {
    return reg == nullptr ? 0 : reg->count;
}

// The pointer belongs to the registry and stays valid until HConverter_delete, even if the array
// grows or the function is replaced.
const char* HConverter_nameAt(const HConverter* reg, int index) {
    if (reg == nullptr || index < 0 || index >= reg->count) return nullptr;
    return reg->entries[index].name;
}

}  // extern "C"
