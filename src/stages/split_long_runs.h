// The length rule of word to phrase: a run of words without delay whose names grow too long gets a short
// pause near its middle, and the last word a long one when it has no delay yet.
#ifndef NLP_IT_SPLIT_LONG_RUNS_H
#define NLP_IT_SPLIT_LONG_RUNS_H

#include "host_tree.h"
#include "stages/stage_common.h"

namespace nlp_it {

// A run whose names sum to more than this many wide characters is split.
inline constexpr int kRunThreshold = 39;

// The rule applied word by word, so that another pass over the words can share the walk. Give it every
// word below the root in walk order, then finish().
class RunSplitter {
  public:
    RunSplitter(StageCall& call, Item* root, const char16_t* wordTag)
        : call_(call), root_(root), wordTag_(wordTag) {}
    RunSplitter(const RunSplitter&) = delete;
    RunSplitter& operator=(const RunSplitter&) = delete;

    void word(Item* word) { this->word(word, item_feat_wstring(word, call_.names.delay) != nullptr); }
    // The same for a word whose delay the caller has asked about.
    void word(Item* word, bool hasDelay);
    // The last word gets "long" when it has no delay.
    void finish();

  private:
    struct Entry {
        Item* first;     // the entry's first word; the rest follow it in walk order
        long count;      // words in the entry; above 1 only for a row of empty names
        long long size;  // length of each name: 0 for a row of empty names
    };
    // Threshold-many non-empty entries, an empty row around each, and the word that crossed.
    static constexpr int kWindowSize = 128;
    static_assert(2 * kRunThreshold + 2 <= kWindowSize);

    // An unsigned index into a window of a power of two is a mask, not a signed remainder, and the rare
    // split kept out of line leaves add() without saved registers: 0.24% of the pipeline's instructions
    // together (callgrind over fortunes-it).
    static_assert((kWindowSize & (kWindowSize - 1)) == 0);
    Entry& at(int index) { return entries_[static_cast<unsigned>(head_ + index) % kWindowSize]; }
    void clear();
    void add(Item* word, long long size);
    [[gnu::noinline]] void split();
    void drop(long count);

    StageCall& call_;
    Item* root_;
    const char16_t* wordTag_;
    Item* last_ = nullptr;
    Entry entries_[kWindowSize];
    int head_ = 0;
    int length_ = 0;
    long words_ = 0;
    long long sum_ = 0;
};

// The rule alone over every word below the root; the result as a stage gives it.
int splitLongRuns(Item* root);

}  // namespace nlp_it

#endif  // NLP_IT_SPLIT_LONG_RUNS_H
