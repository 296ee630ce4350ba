// Item features: look-up, setting (always a copy, or a reference to a text that never changes),
// iteration in the order of first setting, UTF-8 setting for hosts, inherited attributes.
#include <cstring>

#include "tree_internal.h"

namespace utils::tree {

namespace {

// The feature under the name, or null. The item's filter bits rule most misses out at once; a name
// interned after an item got it under its text is still found by text.
inline Feat* findFeat(Item* item, const Name& name) {
    if ((item->names & (name.bit | kCustomNameBit)) == 0) return nullptr;
    const bool byText = (item->names & kCustomNameBit) != 0;
    const auto matches = [&](const Feat& f) {
        return f.name == name.text || (byText && f.nameBytes != 0 && std::strcmp(f.name, name.text) == 0);
    };
    for (uint32_t i = 0; i < item->inlineCount; ++i)
        if (matches(item->feats[i])) return &item->feats[i];
    for (uint32_t i = 0; i < item->moreCount; ++i)
        if (matches(item->more[i])) return &item->more[i];
    return nullptr;
}

Feat* featAt(Item* item, int index) {
    if (index < 0) return nullptr;
    const auto i = static_cast<uint32_t>(index);
    if (i < item->inlineCount) return &item->feats[i];
    if (i - item->inlineCount < item->moreCount) return &item->more[i - item->inlineCount];
    return nullptr;
}

// A free slot for one more feature, without counting it yet; null when out of memory.
Feat* reserveSlot(Item* item) {
    if (item->inlineCount < kInlineFeats) return &item->feats[item->inlineCount];
    if ((item->moreCount + 1) * sizeof(Feat) <= item->moreBytes) return &item->more[item->moreCount];
    Pool& pool = item->tree->pool;
    const size_t want = item->moreBytes == 0 ? 4 * sizeof(Feat) : 2 * item->moreBytes;
    size_t granted = 0;
    auto* grown = static_cast<Feat*>(pool.get(want, &granted));
    if (grown == nullptr) return nullptr;
    if (item->moreCount != 0)
        std::memcpy(static_cast<void*>(grown), item->more, item->moreCount * sizeof(Feat));
    if (item->more != nullptr) pool.put(item->more, item->moreBytes);
    item->more = grown;
    item->moreBytes = static_cast<uint32_t>(granted);
    return &item->more[item->moreCount];
}

void releaseValue(Pool& pool, Feat& f) {
    if (f.valueCap != 0) pool.put(const_cast<char16_t*>(f.value), f.valueCap * sizeof(char16_t));
}

// A pool copy of units[0..length) and its terminator; null when out of memory.
char16_t* copyUnits(Pool& pool, const char16_t* units, size_t length, uint32_t* cap) {
    size_t granted = 0;
    auto* block = static_cast<char16_t*>(pool.get((length + 1) * sizeof(char16_t), &granted));
    if (block == nullptr) return nullptr;
    std::memcpy(block, units, length * sizeof(char16_t));
    block[length] = 0;
    *cap = static_cast<uint32_t>(granted / sizeof(char16_t));
    return block;
}

// Copies a value shorter than kShortUnits into an inline feature's room in its item, unit by unit
// without a loop: 0.25% fewer instructions over the pipeline.
inline const char16_t* holdShort(char16_t* room, const char16_t* units, size_t length) {
    static_assert(kShortUnits == 4, "a short value has at most three units");
    if (length > 0) room[0] = units[0];
    if (length > 1) room[1] = units[1];
    if (length > 2) room[2] = units[2];
    room[length] = 0;
    return room;
}

// A value's length when the value is terminated and its length is not needed yet.
constexpr size_t kUnknownLength = SIZE_MAX;

// How a value is held, the one decision for every setter: a text that never changes (the library's
// static texts, an interned text, the empty text, a one-unit text) is referred to; anything else is
// copied (null). Walks compare tags by address, so a tag that reads like a tag name becomes that name;
// no static or interned text but the tag names reads like one.
inline const char16_t* referableText(const char16_t* units, size_t length) {
    if (length == kUnknownLength) {
        // One-unit texts (most phones) first: 1.1% fewer instructions over the pipeline than after the
        // storage tests.
        if (units[0] == 0) return kTexts.empty;
        if (units[1] == 0 && units[0] < kSingleLimit) return kTexts.singles[units[0]];
        if (isPermanentStorage(units)) return units;
        return nullptr;
    }
    if (length == 0) return kTexts.empty;
    if (length == 1 && units[0] < kSingleLimit) return kTexts.singles[units[0]];
    if (isPermanentText(units, length)) return units;
    return nullptr;
}

const char16_t* permanentValue(const char16_t* units, size_t length, bool isTag) {
    if (const char16_t* text = referableText(units, length)) return text;
    if (!isTag) return nullptr;
    return canonicalTag(units, length == kUnknownLength ? wideLength(units) : length);
}

// A tag marks the item's kind, and every ancestor learns that the kind lies below it. Ancestors that
// know it already stop the climb, since theirs know it too.
void noteTag(Item* item, const char16_t* tag) {
    item->tag = tag;
    const KindBits kind = kindOf(tag);
    for (Item* up = item->parent; up != nullptr && (up->below & kind) == 0; up = up->parent)
        up->below |= kind;
}

// An item that gets "xml:lang" tells its ancestors, as a tag does; only the general setting gives it.
void noteLanguage(Item* item) {
    for (Item* up = item->parent; up != nullptr && (up->below & kLanguageBelow) == 0; up = up->parent)
        up->below |= kLanguageBelow;
}

// Decodes one UTF-8 sequence at s; an ill-formed one yields U+FFFD and consumes its longest valid
// prefix (at least one byte), as Unicode recommends.
char32_t decodeUtf8(const unsigned char*& s) {
    const unsigned b0 = *s++;
    if (b0 < 0x80) return b0;
    int more = 0;
    unsigned lo = 0x80, hi = 0xBF;
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        more = 1, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        more = 2, cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;  // no encoded surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        more = 3, cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < more; ++i) {
        const unsigned b = *s;
        if (b < lo || b > hi) return 0xFFFD;
        cp = (cp << 6) | (b & 0x3F);
        ++s;
        lo = 0x80, hi = 0xBF;
    }
    return cp;
}

size_t utf16Length(const char* utf8) {
    size_t units = 0;
    for (auto* s = reinterpret_cast<const unsigned char*>(utf8); *s != 0;)
        units += decodeUtf8(s) > 0xFFFF ? 2 : 1;
    return units;
}

void toUtf16(const char* utf8, char16_t* out) {
    for (auto* s = reinterpret_cast<const unsigned char*>(utf8); *s != 0;) {
        const char32_t cp = decodeUtf8(s);
        if (cp > 0xFFFF) {
            *out++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(cp);
        }
    }
    *out = 0;
}

}  // namespace

