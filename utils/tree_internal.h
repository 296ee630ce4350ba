// Layout of the utterance tree, shared by the tree's sources in libUtils only.
//
// Every tree owns a pool: items and feature texts are carved from large blocks that come from
// kvt_safe_calloc, and freed pieces go back on per-size free lists of that tree. A tree therefore
// shares nothing mutable with any other tree, and freeing a root returns its blocks without visiting
// its items. Clearing a root keeps the blocks for the next use of the tree.
#ifndef NLP_IT_UTILS_TREE_INTERNAL_H
#define NLP_IT_UTILS_TREE_INTERNAL_H

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "utils_internal.h"

// Under AddressSanitizer, pool pieces that are not handed out are poisoned, so that a use of a freed
// item or value is reported as it would be for a block of its own.
#if defined(__SANITIZE_ADDRESS__)
#define TREE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TREE_ASAN 1
#endif
#endif

#if defined(TREE_ASAN)
#include <sanitizer/asan_interface.h>
#define TREE_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define TREE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define TREE_POISON(p, n) ((void)(p), (void)(n))
#define TREE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace utils::tree {

struct Tree;

// One feature. Name and value point either at the library's static texts (never freed) or at blocks
// of the tree's pool that the feature owns; a short value of an inline feature may lie in its item.
struct Feat {
    const char* name;
    const char16_t* value;
    uint32_t valueCap;   // units the value's block holds, terminator included; 0 when it owns no block
    uint32_t nameBytes;  // bytes of the name's block; 0 for a static name
};

// Items of the common kinds (phone, syllable, token, text leaf) hold at most three features.
constexpr int kInlineFeats = 3;
// Units an inline feature's value may have to be held in the item itself, terminator included.
constexpr size_t kShortUnits = 4;

}  // namespace utils::tree

struct Item {
    utils::tree::Tree* tree;
    Item* parent;
    Item* first;
    Item* last;
    Item* next;
    Item* prev;
    // An ancestor on a skew-binary ladder, so that the ancestor at any depth is found in
    // logarithmic time; the root points at itself.
    Item* jump;
    const char16_t* tag;  // the value of "tag", or null: walks compare it without a feature look-up
    uint32_t depth;
    uint8_t names;  // the filter bits of the item's interned names, and kCustomNameBit for any other
    uint8_t inlineCount;
    uint16_t below;  // the kind bits of the tags set below the item (kept after a subtree is freed)
    uint32_t moreCount;
    uint32_t moreBytes;
    utils::tree::Feat* more;  // features after the inline ones, in the order they were first set
    utils::tree::Feat feats[utils::tree::kInlineFeats];
    // Room for a short copied value of each inline feature (most are two-unit phones).
    char16_t shortValues[utils::tree::kInlineFeats][utils::tree::kShortUnits];
};

namespace utils::tree {

// Sizes the pool hands out besides items: 16, 32, ... 4096 bytes; larger requests get blocks of
// their own from the host allocator.
constexpr int kClassCount = 9;
constexpr size_t kMinClass = 16;
constexpr size_t kMaxClass = kMinClass << (kClassCount - 1);

struct Chunk;
struct BigBlock;

constexpr size_t kAlign = 16;
constexpr size_t kItemBytes = (sizeof(Item) + kAlign - 1) / kAlign * kAlign;

inline int classOf(size_t bytes) {
    return bytes <= kMinClass ? 0
                              : static_cast<int>(std::bit_width(bytes - 1) - std::bit_width(kMinClass - 1));
}

struct Pool {
    char* bump;
    char* end;
    Chunk* chunks;   // oldest first; all of them stay with the tree until it is freed or cleared
    Chunk* current;  // the chunk that bump points into; null while in the tree's own first block
    Chunk* lastChunk;
    BigBlock* bigs;
    size_t nextChunkBytes;
    void* freeBlocks[kClassCount];
    Item* freeItems;

