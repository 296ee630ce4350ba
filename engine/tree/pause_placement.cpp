#include "pause_placement.h"

#include <algorithm>

#include "pronounce/pronunciation_data.h"

namespace engine {

namespace {

// Whether a terminated value reads `text`, unit by unit without measuring either first.
template <std::size_t N>
bool reads(const char16_t* value, const char16_t (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (value[i] != text[i]) return false;
    return true;
}

}  // namespace

PausePlacement::PausePlacement() : delay_(item_intern_name("delay")), name_(item_intern_name("name")) {}

int PausePlacement::delayOf(Item* word) const {
    const char16_t* delay = item_feat_wstring(word, delay_);
    // Most words have none, or "none": told by the first letter, which saved the pipeline 1.7 M of its
    // 459 M instructions over 200 KB of fortunes-it.
    if (delay == nullptr || (delay[0] != u's' && delay[0] != u'l' && delay[0] != u'b')) return 0;
    // Read unit by unit, not through views that measure the texts first: 0.8 M fewer of 319 M.
    return reads(delay, u"short") ? 1 : reads(delay, u"long") || reads(delay, u"break") ? 2 : 0;
}

namespace {

// A name of at most `most` (up to eight) ASCII units, folded to lower case, as one number of a byte a
// unit (the first never 0, so names of different lengths differ too); 0 for any other name.
uint64_t keyOf(const char16_t* name, std::size_t most) {
    uint64_t key = 0;
    for (std::size_t n = 0; name[n] != 0; ++n) {
        if (n == most || name[n] >= 0x80) return 0;
        const char16_t u = name[n];
        key = key << 8 | (u >= u'A' && u <= u'Z' ? u - u'A' + u'a' : u);
    }
    return key;
}

// The articles and prepositions among the function words, as sorted keys: a name's key searched among a
// few dozen numbers, and a name longer than any of them given up at once, in place of a string built
// and hashed into the table of all function words. The function words are all of a to z and short, so
// each has a key, which a test checks. Over the whole fortunes-it corpus (--format ipa) the pipeline ran
// 1,663.4 M instructions with it, 1,665.0 M without.
struct Governing {
    std::vector<uint64_t> keys;
    std::size_t longest = 0;

    Governing() {
        for (const auto& [word, kind] : pronounce::builtinFunctionWords().words) {
            if (kind != "article" && kind != "preposition" && kind != "articulated") continue;
            keys.push_back(keyOf(word.c_str(), 8));
            longest = std::max(longest, word.size());
        }
        std::sort(keys.begin(), keys.end());
    }
    bool has(const char16_t* name) const {
        const uint64_t key = keyOf(name, longest);
        return key != 0 && std::binary_search(keys.begin(), keys.end(), key);
    }
};

}  // namespace

bool PausePlacement::governsNext(std::size_t k) const {
    static const Governing governing;
    const char16_t* name = item_feat_wstring(words_[k].word, name_);
    return name != nullptr && governing.has(name);
}

bool PausePlacement::breakable(std::size_t k) const {
    if (k + 1 >= words_.size()) return true;
    return words_[k].owner != words_[k + 1].owner && !governsNext(k);
}

void PausePlacement::place(Item* root) {
    words_.clear();
    bool movable = false;
    const char16_t* word = WordTagName();
    for (Item* w = utt_walk_next_tag(root, root, 1, word); w; w = utt_walk_next_tag(w, root, 1, word)) {
        const Word here{w, item_parent(w), static_cast<uint8_t>(delayOf(w))};
        // Only a pause before another word of the same owner, or a short one, may have to move.
        movable = movable || here.pause == 1 ||
                  (!words_.empty() && words_.back().pause != 0 && words_.back().owner == here.owner);
        words_.push_back(here);
    }
    if (!movable) return;
    for (std::size_t k = 0; k + 1 < words_.size(); ++k) {
        if (words_[k].pause == 0) continue;
        const bool inside = words_[k].owner == words_[k + 1].owner;
        // A longer pause after an article or preposition comes from punctuation the text has: it stays.
        if (!inside && (words_[k].pause != 1 || !governsNext(k))) continue;
        std::size_t right = k + 1;
        while (!breakable(right)) ++right;
        std::size_t target = right;
        for (std::size_t left = k; left-- > 0;) {
            if (!breakable(left)) continue;
            if (k - left <= right - k) target = left;
            break;
        }
        const uint8_t level = words_[k].pause;
        words_[k].pause = 0;
        if (words_[target].pause < level) words_[target].pause = level;
    }
}

}  // namespace engine
