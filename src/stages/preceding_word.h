// The nearest word before each item of one kind, for a walk that visits every item of that kind in order.
#ifndef NLP_IT_PRECEDING_WORD_H
#define NLP_IT_PRECEDING_WORD_H

#include "host_tree.h"

namespace nlp_it {

// Asking the host for the nearest word before every item costs the distance back to that word, which is
// quadratic over a long row of marks with no word between them. Between two consecutive items of the kind
// either some word lies (then the host is asked) or none does (then the answer is the previous one). The
// first word after the previous item, and the first item of the kind after that word, tell which; each is
// looked up once per word, so the whole walk stays linear.
class PrecedingWord {
  public:
    PrecedingWord(Item* root, const char16_t* kindTag, const char16_t* wordTag)
        : root_(root), kindTag_(kindTag), wordTag_(wordTag), previous_(root) {}

    // The nearest word before `item`, the next item of the kind in walk order after the last one given.
    Item* before(Item* item) {
        if (!lookahead_) {
            nextWord_ = utt_walk_next_tag(previous_, root_, 1, wordTag_);
            kindAfterNextWord_ =
                nextWord_ != nullptr ? utt_walk_next_tag(nextWord_, root_, 1, kindTag_) : nullptr;
            lookahead_ = true;
        }
        // The first word after the previous item lies before this one exactly when this one is the first
        // item of the kind after that word.
        if (nextWord_ != nullptr && kindAfterNextWord_ == item) {
            word_ = utt_walk_prev_tag(item, root_, 1, wordTag_);
            lookahead_ = false;
        }
        previous_ = item;
        return word_;
    }

  private:
    Item* root_;
    const char16_t* kindTag_;
    const char16_t* wordTag_;
    Item* previous_;
    Item* word_ = nullptr;
    Item* nextWord_ = nullptr;
    Item* kindAfterNextWord_ = nullptr;
    bool lookahead_ = false;
};

}  // namespace nlp_it

#endif  // NLP_IT_PRECEDING_WORD_H