const char16_t* canonicalTag(const char16_t* text, size_t length) {
    for (const char16_t* tag : kTagNames)
        if (tag[0] == text[0] && wideLength(tag) == length && std::memcmp(tag, text, length * 2) == 0)
            return tag;
    return nullptr;
}

const char16_t* staticText(const char16_t* units, size_t length) {
    if (length == 0) return kTexts.empty;
    if (length == 1 && units[0] < kSingleLimit) return kTexts.singles[units[0]];
    return canonicalTag(units, length);
}

// Counts a filled slot as the item's next feature.
inline void addFeat(Item* item, Feat* slot, const Feat& made, uint8_t bit) {
    *slot = made;
    if (item->inlineCount < kInlineFeats)
        ++item->inlineCount;
    else
        ++item->moreCount;
    item->names |= bit;
    if (made.name == kTagName) noteTag(item, made.value);
}

const char16_t* featValue(Item* item, const char* name);

// The one placement: the feature found and its value replaced, or added in the next slot. `fixed` is
// permanentValue's answer for the value; `length` is needed only when it is null.
bool place(Item* item, const Name& name, const char* nameText, const char16_t* fixed, const char16_t* units,
           size_t length) {
    Pool& pool = item->tree->pool;
    if (Feat* f = findFeat(item, name)) {
        if (fixed != nullptr) {
            releaseValue(pool, *f);
            f->value = fixed;
            f->valueCap = 0;
        } else if (f->valueCap > length) {
            auto* dst = const_cast<char16_t*>(f->value);
            std::memmove(dst, units, length * sizeof(char16_t));
            dst[length] = 0;
        } else {
            uint32_t cap = 0;
            char16_t* copy = copyUnits(pool, units, length, &cap);
            if (copy == nullptr) return false;
            releaseValue(pool, *f);  // after the copy: units may lie in the old value
            f->value = copy;
            f->valueCap = cap;
        }
        if (name.text == kTagName) noteTag(item, f->value);
        return true;
    }

    Feat* slot = reserveSlot(item);
    if (slot == nullptr) return false;
    Feat made{};
    made.name = name.text;
    if (name.bit == kCustomNameBit) {
        const size_t bytes = std::strlen(nameText) + 1;
        size_t granted = 0;
        auto* copy = static_cast<char*>(pool.get(bytes, &granted));
        if (copy == nullptr) return false;
        std::memcpy(copy, nameText, bytes);
        made.name = copy;
        made.nameBytes = static_cast<uint32_t>(granted);
    }
    made.value = fixed;
    if (made.value == nullptr && item->inlineCount < kInlineFeats && length < kShortUnits) {
        made.value = holdShort(item->shortValues[item->inlineCount], units, length);
    } else if (made.value == nullptr) {
        made.value = copyUnits(pool, units, length, &made.valueCap);
        if (made.value == nullptr) {
            if (made.nameBytes != 0) pool.put(const_cast<char*>(made.name), made.nameBytes);
            return false;
        }
    }
    addFeat(item, slot, made, name.bit);
    if (name.bit == kLangBit) noteLanguage(item);
    return true;
}

