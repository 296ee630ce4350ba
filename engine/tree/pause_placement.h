// Where the host realises the pauses of a finished sentence. The module's word-to-phrase stage gives a
// "short" delay to a word near the middle of a long run without seeing what the words are; the host does
// not pause inside one written token or sub item (a number, an amount, a date, an abbreviation's reading)
// nor between an article or preposition and the word it governs. Such a pause moves to the nearest boundary
// outside, where it joins any pause already there. The tree keeps the module's features.
#ifndef NLP_IT_ENGINE_TREE_PAUSE_PLACEMENT_H
#define NLP_IT_ENGINE_TREE_PAUSE_PLACEMENT_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "utils_host.h"

namespace engine {

class PausePlacement {
  public:
    PausePlacement();

    // Reads the words below `root` in walk order and places their pauses.
    void place(Item* root);
    std::size_t size() const { return words_.size(); }
    // The k-th word, k < size().
    Item* word(std::size_t k) const { return words_[k].word; }
    // The pause after the k-th word: 0 none, 1 short, 2 long (a "long" or "break" delay).
    int pause(std::size_t k) const { return k < words_.size() ? words_[k].pause : 0; }

    // The pause after `word`, the k-th word of the sentence when the walk reaches it in order; a word met
    // out of that order has the level of its own "delay".
    int pauseAfter(Item* word, std::size_t k) const {
        return k < words_.size() && words_[k].word == word ? words_[k].pause : delayOf(word);
    }

    // The level of a word's own "delay" feature, as the module wrote it.
    int delayOf(Item* word) const;

  private:
    // Whether the host may pause after the k-th word: at the sentence's end, and between two words of
    // different tokens or sub items unless the first is an article or a preposition.
    bool breakable(std::size_t k) const;
    bool governsNext(std::size_t k) const;

    const char* delay_;
    const char* name_;
    struct Word {
        Item* word;
        Item* owner;  // its token or sub item
        uint8_t pause;
    };
    std::vector<Word> words_;
};

}  // namespace engine

#endif  // NLP_IT_ENGINE_TREE_PAUSE_PLACEMENT_H