    // A block of at least `bytes`; its real size goes to *granted. Null when out of memory.
    void* get(size_t bytes, size_t* granted) {
        if (bytes <= kMaxClass) {
            const int cls = classOf(bytes);
            const size_t size = kMinClass << cls;
            if (freeBlocks[cls] == nullptr) {
                void* block = take(size);
                if (block != nullptr) *granted = size;
                return block;
            }
        }
        return getSlow(bytes, granted);
    }
    void put(void* block, size_t granted);
    Item* getItem() { return freeItems == nullptr ? static_cast<Item*>(take(kItemBytes)) : reuseItem(); }
    // An item from the current chunk, or null when getItem has more to do: an item to reuse, a new chunk,
    // an armed failure point.
    Item* bumpItem() {
        if (freeItems != nullptr || static_cast<size_t>(end - bump) < kItemBytes ||
            utils::g_faultsArmed.load(std::memory_order_relaxed) != 0)
            return nullptr;
        void* p = bump;
        bump += kItemBytes;
        TREE_UNPOISON(p, kItemBytes);
        return static_cast<Item*>(p);
    }
    void putItem(Item* item);
    void releaseAll();

  private:
    // The host's failure point also covers pool pieces, so that tests can make any of them fail; a new
    // chunk is checked by kvt_safe_calloc itself.
    void* take(size_t bytes) {
        if (static_cast<size_t>(end - bump) < bytes) return carve(bytes);
        if (utils::shouldFail(UTILS_FAULT_ALLOC)) return nullptr;
        void* p = bump;
        bump += bytes;
        TREE_UNPOISON(p, bytes);
        return p;
    }
    void* carve(size_t bytes);
    void* getSlow(size_t bytes, size_t* granted);
    Item* reuseItem();
};

struct Tree {
    Item root;  // first, so that the root's address is the tree's
    Pool pool;
};

// Texts with static storage: the tag names, the syllable tones and every one-unit text below
// kSingleLimit (which holds the phone inventory's IPA values). A value that points into them is stored
// as it is, since it can never change or go away.
// Every text of one unit below this has a static copy, so the most common values (phones, tones,
// marks) are stored without a block.
constexpr char16_t kSingleLimit = 0x370;

struct StaticTexts {
    char16_t token[6];
    char16_t word[5];
    char16_t syllable[9];
    char16_t phone[6];
    char16_t phoneme[8];
    char16_t brk[6];
    char16_t sub[4];
    char16_t toneFlat[2];
    char16_t toneStressed[2];
    char16_t empty[1];
    char16_t singles[kSingleLimit][2];
};

constexpr StaticTexts makeStaticTexts() {
    StaticTexts t = {
        u"token", u"word", u"syllable", u"phone", u"phoneme", u"break", u"sub", u"0", u"1", u"", {},
    };
    for (char16_t u = 0; u < kSingleLimit; ++u) t.singles[u][0] = u;
    return t;
}

inline constexpr StaticTexts kTexts = makeStaticTexts();

// Kind bits: one per tag name, in the order of the static texts, and one shared by every other tag. An
// item's `below` holds the bits of the tags in its subtree, so a walk for one kind passes over subtrees
// that have none.
using KindBits = decltype(Item::below);
inline constexpr const char16_t* kTagNames[] = {kTexts.token,   kTexts.word, kTexts.syllable, kTexts.phone,
                                                kTexts.phoneme, kTexts.brk,  kTexts.sub};
constexpr int kTagKinds = sizeof(kTagNames) / sizeof(kTagNames[0]);
static_assert(kTagKinds + 1 <= 8 * sizeof(KindBits), "Item::below has a bit for every tag kind");
// Where each tag name starts in the static texts, in units, in the order of kTagNames.
constexpr size_t kTagUnits[kTagKinds] = {
    offsetof(StaticTexts, token) / 2, offsetof(StaticTexts, word) / 2,    offsetof(StaticTexts, syllable) / 2,
    offsetof(StaticTexts, phone) / 2, offsetof(StaticTexts, phoneme) / 2, offsetof(StaticTexts, brk) / 2,
    offsetof(StaticTexts, sub) / 2};
constexpr KindBits kKindOther = KindBits{1} << kTagKinds;
// Not a tag kind: an item below has (or had) "xml:lang".
constexpr KindBits kLanguageBelow = KindBits{1} << (8 * sizeof(KindBits) - 1);
static_assert(kKindOther < kLanguageBelow);

// The kind of every byte position in the tag names' part of the static texts: a tag name's first unit
// has its bit, every other position kKindOther.
struct KindTable {
    KindBits kinds[offsetof(StaticTexts, toneFlat)];
};

constexpr KindTable makeKindTable() {
    KindTable t{};
    for (KindBits& k : t.kinds) k = kKindOther;
    for (int kind = 0; kind < kTagKinds; ++kind)
        t.kinds[kTagUnits[kind] * sizeof(char16_t)] = static_cast<KindBits>(KindBits{1} << kind);
    return t;
}

inline constexpr KindTable kKinds = makeKindTable();

// The bit of a tag name's static text; kKindOther for any other pointer. An entry for every byte spares
// the alignment test: 0.5% fewer instructions over the pipeline.
inline KindBits kindOf(const char16_t* tag) {
    const auto offset = reinterpret_cast<uintptr_t>(tag) - reinterpret_cast<uintptr_t>(&kTexts);
    return offset < sizeof(kKinds.kinds) / sizeof(KindBits) ? kKinds.kinds[offset] : kKindOther;
}

// The static tag name with the same text, or null.
const char16_t* canonicalTag(const char16_t* text, size_t length);
// The static text with the same units (a tag name, the empty text, a one-unit text), or null.
const char16_t* staticText(const char16_t* units, size_t length);

// ---- Names (tree_intern.cpp)

// A feature name as the item functions use it: interned names are compared by address and have a
// filter bit; any other name is compared by text and has kCustomNameBit.
constexpr uint8_t kTagBit = 1;
// "xml:lang" has a bit of its own, which no fast setting takes: the general one notes every item that
// gets it in its ancestors' `below` (kLanguageBelow), so that one question tells that a whole subtree
// inherits its language from its top.
constexpr uint8_t kLangBit = 0x40;
constexpr uint8_t kCustomNameBit = 0x80;
// Whether an interned name's bit may take the fast settings: any but kLangBit (and 0, no interned name).
inline bool isPlainBit(uint8_t bit) {
    return static_cast<uint8_t>(bit - 1) < kLangBit - 1;
}
struct Name {
    const char* text;  // the interned copy when there is one
    uint8_t bit;
};
// Interned names lie in one static store, each at the start of a cell of 8 bytes, and "tag" is the first
// of them from the start. A byte's mark is the filter bit of the name that starts there, else 0: a marked
// address is an interned copy, whatever its alignment, at the cost of one load.
constexpr size_t kNameCell = 8;
constexpr size_t kNameBytes = 32 * 1024;
extern char g_internedNames[kNameBytes] __attribute__((visibility("hidden")));
extern std::atomic<uint8_t> g_nameMarks[kNameBytes] __attribute__((visibility("hidden")));
inline constexpr const char* kTagName = g_internedNames;
inline constexpr const char* kLangName = g_internedNames + kNameCell;

// resolveName for a name that is not an interned copy: found by its text, or a custom name.
Name resolveByText(const char* name);

// item_intern_name: the interned copy of a name, or the name itself once the store is full.
const char* internName(const char* name);

// The filter bit of an interned copy, found by its address alone; 0 for any other pointer. With "tag" in
// the store and a mark for every byte, this is a range test and a load: the pipeline benchmark over
// fortunes-it runs 0.8% fewer instructions than with a test for "tag" and one for the alignment.
inline uint8_t internedBit(const char* name) {
    const auto at = reinterpret_cast<uintptr_t>(name) - reinterpret_cast<uintptr_t>(g_internedNames);
    return at < kNameBytes ? g_nameMarks[at].load(std::memory_order_relaxed) : uint8_t{0};
}

inline Name resolveName(const char* name) {
    if (const uint8_t bit = internedBit(name)) return Name{name, bit};
    return resolveByText(name);
}
constexpr size_t kTextUnits = 32 * 1024;
extern char16_t g_internedTexts[kTextUnits] __attribute__((visibility("hidden")));

// Whether a terminated text lies in the library's static or interned storage (which holds only
// terminated texts).
inline bool isPermanentStorage(const char16_t* text) {
    return reinterpret_cast<uintptr_t>(text) - reinterpret_cast<uintptr_t>(&kTexts) < sizeof(kTexts) ||
           reinterpret_cast<uintptr_t>(text) - reinterpret_cast<uintptr_t>(g_internedTexts) <
               sizeof(g_internedTexts);
}

// Whether units[0..length) is a terminated text of the library's static or interned storage, which
// never changes or goes away, so that a feature may refer to it instead of holding a copy.
inline bool isPermanentText(const char16_t* units, size_t length) {
    const auto inside = [](const char16_t* p, const void* begin, size_t bytes) {
        return reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(begin) < bytes;
    };
    if (inside(units, &kTexts, sizeof(kTexts)))
        return inside(units + length, &kTexts, sizeof(kTexts)) && units[length] == 0;
    if (inside(units, g_internedTexts, sizeof(g_internedTexts)))
        return inside(units + length, g_internedTexts, sizeof(g_internedTexts)) && units[length] == 0;
    return false;
}

inline bool wideEqual(const char16_t* a, const char16_t* b) {
    for (;; a += 2, b += 2) {
        if (a[0] != b[0]) return false;
        if (a[0] == 0) return true;
        if (a[1] != b[1]) return false;
        if (a[1] == 0) return true;
    }
}

inline size_t wideLength(const char16_t* s) {
    const char16_t* p = s;
    while (*p != 0) ++p;
    return static_cast<size_t>(p - s);
}

// Sets a feature to a copy of units[0..length), or refers to a text that never changes; false (and the
// item unchanged) when out of memory. The units may lie inside the item's own feature values.
bool assign(Item* item, const char* name, const char16_t* units, size_t length);

// Every field but the inline features, which count for nothing while inlineCount is 0.
inline void initItem(Item* item, Tree* tree, Item* parent) {
    item->tree = tree;
    item->parent = parent;
    item->first = nullptr;
    item->last = nullptr;
    item->next = nullptr;
    item->prev = nullptr;
    item->tag = nullptr;
    item->names = 0;
    item->below = 0;
    item->inlineCount = 0;
    item->moreCount = 0;
    item->moreBytes = 0;
    item->more = nullptr;
    if (parent == nullptr) {
        item->depth = 0;
        item->jump = item;
        return;
    }
    item->depth = parent->depth + 1;
    // Skew-binary ladder: jump twice as far as the parent's jump when the two jumps below are equal.
    Item* up = parent->jump;
    item->jump = parent->depth - up->depth == up->depth - up->jump->depth ? up->jump : parent;
}

// Links a new item in as the owner's last daughter.
inline void appendDaughter(Item* owner, Item* item) {
    initItem(item, owner->tree, owner);
    item->prev = owner->last;
    if (owner->last != nullptr)
        owner->last->next = item;
    else
        owner->first = item;
    owner->last = item;
}

// Detaches an item from its parent and returns it and everything below it to the pool.
void freeSubtree(Item* item);

}  // namespace utils::tree

#endif  // NLP_IT_UTILS_TREE_INTERNAL_H