[[gnu::noinline]] bool assign(Item* item, const char* nameText, const char16_t* units, size_t length) {
    const Name name = resolveName(nameText);
    const char16_t* fixed = permanentValue(units, length, name.text == kTagName);
    if (fixed == nullptr && length == kUnknownLength) length = wideLength(units);
    return place(item, name, nameText, fixed, units, length);
}

// A new feature in the item's next inline slot, holding a copy of the units: 0, or UTILS_NO_MEMORY.
// The name is interned and not "tag", and the item has no feature under it.
[[gnu::noinline]] int addCopy(Item* item, const char* name, uint8_t bit, const char16_t* units,
                              size_t length) {
    // Stored field by field, not through a Feat built on the stack: 0.3% fewer instructions over the
    // pipeline.
    size_t granted = 0;
    auto* copy = static_cast<char16_t*>(item->tree->pool.get((length + 1) * sizeof(char16_t), &granted));
    if (copy == nullptr) return UTILS_NO_MEMORY;
    std::memcpy(copy, units, length * sizeof(char16_t));
    copy[length] = 0;
    Feat& f = item->feats[item->inlineCount++];
    f.name = name;
    f.value = copy;
    f.valueCap = static_cast<uint32_t>(granted / sizeof(char16_t));
    f.nameBytes = 0;
    item->names |= bit;
    return 0;
}

// Like addCopy for a value shorter than kShortUnits, which the item holds itself: no memory to fail, and
// 0.2% fewer instructions over the pipeline (wall-clock no worse for the larger item).
// A call of its own, so that the commoner settings need no saved register (0.07% fewer instructions).
[[gnu::noinline]] int addShort(Item* item, const char* name, uint8_t bit, const char16_t* units,
                               size_t length) {
    const uint8_t slot = item->inlineCount;
    item->feats[slot] = Feat{name, holdShort(item->shortValues[slot], units, length), 0, 0};
    item->inlineCount = static_cast<uint8_t>(slot + 1);
    item->names |= bit;
    return 0;
}

[[gnu::noinline]] int assignCode(Item* item, const char* name, const char16_t* units, size_t length) {
    return assign(item, name, units, length) ? 0 : UTILS_NO_MEMORY;
}

