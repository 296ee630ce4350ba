// Interned feature names and values: copies kept for the life of the process, handed out by
// item_intern_name and item_intern_text, so that the item functions recognise them by address.
//
// The library knows no names but "tag" and "xml:lang" and no value but its tag names, the empty text and the
// one-unit texts: whatever its callers use often, they intern. Interning only ever adds, under a lock;
// look-ups read without one, since an entry is complete before the slot that publishes it is written. Both
// stores have a fixed size, so interning what the input brings cannot grow without bound: once a store is
// full, the call gives the caller's own text back and everything still works, by text.
#include <atomic>
#include <cstring>
#include <mutex>

#include "tree_internal.h"

namespace utils::tree {

alignas(kNameCell) char g_internedNames[kNameBytes] = "tag\0\0\0\0\0xml:lang";
std::atomic<uint8_t> g_nameMarks[kNameBytes] = {kTagBit, 0, 0, 0, 0, 0, 0, 0, kLangBit};
char16_t g_internedTexts[kTextUnits];

namespace {

// Open addressing, at most three quarters full.
constexpr size_t kNameSlots = 2048;
constexpr size_t kTextSlots = 4096;

std::atomic<const char*> g_nameSlots[kNameSlots];
size_t g_nameUsed = 3 * kNameCell;  // bytes, under g_lock; the first cells hold "tag" and "xml:lang"
size_t g_nameCount = 0;

std::atomic<const char16_t*> g_textSlots[kTextSlots];
size_t g_textUsed = 0;  // units, under g_lock
size_t g_textCount = 0;

std::mutex g_lock;

template <typename Unit>
uint32_t hashOf(const Unit* s) {
    uint32_t h = 2166136261u;
    for (; *s != 0; ++s) h = (h ^ static_cast<uint32_t>(*s)) * 16777619u;
    return h;
}

bool narrowEqual(const char* a, const char* b) {
    while (*a != 0 && *a == *b) ++a, ++b;
    return *a == *b;
}

bool wideTextEqual(const char16_t* a, const char16_t* b) {
    while (*a != 0 && *a == *b) ++a, ++b;
    return *a == *b;
}

// The slot holding the text, or the empty slot where it would go.
template <typename Unit, size_t N, typename Equal>
std::atomic<const Unit*>& slotFor(std::atomic<const Unit*> (&slots)[N], const Unit* text, Equal equal) {
    for (size_t i = hashOf(text) % N;; i = (i + 1) % N) {
        const Unit* held = slots[i].load(std::memory_order_acquire);
        if (held == nullptr || equal(held, text)) return slots[i];
    }
}

bool isTagName(const char* name) {
    return name[0] == 't' && name[1] == 'a' && name[2] == 'g' && name[3] == 0;
}

bool isLangName(const char* name) {
    return std::strcmp(name, kLangName) == 0;
}

}  // namespace

Name resolveByText(const char* name) {
    if (isTagName(name)) return Name{kTagName, kTagBit};
    if (isLangName(name)) return Name{kLangName, kLangBit};
    const char* held = slotFor(g_nameSlots, name, narrowEqual).load(std::memory_order_acquire);
    if (held == nullptr) return Name{name, kCustomNameBit};
    const auto at = reinterpret_cast<uintptr_t>(held) - reinterpret_cast<uintptr_t>(g_internedNames);
    return Name{held, g_nameMarks[at].load(std::memory_order_relaxed)};
}

// The body of item_intern_name, which the library's own callers use too.
const char* internName(const char* name) {
    if (name == nullptr) return nullptr;
    const Name resolved = resolveName(name);
    if (resolved.bit != kCustomNameBit) return resolved.text;
    const size_t bytes = std::strlen(name) + 1;
    const size_t cells = (bytes + kNameCell - 1) / kNameCell;
    std::lock_guard<std::mutex> hold(g_lock);
    std::atomic<const char*>& slot = slotFor(g_nameSlots, name, narrowEqual);
    if (const char* held = slot.load(std::memory_order_acquire)) return held;  // interned meanwhile
    if (g_nameUsed + cells * kNameCell > kNameBytes || 4 * (g_nameCount + 1) > 3 * kNameSlots) return name;
    char* copy = g_internedNames + g_nameUsed;
    std::memcpy(copy, name, bytes);
    // "tag" has bit 0 and "xml:lang" bit 6; the names after them take the bits between in turn.
    const auto bit = static_cast<uint8_t>(1u << (1 + g_nameCount % 5));
    g_nameMarks[g_nameUsed].store(bit, std::memory_order_relaxed);
    g_nameUsed += cells * kNameCell;
    ++g_nameCount;
    slot.store(copy, std::memory_order_release);
    return copy;
}

}  // namespace utils::tree

extern "C" {

const char* item_intern_name(const char* name) {
    return utils::tree::internName(name);
}
UTILS_OWN_DEFINITION(item_intern_name);

const char16_t* item_intern_text(const char16_t* text) {
    using namespace utils::tree;
    if (text == nullptr) return nullptr;
    const size_t length = wideLength(text);
    if (const char16_t* fixed = staticText(text, length)) return fixed;
    if (isPermanentText(text, length)) return text;
    if (const char16_t* held = slotFor(g_textSlots, text, wideTextEqual).load(std::memory_order_acquire))
        return held;
    std::lock_guard<std::mutex> hold(g_lock);
    std::atomic<const char16_t*>& slot = slotFor(g_textSlots, text, wideTextEqual);
    if (const char16_t* held = slot.load(std::memory_order_acquire)) return held;
    if (g_textUsed + length + 1 > kTextUnits || 4 * (g_textCount + 1) > 3 * kTextSlots) return text;
    char16_t* copy = g_internedTexts + g_textUsed;
    std::memcpy(copy, text, (length + 1) * sizeof(char16_t));
    g_textUsed += length + 1;
    ++g_textCount;
    slot.store(copy, std::memory_order_release);
    return copy;
}

}  // extern "C"
