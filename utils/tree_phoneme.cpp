// CreatePhonemeWord: a word's syllables and phones from a phoneme text, in the shapes that the
// word-to-phone stage makes from a looked-up transcription (syllable: "tag", "tone"; phone: "tag",
// "name" in IPA).
//
// Two ways of writing the text are understood, and the text is read in place, so it may be of any
// length. Both take linear time.
//
// A text that holds "-" or "|" is in the lookup's format: syllables are cut at "|", phones at "-",
// empty pieces make nothing, and a phone's trailing digit stresses its syllable. A phone that is a
// SAMPA key of the phone table becomes its IPA value; any other keeps its own text.
//
// Any other text is read as an SSML author writes it, in IPA ("ˈtʃa.o", "kafˈfɛ") or in SAMPA-like
// ASCII ("tSao", "ka'fE"):
// - Syllables are cut at ".", white space, "/", "[" and "]", and before a stress mark. "ˈ", "'" and
//   "\"" (the SAMPA mark) stress the syllable after them; "ˌ" and "%" (SAMPA) are secondary stress,
//   which has no tone of its own here, so they only cut. A digit stresses the syllable it stands in.
//   A text of one syllable with a vowel and without any mark is stressed, as IPA leaves monosyllables
//   unmarked.
// - Phones: at each place the longest phone-table key wins ("tS" is ʧ, "ts" ʦ, "dz" ʣ, "E" ɛ);
//   otherwise one character is one phone. Combining marks, length marks (ː ˑ, and ":" written as ː),
//   modifier letters (ʰ ʲ ʷ ...) and a tie bar with the letter after it belong to the phone before
//   them, so "t͡ʃ" and "aː" are one phone each. The ligatures ʦ ʧ ʤ ʣ are one character already; IPA
//   "tʃ" without a tie bar stays two phones, t and ʃ, since nothing tells it from a t before ʃ.
// - A piece with no phone in it (marks alone) makes no syllable.
//
// Out of memory takes back every item the call added, so the word is as it was.
#include "phones.h"
#include "tree_internal.h"

using utils::tree::kTexts;