// item_set_wstring and item_set_wstring_n: 0, or UTILS_NO_MEMORY. `length` may be kUnknownLength. Both
// slower cases are tail calls, so the common one needs no stack frame (0.3% fewer instructions over the
// pipeline).
inline int setUnits(Item* item, const char* name, const char16_t* units, size_t length) {
#if !NLP_IT_PLAIN_PATHS
    // The most common setting, done here without a call: a new feature under an interned name in a free
    // inline slot, with a value that is referred to (a tag name, a one-unit phone or tone). The pipeline
    // benchmark over fortunes-it runs 12% fewer instructions with it (callgrind). The same setting with a
    // value to copy (a word, a two-unit phone) skips the general placement: 1.4% fewer.
    const uint8_t bit = internedBit(name);
    if (isPlainBit(bit) && item->inlineCount < kInlineFeats && (item->names & (bit | kCustomNameBit)) == 0) {
        if (const char16_t* fixed = referableText(units, length)) {
            addFeat(item, &item->feats[item->inlineCount], Feat{name, fixed, 0, 0}, bit);
            return 0;
        }
        if (name != kTagName) {
            const size_t units16 = length == kUnknownLength ? wideLength(units) : length;
            if (units16 >= kShortUnits) return addCopy(item, name, bit, units, units16);
            return addShort(item, name, bit, units, units16);
        }
    }
#endif
    if (name == nullptr) return UTILS_BAD_ARGUMENT;
    return assignCode(item, name, units, length);
}
}  // namespace utils::tree

using utils::tree::Feat;

extern "C" {

const char16_t* item_feat_wstring(Item* item, const char* name) {
    if (item == nullptr) return nullptr;
#if !NLP_IT_PLAIN_PATHS
    // An interned name on an item without custom names: compared by address, without a call. The
    // pipeline benchmark over fortunes-it runs 3.3% fewer instructions with it (callgrind). A null name
    // has no mark, and one test of the item's bits tells a miss from an item with custom names:
    // 0.33% fewer again.
    using namespace utils::tree;
    if (const uint8_t bit = internedBit(name); bit != 0) {
        if (name == kTagName) return item->tag;
        const uint8_t seen = item->names & (bit | kCustomNameBit);
        if (seen == bit) {
            for (uint32_t i = 0; i < item->inlineCount; ++i)
                if (item->feats[i].name == name) return item->feats[i].value;
            for (uint32_t i = 0; i < item->moreCount; ++i)
                if (item->more[i].name == name) return item->more[i].value;
            return nullptr;
        }
        if (seen == 0) return nullptr;
        return featValue(item, name);
    }
#endif
    if (name == nullptr) return nullptr;
    return utils::tree::featValue(item, name);
}

}  // extern "C"

namespace utils::tree {

[[gnu::noinline]] const char16_t* featValue(Item* item, const char* name) {
    const utils::tree::Name resolved = utils::tree::resolveName(name);
    // The tag is kept beside the features for the walks; it is the feature's own value.
    if (resolved.text == utils::tree::kTagName) return item->tag;
    const Feat* f = utils::tree::findFeat(item, resolved);
    return f != nullptr ? f->value : nullptr;
}

}  // namespace utils::tree

extern "C" {

const char16_t* item_tag(Item* item) {
    return item != nullptr ? item->tag : nullptr;
}

int item_feat_present(Item* item, const char* name) {
    if (item == nullptr || name == nullptr) return 0;
    return utils::tree::findFeat(item, utils::tree::resolveName(name)) != nullptr ? 1 : 0;
}

UTILS_OWN_DEFINITION(item_feat_wstring);
UTILS_OWN_DEFINITION(item_feat_present);

// A null value leaves the item as it is: nothing here removes a feature.
void item_set_wstring(Item* item, const char* name, const char16_t* value) {
    if (item == nullptr || name == nullptr || value == nullptr) return;
    utils::tree::setUnits(item, name, value, utils::tree::kUnknownLength);
}

UTILS_OWN_DEFINITION(item_set_wstring);

int item_set_wstring_checked(Item* item, const char* name, const char16_t* value) {
    // A null name has no mark, so setUnits reports it on its slower path: 1.0% fewer instructions over
    // the pipeline than testing it here.
    if (item == nullptr || value == nullptr) return UTILS_BAD_ARGUMENT;
    return utils::tree::setUnits(item, name, value, utils::tree::kUnknownLength);
}
UTILS_OWN_DEFINITION(item_set_wstring_checked);

}  // extern "C"

