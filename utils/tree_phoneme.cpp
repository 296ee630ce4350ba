// CreatePhonemeWord: a word's syllables and phones from a phoneme text, in the shapes that the
// word-to-phone stage makes from a looked-up transcription.
//
// The text is read in place, so it may be of any length. Syllables are cut at "|", phones at "-",
// empty pieces make nothing, and a phone's trailing digit stresses its syllable. A phone that is a
// SAMPA key of the phone table becomes its IPA value; any other keeps its own text, so IPA written
// directly works too.
#include "tree_internal.h"

using utils::tree::kTexts;

namespace utils::tree {

namespace {

// The phone table's keys; the IPA values stand in kTexts.ipa in the same order.
constexpr const char* kPhoneKeys[kPhoneCount] = {"#", "a", "e", "i", "o", "u",  "O",  "E",  "j", "J", "L",
                                                 "S", "w", "z", "p", "b", "t",  "d",  "k",  "g", "f", "v",
                                                 "s", "m", "n", "r", "l", "ts", "tS", "dZ", "dz"};

constexpr size_t kLongestKey = 2;

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

const char16_t* ipaOf(const char16_t* phone, size_t length) {
    if (length == 0 || length > kLongestKey) return nullptr;
    for (int k = 0; k < kPhoneCount; ++k) {
        const char* key = kPhoneKeys[k];
        size_t i = 0;
        while (i < length && key[i] != 0 &&
               static_cast<char16_t>(static_cast<unsigned char>(key[i])) == phone[i])
            ++i;
        if (i == length && key[i] == 0) return kTexts.ipa[k];
    }
    return nullptr;
}

bool setStatic(Item* item, const char* name, const char16_t* text) {
    return assign(item, name, text, wideLength(text));
}

// One syllable from text[0..length), which holds no "|".
bool makeSyllable(Item* word, const char16_t* text, size_t length) {
    bool stressed = false;
    for (size_t i = 0; i < length; ++i)
        if (isDigit(text[i]) && (i + 1 == length || text[i + 1] == u'-')) stressed = true;

    Item* syllable = item_add_daughter(word, nullptr);
    if (syllable == nullptr) return false;
    if (!setStatic(syllable, "tag", kTexts.syllable)) return false;
    if (!setStatic(syllable, "tone", stressed ? kTexts.toneStressed : kTexts.toneFlat)) return false;

    size_t start = 0;
    while (start <= length) {
        size_t stop = start;
        while (stop < length && text[stop] != u'-') ++stop;
        if (stop > start) {
            size_t symbol = stop - start;
            if (isDigit(text[stop - 1])) --symbol;
            Item* phone = item_add_daughter(syllable, nullptr);
            if (phone == nullptr) return false;
            if (!setStatic(phone, "tag", kTexts.phone)) return false;
            const char16_t* ipa = ipaOf(text + start, symbol);
            const bool named =
                ipa != nullptr ? setStatic(phone, "name", ipa) : assign(phone, "name", text + start, symbol);
            if (!named) return false;
        }
        start = stop + 1;
    }
    return true;
}

}  // namespace

}  // namespace utils::tree

extern "C" {

// 0 when at least one syllable was made. Out of memory takes back every item this call added, so the
// word is as it was.
int CreatePhonemeWord(Item* word, const char16_t* ph) {
    if (word == nullptr || ph == nullptr || ph[0] == 0) return UTILS_TREE_BAD_ARGUMENT;
    Item* before = word->last;
    bool made = false;
    size_t start = 0;
    for (;;) {
        size_t stop = start;
        while (ph[stop] != 0 && ph[stop] != u'|') ++stop;
        if (stop > start) {
            if (!utils::tree::makeSyllable(word, ph + start, stop - start)) {
                Item* added = before != nullptr ? before->next : word->first;
                while (added != nullptr) {
                    Item* next = added->next;
                    utils::tree::freeSubtree(added);
                    added = next;
                }
                return UTILS_TREE_NO_MEMORY;
            }
            made = true;
        }
        if (ph[stop] == 0) break;
        start = stop + 1;
    }
    return made ? 0 : UTILS_TREE_BAD_ARGUMENT;
}

}  // extern "C"
