// Item features: look-up, setting (always a copy, or a reference to a static text that never
// changes), iteration in the order of first setting, UTF-8 setting for hosts, inherited attributes.
#include <cstring>

#include "tree_internal.h"

// The name tests are better as a few compares than as a table of jumps.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-jump-tables")
#endif

namespace utils::tree {

namespace {

// Feature names that the stages and hosts use all the time. An interned name costs no block, and a
// feature with one is found by pointer, with a bit in the item telling whether it is there at all.
constexpr int kNameCell = 16;
enum KnownName { kTag, kName, kType, kText, kAlias, kPh, kTone, kDelay, kTime, kBreak, kLang, kKnownCount };
// Aligned so that a name's bit and whether a pointer is one of these come from its address bits.
alignas(256) constexpr char kNames[kKnownCount][kNameCell] = {
    "tag", "name", "type", "text", "alias", "ph", "tone", "delay", "time", "break", "xml:lang"};
static_assert(kKnownCount <= 16 && sizeof(kNames) <= 256);
constexpr const char* kTagName = kNames[kTag];

bool narrowEqual(const char* a, const char* b) {
    while (*a != 0 && *a == *b) ++a, ++b;
    return *a == *b;
}

// Whether name, whose first `from` characters are known to match, reads `text`. The text holds no
// terminator before its end, so each matching character proves that the next one can be read.
template <size_t N>
bool reads(const char* name, const char (&text)[N], size_t from) {
    for (size_t i = from; i < N; ++i)
        if (name[i] != text[i]) return false;
    return true;
}

// Whether name is the interned copy of a known name (as utt_feature_name hands them out, found by
// address) or reads the same, its first `from` characters being known to match.
template <size_t N>
const char* pick(const char* name, int index, const char (&text)[N], size_t from) {
    return name == kNames[index] || reads(name, text, from) ? kNames[index] : nullptr;
}

// The interned copy of a known name, or null. Tests in the order of how often each name comes.
[[gnu::always_inline]] inline const char* knownName(const char* name) {
    const char first = name[0];
    if (first == 't') {
        const char second = name[1];
        if (second == 'a') return pick(name, kTag, "tag", 2);
        if (second == 'o') return pick(name, kTone, "tone", 2);
        if (second == 'e') return pick(name, kText, "text", 2);
        if (second == 'y') return pick(name, kType, "type", 2);
        if (second == 'i') return pick(name, kTime, "time", 2);
        return nullptr;
    }
    if (first == 'n') return pick(name, kName, "name", 1);
    if (first == 'x') return pick(name, kLang, "xml:lang", 1);
    if (first == 'd') return pick(name, kDelay, "delay", 1);
    if (first == 'b') return pick(name, kBreak, "break", 1);
    if (first == 'a') return pick(name, kAlias, "alias", 1);
    if (first == 'p') return pick(name, kPh, "ph", 1);
    return nullptr;
}

// The item's bit for an interned name.
uint16_t nameBit(const char* known) {
    return static_cast<uint16_t>(1u << ((reinterpret_cast<uintptr_t>(known) >> 4) & 15));
}

// `known` is knownName(name): interned names are compared by pointer, others by text.
[[gnu::always_inline]] inline Feat* findFeat(Item* item, const char* name, const char* known) {
    if (known != nullptr) {
        if ((item->names & nameBit(known)) == 0) return nullptr;
        for (uint32_t i = 0; i < item->inlineCount; ++i)
            if (item->feats[i].name == known) return &item->feats[i];
        for (uint32_t i = 0; i < item->moreCount; ++i)
            if (item->more[i].name == known) return &item->more[i];
        return nullptr;
    }
    for (uint32_t i = 0; i < item->inlineCount; ++i) {
        Feat& f = item->feats[i];
        if (f.nameBytes != 0 && narrowEqual(f.name, name)) return &f;
    }
    for (uint32_t i = 0; i < item->moreCount; ++i) {
        Feat& f = item->more[i];
        if (f.nameBytes != 0 && narrowEqual(f.name, name)) return &f;
    }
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
    // Most values are a word or shorter: a plain loop beats a call for them.
    if (length <= 16) {
        for (size_t i = 0; i < length; ++i) block[i] = units[i];
    } else {
        std::memcpy(block, units, length * sizeof(char16_t));
    }
    block[length] = 0;
    *cap = static_cast<uint32_t>(granted / sizeof(char16_t));
    return block;
}

// The static copy of a common token type, or null.
const char16_t* tokenType(const char16_t* value) {
    for (const char16_t* type :
         {kTexts.typeText, kTexts.typeDigit, kTexts.typePunc, kTexts.typeOther, kTexts.typeNumber})
        if (value[0] == type[0] && wideEqual(value, type)) return type;
    return nullptr;
}

// A tag marks the item's kind, and every ancestor learns that the kind lies below it. Ancestors that
// know it already stop the climb, since theirs know it too.
void noteTag(Item* item, const char16_t* tag) {
    item->tag = tag;
    const uint8_t kind = kindOf(tag);
    for (Item* up = item->parent; up != nullptr && (up->below & kind) == 0; up = up->parent)
        up->below |= kind;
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
    if (length == 0) return nullptr;
    const char16_t* candidates[] = {kTexts.token,   kTexts.word, kTexts.syllable, kTexts.phone,
                                    kTexts.phoneme, kTexts.brk,  kTexts.sub};
    for (const char16_t* tag : candidates)
        if (tag[0] == text[0] && wideLength(tag) == length && std::memcmp(tag, text, length * 2) == 0)
            return tag;
    return nullptr;
}

bool assign(Item* item, const char* name, const char16_t* units, size_t length) {
    Pool& pool = item->tree->pool;
    // A static text to refer to instead of a copy: the empty text, one of the library's own texts, or
    // the static copy of a one-unit text.
    const char16_t* fixed = nullptr;
    if (length == 0)
        fixed = kTexts.empty;
    else if (isStaticText(units) && isStaticText(units + length) && units[length] == 0)
        fixed = units;
    else if (length == 1 && units[0] < kSingleLimit)
        fixed = kTexts.singles[units[0]];
    const char* known = knownName(name);
    const bool isTag = known == kTagName;
    // Walks compare tags by pointer, so a tag spelled like a tag name becomes that name. (No other
    // static text reads like a tag name, so a static value needs no such check.)
    if (isTag && fixed == nullptr) fixed = canonicalTag(units, length);

    // The common case: a feature under a known name that the item does not have yet, in an inline slot.
    if (known != nullptr && (item->names & nameBit(known)) == 0 && item->inlineCount < kInlineFeats) {
        Feat& slot = item->feats[item->inlineCount];
        uint32_t cap = 0;
        const char16_t* value = fixed;
        if (value == nullptr) {
            value = copyUnits(pool, units, length, &cap);
            if (value == nullptr) return false;
        }
        slot.name = known;
        slot.value = value;
        slot.valueCap = cap;
        slot.nameBytes = 0;
        ++item->inlineCount;
        item->names |= nameBit(known);
        if (isTag) noteTag(item, value);
        return true;
    }

    Feat* f = findFeat(item, name, known);
    if (f != nullptr) {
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
        if (isTag) noteTag(item, f->value);
        return true;
    }

    Feat* slot = reserveSlot(item);
    if (slot == nullptr) return false;
    Feat made{};
    made.name = known;
    if (made.name == nullptr) {
        const size_t bytes = std::strlen(name) + 1;
        size_t granted = 0;
        auto* copy = static_cast<char*>(pool.get(bytes, &granted));
        if (copy == nullptr) return false;
        std::memcpy(copy, name, bytes);
        made.name = copy;
        made.nameBytes = static_cast<uint32_t>(granted);
    }
    if (fixed != nullptr) {
        made.value = fixed;
    } else {
        made.value = copyUnits(pool, units, length, &made.valueCap);
        if (made.value == nullptr) {
            if (made.nameBytes != 0) pool.put(const_cast<char*>(made.name), made.nameBytes);
            return false;
        }
    }
    *slot = made;
    if (item->inlineCount < kInlineFeats)
        ++item->inlineCount;
    else
        ++item->moreCount;
    if (known != nullptr) item->names |= nameBit(known);
    if (isTag) noteTag(item, made.value);
    return true;
}

// A known name's first value goes into the next inline slot.
inline void takeInlineSlot(Item* item, const char* known, const char16_t* value, uint32_t cap) {
    Feat& slot = item->feats[item->inlineCount++];
    slot.name = known;
    slot.value = value;
    slot.valueCap = cap;
    slot.nameBytes = 0;
    item->names |= nameBit(known);
}

// What item_set_wstring does not do at once: copies, replacements, custom names, features past the
// inline ones.
[[gnu::noinline]] void setSlow(Item* item, const char* name, const char16_t* value, const char* known) {
    if (known != nullptr && known != kTagName && (item->names & nameBit(known)) == 0 &&
        item->inlineCount < kInlineFeats) {
        const char16_t* fixed = known == kNames[kType] ? tokenType(value) : nullptr;
        uint32_t cap = 0;
        if (fixed == nullptr) {
            fixed = copyUnits(item->tree->pool, value, wideLength(value), &cap);
            if (fixed == nullptr) return;
        }
        takeInlineSlot(item, known, fixed, cap);
        return;
    }
    assign(item, name, value, wideLength(value));
}

}  // namespace utils::tree

using utils::tree::Feat;

extern "C" {

const char16_t* item_feat_wstring(Item* item, const char* name) {
    if (item == nullptr || name == nullptr) return nullptr;
    const char* known = utils::tree::knownName(name);
    // The tag is kept beside the features for the walks; it is the feature's own value.
    if (known == utils::tree::kTagName) return item->tag;
    const Feat* f = utils::tree::findFeat(item, name, known);
    return f != nullptr ? f->value : nullptr;
}

const char16_t* item_tag(Item* item) {
    return item != nullptr ? item->tag : nullptr;
}

const char16_t* utt_static_text(const char16_t* text) {
    using namespace utils::tree;
    if (text == nullptr || isStaticText(text)) return text;
    if (text[0] == 0) return kTexts.empty;
    if (text[1] == 0 && text[0] < kSingleLimit) return kTexts.singles[text[0]];
    if (const char16_t* tag = canonicalTag(text, wideLength(text))) return tag;
    if (const char16_t* type = tokenType(text)) return type;
    return text;
}

const char* utt_feature_name(const char* name) {
    if (name == nullptr) return nullptr;
    const char* known = utils::tree::knownName(name);
    return known != nullptr ? known : name;
}

int item_feat_present(Item* item, const char* name) {
    if (item == nullptr || name == nullptr) return 0;
    return utils::tree::findFeat(item, name, utils::tree::knownName(name)) != nullptr ? 1 : 0;
}

// A null value leaves the item as it is: nothing here removes a feature.
void item_set_wstring(Item* item, const char* name, const char16_t* value) {
    using namespace utils::tree;
    if (item == nullptr || name == nullptr || value == nullptr) return;
    // A static text, or a one-unit one, as a new feature under a known name: no length, no copy, no
    // call. Everything else goes on out of line, so that this path needs no saved registers.
    const char* known = knownName(name);
    if (known != nullptr && (item->names & nameBit(known)) == 0 && item->inlineCount < kInlineFeats) {
        const char16_t* fixed = nullptr;
        if (isStaticText(value))
            fixed = value;
        else if (value[0] == 0)
            fixed = kTexts.empty;
        else if (value[1] == 0 && value[0] < kSingleLimit)
            fixed = kTexts.singles[value[0]];
        if (fixed != nullptr) {
            Feat& slot = item->feats[item->inlineCount++];
            slot.name = known;
            slot.value = fixed;
            slot.valueCap = 0;
            slot.nameBytes = 0;
            item->names |= nameBit(known);
            if (known == kTagName) noteTag(item, fixed);
            return;
        }
    }
    setSlow(item, name, value, known);
}

void item_set_wstring_n(Item* item, const char* name, const char16_t* units, size_t length) {
    using namespace utils::tree;
    if (item == nullptr || name == nullptr || (units == nullptr && length != 0)) return;
    if (length == 0) units = kTexts.empty;
    const char* known = knownName(name);
    // A new feature under a known name, not a tag (which must read as a tag name when it is one).
    if (known != nullptr && known != kTagName && (item->names & nameBit(known)) == 0 &&
        item->inlineCount < kInlineFeats) {
        uint32_t cap = 0;
        const char16_t* value = nullptr;
        if (length == 0)
            value = kTexts.empty;
        else if (length == 1 && units[0] < kSingleLimit)
            value = kTexts.singles[units[0]];
        else
            value = copyUnits(item->tree->pool, units, length, &cap);
        if (value == nullptr) return;
        takeInlineSlot(item, known, value, cap);
        return;
    }
    assign(item, name, units, length);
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

// The nearest item on the way up that has the feature decides. When none has it, the text carries no
// marking at all and counts as the module's own: a host that never sets the attribute wants its text
// processed.
int IsHasInheritAtt(Item* item, const char* name, const char16_t* value) {
    if (item == nullptr || name == nullptr || value == nullptr) return 0;
    const char* known = utils::tree::knownName(name);
    // The climb looks only at the items' bits until one has the feature.
    if (known != nullptr) {
        const uint16_t bit = utils::tree::nameBit(known);
        Item* at = item;
        while (at != nullptr && (at->names & bit) == 0) at = at->parent;
        if (at == nullptr) return 1;
        const Feat* f = utils::tree::findFeat(at, name, known);
        return utils::tree::wideEqual(f->value, value) ? 1 : 0;
    }
    for (Item* at = item; at != nullptr; at = at->parent) {
        const Feat* f = utils::tree::findFeat(at, name, known);
        if (f != nullptr) return utils::tree::wideEqual(f->value, value) ? 1 : 0;
    }
    return 1;
}

}  // extern "C"