namespace utils::tree {
namespace {

// Any tag, name and value: the item is linked in as item_add_daughter links it and the features are set
// as the setters set them; a feature that cannot be stored takes the item away again.
[[gnu::noinline]] Item* addTaggedSlow(Item* owner, const char16_t* tag, const char* name,
                                      const char16_t* value) {
    Pool& pool = owner->tree->pool;
    Item* item = pool.getItem();
    if (item == nullptr) return nullptr;
    appendDaughter(owner, item);
    if (setUnits(item, kTagName, tag, kUnknownLength) != 0 ||
        (name != nullptr && setUnits(item, name, value, kUnknownLength) != 0)) {
        freeSubtree(item);
        return nullptr;
    }
    return item;
}

// The common item's links and features: the tag (a tag name's static text, of the given kind) and one
// interned name in the first two slots of an item fresh from the pool.
inline void fillTagged(Item* owner, Item* item, const char16_t* tag, KindBits kind, const char* name,
                       uint8_t bit, const char16_t* held, uint32_t cap) {
    appendDaughter(owner, item);
    item->feats[0] = Feat{kTagName, tag, 0, 0};
    item->feats[1] = Feat{name, held, cap, 0};
    item->inlineCount = 2;
    item->names = static_cast<uint8_t>(kTagBit | bit);
    item->tag = tag;
    for (Item* up = owner; up != nullptr && (up->below & kind) == 0; up = up->parent) up->below |= kind;
}

// The common item with a value to copy. The copy is made first, so that running out of memory leaves the
// tree untouched.
[[gnu::noinline, maybe_unused]] Item* addTaggedCopy(Item* owner, const char16_t* tag, KindBits kind,
                                                    const char* name, uint8_t bit, const char16_t* value,
                                                    size_t length) {
    Pool& pool = owner->tree->pool;
    uint32_t cap = 0;
    const char16_t* held = copyUnits(pool, value, length, &cap);
    if (held == nullptr) return nullptr;
    if (Item* item = pool.bumpItem()) {
        fillTagged(owner, item, tag, kind, name, bit, held, cap);
        return item;
    }
    pool.put(const_cast<char16_t*>(held), cap * sizeof(char16_t));
    return addTaggedSlow(owner, tag, name, value);
}

}  // namespace
}  // namespace utils::tree