namespace utils::tree {

namespace {

constexpr size_t kLongestKey = HOST_PHONE_KEY_MAX;
constexpr int kNoKey = -1;

// The static text of a phone's IPA value.
const char16_t* ipaText(int key) {
    static_assert(kSingleLimit > 0x2FF, "every IPA value of the inventory has a static text");
    return kTexts.singles[kHostPhones[key].ipa];
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The entry whose key is exactly phone[0..length), or kNoKey.
int keyOf(const char16_t* phone, size_t length) {
    if (length == 0 || length > kLongestKey) return kNoKey;
    for (int k = 0; k < HOST_PHONE_COUNT; ++k) {
        const char* key = kHostPhones[k].key;
        size_t i = 0;
        while (i < length && key[i] != 0 &&
               static_cast<char16_t>(static_cast<unsigned char>(key[i])) == phone[i])
            ++i;
        if (i == length && key[i] == 0) return k;
    }
    return kNoKey;
}

// The names of the features made here, interned once for the process.
const char* toneName() {
    static const char* const name = internName("tone");
    return name;
}
const char* phoneName() {
    static const char* const name = internName("name");
    return name;
}

bool setStatic(Item* item, const char* name, const char16_t* text) {
    return assign(item, name, text, wideLength(text));
}

Item* addSyllable(Item* word, bool stressed) {
    Item* syllable = item_add_daughter(word, nullptr);
    if (syllable == nullptr) return nullptr;
    if (!setStatic(syllable, kTagName, kTexts.syllable)) return nullptr;
    if (!setStatic(syllable, toneName(), stressed ? kTexts.toneStressed : kTexts.toneFlat)) return nullptr;
    return syllable;
}

Item* addPhone(Item* syllable) {
    Item* phone = item_add_daughter(syllable, nullptr);
    if (phone == nullptr || !setStatic(phone, kTagName, kTexts.phone)) return nullptr;
    return phone;
}

// ---- The lookup's format

// One syllable from text[0..length), which holds no "|".
bool makeLookupSyllable(Item* word, const char16_t* text, size_t length) {
    bool stressed = false;
    for (size_t i = 0; i < length; ++i)
        if (isDigit(text[i]) && (i + 1 == length || text[i + 1] == u'-')) stressed = true;

    Item* syllable = addSyllable(word, stressed);
    if (syllable == nullptr) return false;

    size_t start = 0;
    while (start <= length) {
        size_t stop = start;
        while (stop < length && text[stop] != u'-') ++stop;
        if (stop > start) {
            size_t symbol = stop - start;
            if (isDigit(text[stop - 1])) --symbol;
            Item* phone = addPhone(syllable);
            if (phone == nullptr) return false;
            const int key = keyOf(text + start, symbol);
            const bool named = key != kNoKey ? setStatic(phone, phoneName(), ipaText(key))
                                             : assign(phone, phoneName(), text + start, symbol);
            if (!named) return false;
        }
        start = stop + 1;
    }
    return true;
}

// 0, UTILS_NO_MEMORY, or UTILS_BAD_ARGUMENT when no syllable was made.
int makeLookupWord(Item* word, const char16_t* ph) {
    bool made = false;
    size_t start = 0;
    for (;;) {
        size_t stop = start;
        while (ph[stop] != 0 && ph[stop] != u'|') ++stop;
        if (stop > start) {
            if (!makeLookupSyllable(word, ph + start, stop - start)) return UTILS_NO_MEMORY;
            made = true;
        }
        if (ph[stop] == 0) break;
        start = stop + 1;
    }
    return made ? 0 : UTILS_BAD_ARGUMENT;
}

// ---- IPA and SAMPA-like text

enum class Cut { kNone, kPlain, kPrimary, kSecondary };

Cut cutOf(char16_t c) {
    switch (c) {
        case u'.':
        case u' ':
        case u'\t':
        case u'\n':
        case u'\r':
        case u'/':
        case u'[':
        case u']':
            return Cut::kPlain;
        case u'\u02C8':
        case u'\'':
        case u'"':
            return Cut::kPrimary;
        case u'\u02CC':
        case u'%':
            return Cut::kSecondary;
        default:
            return Cut::kNone;
    }
}

bool isTie(char16_t c) {
    return c == u'\u0361' || c == u'\u035C';
}

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Marks that belong to the character before them: combining marks, the spacing modifier letters
// (ʰ ʲ ʷ ː ˑ ...; the two stress marks among them cut instead) and the phonetic superscripts.
bool isAttached(char16_t c) {
    if (c == u':') return true;
    if (c >= 0x0300 && c <= 0x036F) return true;
    if (c >= 0x02B0 && c <= 0x02FF) return c != u'\u02C8' && c != u'\u02CC';
    if (c >= 0x1AB0 && c <= 0x1AFF) return true;
    if (c >= 0x1D2C && c <= 0x1D6A) return true;
    if (c >= 0x1D9B && c <= 0x1DFF) return true;
    if (c == 0x2071 || c == 0x207F) return true;
    if (c >= 0x20D0 && c <= 0x20FF) return true;
    return c >= 0xFE20 && c <= 0xFE2F;
}

// Units of the character at text[at] before `stop`: 2 for a surrogate pair, else 1.
size_t charLength(const char16_t* text, size_t at, size_t stop) {
    return isHighSurrogate(text[at]) && at + 1 < stop && isLowSurrogate(text[at + 1]) ? 2 : 1;
}

// The phones of one syllable piece text[start..stop), which holds no cut. `name` has room for
// stop - start units: no phone's name is longer than its text.
bool makeFreePhones(Item* syllable, const char16_t* text, size_t start, size_t stop, char16_t* name) {
    size_t at = start;
    while (at < stop) {
        if (isDigit(text[at])) {
            ++at;
            continue;
        }
        // The base: the longest key, else one character.
        int key = at + 1 < stop ? keyOf(text + at, 2) : kNoKey;
        size_t baseLength = 2;
        if (key == kNoKey) {
            key = keyOf(text + at, 1);
            baseLength = key != kNoKey ? 1 : charLength(text, at, stop);
        }
        size_t length = 0;
        if (key != kNoKey) {
            name[length++] = kHostPhones[key].ipa;
        } else {
            for (size_t k = 0; k < baseLength; ++k) name[length++] = text[at + k];
        }
        at += baseLength;
        bool extended = false;
        while (at < stop) {
            const char16_t c = text[at];
            if (isTie(c)) {
                name[length++] = c;
                ++at;
                extended = true;
                if (at < stop && !isDigit(text[at]) && !isAttached(text[at]) && !isTie(text[at])) {
                    const int tied = keyOf(text + at, 1);
                    if (tied != kNoKey) {
                        name[length++] = kHostPhones[tied].ipa;
                        ++at;
                    } else {
                        for (size_t k = charLength(text, at, stop); k > 0; --k) name[length++] = text[at++];
                    }
                }
            } else if (isAttached(c)) {
                name[length++] = c == u':' ? u'\u02D0' : c;
                ++at;
                extended = true;
            } else {
                break;
            }
        }
        Item* phone = addPhone(syllable);
        if (phone == nullptr) return false;
        const bool named = key != kNoKey && !extended ? setStatic(phone, phoneName(), ipaText(key))
                                                      : assign(phone, phoneName(), name, length);
        if (!named) return false;
    }
    return true;
}

bool holdsPhone(const char16_t* text, size_t start, size_t stop) {
    for (size_t at = start; at < stop; ++at)
        if (!isDigit(text[at])) return true;
    return false;
}

bool holdsVowel(Item* syllable) {
    for (Item* phone = syllable->first; phone != nullptr; phone = phone->next) {
        const char16_t* name = item_feat_wstring(phone, phoneName());
        if (name != nullptr && IsIPAVowel(name[0]) != 0) return true;
    }
    return false;
}

int makeFreeWord(Item* word, const char16_t* ph, size_t length) {
    // Room for the longest phone name: never more units than the text.
    auto* name = static_cast<char16_t*>(kvt_safe_calloc((length + 1) * sizeof(char16_t)));
    if (name == nullptr) return UTILS_NO_MEMORY;

    int result = UTILS_BAD_ARGUMENT;
    bool pendingStress = false;
    bool anyMark = false;
    Item* only = nullptr;  // the first syllable made, while it is the only one
    int syllables = 0;
    size_t at = 0;
    while (at < length) {
        const Cut cut = cutOf(ph[at]);
        if (cut != Cut::kNone) {
            if (cut != Cut::kPlain) {
                pendingStress = cut == Cut::kPrimary;
                anyMark = true;
            }
            ++at;
            continue;
        }
        size_t stop = at;
        bool digit = false;
        while (stop < length && cutOf(ph[stop]) == Cut::kNone) digit = isDigit(ph[stop++]) || digit;
        anyMark = anyMark || digit;
        if (holdsPhone(ph, at, stop)) {
            Item* syllable = addSyllable(word, pendingStress || digit);
            if (syllable == nullptr || !makeFreePhones(syllable, ph, at, stop, name)) {
                result = UTILS_NO_MEMORY;
                break;
            }
            only = syllables == 0 ? syllable : nullptr;
            ++syllables;
            pendingStress = false;
            result = 0;
        }
        at = stop;
    }
    kvt_free(name);
    // A static tone replaces the old one in place: this cannot fail.
    if (result == 0 && syllables == 1 && !anyMark && holdsVowel(only))
        setStatic(only, toneName(), kTexts.toneStressed);
    return result;
}

}  // namespace

}  // namespace utils::tree

extern "C" {

// 0 when at least one syllable was made.
int CreatePhonemeWord(Item* word, const char16_t* ph) {
    if (word == nullptr || ph == nullptr || ph[0] == 0) return UTILS_BAD_ARGUMENT;
    bool lookupFormat = false;
    size_t length = 0;
    for (; ph[length] != 0; ++length)
        if (ph[length] == u'-' || ph[length] == u'|') lookupFormat = true;

    Item* before = word->last;
    const int result =
        lookupFormat ? utils::tree::makeLookupWord(word, ph) : utils::tree::makeFreeWord(word, ph, length);
    if (result == UTILS_NO_MEMORY) {
        Item* added = before != nullptr ? before->next : word->first;
        while (added != nullptr) {
            Item* next = added->next;
            utils::tree::freeSubtree(added);
            added = next;
        }
    }
    return result;
}

}  // extern "C"
