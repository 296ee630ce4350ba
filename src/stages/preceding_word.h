// The nearest word before each item of one kind, for a walk that visits every item of that kind in order.
#ifndef NLP_IT_PRECEDING_WORD_H
#define NLP_IT_PRECEDING_WORD_H

#include "host_tree.h"

namespace nlp_it {

// Asking the host for the nearest word before every item costs the distance back to that word, which is
// quadratic over a long row of marks with no word between them. Between two consecutive items of the kind
// either some word lies or none does (then the answer is the previous one). The first word after the
// previous item, and the first item of the kind after that word, tell which; each is looked up once per
// word, so the whole walk stays linear.
//
// Most gaps hold one word: stepping to the next word and its next item both shows that and leaves the
// look-ahead for the next gap, where asking the backward walk for the word took one walk more. A gap with
// more words still asks it. This pays 0.4% of the pipeline's instructions (callgrind over fortunes-it).
class PrecedingWord {
  public:
    PrecedingWord(Item* root, const char16_t* kindTag, const char16_t* wordTag)
        : root_(root), kindTag_(kindTag), wordTag_(wordTag), previous_(root) {}

    // The nearest word before `item`, the next item of the kind in walk order after the last one given.
    Item* before(Item* item) {
        if (!lookahead_) {
            step(previous_);
            lookahead_ = true;
        }
        // A word lies before this item exactly when this item is the first of the kind after the word.
        if (next_ != nullptr && kindAfterNext_ == item) {
            word_ = next_;
            step(next_);
            if (next_ != nullptr && kindAfterNext_ == item) {
                word_ = utt_walk_prev_tag(item, root_, 1, wordTag_);
                lookahead_ = false;
            }
        }
        previous_ = item;
        return word_;
    }

  private:
    // The first word after `from` and the first item of the kind after that word.
    void step(Item* from) {
        next_ = utt_walk_next_tag(from, root_, 1, wordTag_);
        kindAfterNext_ = next_ != nullptr ? utt_walk_next_tag(next_, root_, 1, kindTag_) : nullptr;
    }

    Item* root_;
    const char16_t* kindTag_;
    const char16_t* wordTag_;
    Item* previous_;
    Item* word_ = nullptr;
    Item* next_ = nullptr;
    Item* kindAfterNext_ = nullptr;
    bool lookahead_ = false;
};

}  // namespace nlp_it

#endif  // NLP_IT_PRECEDING_WORD_H