extern "C" {

Item* item_add_tagged_daughter(Item* owner, const char16_t* tag, const char* name, const char16_t* value) {
    using namespace utils::tree;
#if !NLP_IT_PLAIN_PATHS
    // The common item: a tag name's static text (never null) and one interned name (never null) on an
    // item fresh from the current chunk, whose first two inline slots are known to be free. Made through
    // the two settings' own code instead, the pipeline over fortunes-it ran 5.7% more instructions
    // (callgrind), more than with three separate calls.
    const KindBits kind = kindOf(tag);
    const uint8_t bit = internedBit(name);
    if (kind != kKindOther && isPlainBit(bit) && name != kTagName && owner != nullptr && value != nullptr) {
        const char16_t* held = referableText(value, kUnknownLength);
        size_t length = 0;
        if (held == nullptr) {
            length = wideLength(value);
            if (length >= kShortUnits) return addTaggedCopy(owner, tag, kind, name, bit, value, length);
        }
        if (Item* item = owner->tree->pool.bumpItem()) {
            if (held == nullptr) held = holdShort(item->shortValues[1], value, length);
            fillTagged(owner, item, tag, kind, name, bit, held, 0);
            return item;
        }
    }
#endif
    if (owner == nullptr || tag == nullptr || (name != nullptr && value == nullptr)) return nullptr;
    return addTaggedSlow(owner, tag, name, value);
}
UTILS_OWN_DEFINITION(item_add_tagged_daughter);

void item_set_wstring_n(Item* item, const char* name, const char16_t* units, size_t length) {
    if (item == nullptr || name == nullptr || (units == nullptr && length != 0)) return;
    utils::tree::setUnits(item, name, length == 0 ? utils::tree::kTexts.empty : units, length);
}

void item_set_string(Item* item, const char* name, const char* utf8Value) {
    if (item == nullptr || name == nullptr || utf8Value == nullptr) return;
    const size_t length = utils::tree::utf16Length(utf8Value);
    utils::tree::Pool& pool = item->tree->pool;
    size_t granted = 0;
    auto* units = static_cast<char16_t*>(pool.get((length + 1) * sizeof(char16_t), &granted));
    if (units == nullptr) return;
    utils::tree::toUtf16(utf8Value, units);
    utils::tree::assign(item, name, units, length);
    pool.put(units, granted);
}

int item_feat_count(Item* item) {
    if (item == nullptr) return 0;
    return static_cast<int>(item->inlineCount + item->moreCount);
}

const char* item_feat_name_at(Item* item, int index) {
    if (item == nullptr) return nullptr;
    const Feat* f = utils::tree::featAt(item, index);
    return f != nullptr ? f->name : nullptr;
}

const char16_t* item_feat_value_at(Item* item, int index) {
    if (item == nullptr) return nullptr;
    const Feat* f = utils::tree::featAt(item, index);
    return f != nullptr ? f->value : nullptr;
}

}  // extern "C"

namespace utils::tree {
namespace {

// IsHasInheritAtt from `from` upwards, for any name.
[[gnu::noinline]] int inheritedFrom(Item* from, const char* name, const char16_t* value) {
    const Name resolved = resolveName(name);
    for (Item* at = from; at != nullptr; at = at->parent) {
        const Feat* f = findFeat(at, resolved);
        if (f != nullptr) return wideEqual(f->value, value) ? 1 : 0;
    }
    return 1;
}

}  // namespace
}  // namespace utils::tree

extern "C" {

// The nearest item on the way up that has the feature decides. When none has it, the text carries no
// marking at all and counts as the module's own: a host that never sets the attribute wants its text
// processed.
int IsHasInheritAtt(Item* item, const char* name, const char16_t* value) {
    using namespace utils::tree;
    if (item == nullptr || name == nullptr || value == nullptr) return 0;
#if !NLP_IT_PLAIN_PATHS
    // An interned name climbs on the filter bits alone and needs no stack frame; an item with names of
    // its caller's own is left to the general climb. 0.4% fewer instructions over the pipeline.
    if (const uint8_t bit = internedBit(name)) {
        for (Item* at = item; at != nullptr; at = at->parent) {
            if ((at->names & (bit | kCustomNameBit)) == 0) continue;
            if ((at->names & kCustomNameBit) != 0) return inheritedFrom(at, name, value);
            for (uint32_t i = 0; i < at->inlineCount; ++i)
                if (at->feats[i].name == name) return wideEqual(at->feats[i].value, value) ? 1 : 0;
            for (uint32_t i = 0; i < at->moreCount; ++i)
                if (at->more[i].name == name) return wideEqual(at->more[i].value, value) ? 1 : 0;
        }
        return 1;
    }
#endif
    return inheritedFrom(item, name, value);
}
UTILS_OWN_DEFINITION(IsHasInheritAtt);

// IsHasInheritAtt's answer for the top when no item below it has had the feature, so that every item of
// the subtree inherits that answer; -1 when one may have, or for another name than "xml:lang". A stage
// that asks it once instead of climbing from every word: 2.1% fewer instructions over the pipeline.
int item_subtree_inherit_att(Item* top, const char* name, const char16_t* value) {
    using namespace utils::tree;
    if (top == nullptr || name == nullptr || value == nullptr) return -1;
    if (resolveName(name).bit != kLangBit || (top->below & kLanguageBelow) != 0) return -1;
    return IsHasInheritAtt(top, name, value);
}
UTILS_OWN_DEFINITION(item_subtree_inherit_att);

}  // extern "C"
