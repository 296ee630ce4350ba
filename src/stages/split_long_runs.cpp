// One walk over the words gives the marks of restarting the scan after every split: the marked word now
// has a delay and ends the run, and the words before it summed to no more than the threshold, so a fresh
// scan would reach the same run starting just after the marked word. Only the word that crossed the
// threshold can make that shorter run cross it again, so the window is re-tested at once.
//
// The window holds words as entries: each word with a non-empty name on its own, each row of words with
// empty names as one counted entry. While the window sums to the threshold or less it has at most that
// many non-empty entries with empty rows between them, so a fixed array holds any run, however many
// empty names it has.
#include "stages/split_long_runs.h"

#include "stages/stage_common.h"

namespace nlp_it {
namespace {

constexpr char16_t kShort[] = u"short";
constexpr char16_t kLong[] = u"long";

}  // namespace

void RunSplitter::clear() {
    head_ = 0;
    length_ = 0;
    words_ = 0;
    sum_ = 0;
}

void RunSplitter::add(Item* word, long long size) {
    if (size == 0 && length_ > 0 && at(length_ - 1).size == 0) {
        ++at(length_ - 1).count;
    } else {
        at(length_) = Entry{word, 1, size};
        ++length_;
    }
    ++words_;
    sum_ += size;
    while (sum_ > kRunThreshold) split();
}

// Marks the word at index words / 2 and keeps only the words after it.
void RunSplitter::split() {
    long target = words_ / 2;
    long before = 0;
    while (before + at(0).count <= target) {
        before += at(0).count;
        drop(at(0).count);
    }
    Entry& entry = at(0);
    Item* marked = entry.first;
    for (long step = before; step < target; ++step) marked = utt_walk_next_tag(marked, root_, 1, wordTag_);
    call_.set(marked, call_.names.delay, kShort);
    long rest = entry.count - (target - before) - 1;
    if (rest > 0) {
        words_ -= entry.count - rest;
        entry.first = utt_walk_next_tag(marked, root_, 1, wordTag_);
        entry.count = rest;
    } else {
        drop(entry.count);
    }
}

void RunSplitter::drop(long count) {
    words_ -= count;
    sum_ -= at(0).size * count;
    head_ = (head_ + 1) % kWindowSize;
    --length_;
}

void RunSplitter::word(Item* word, bool hasDelay) {
    last_ = word;
    if (hasDelay) {
        clear();
        return;
    }
    // A word without a name counts as an empty one.
    const char16_t* name = item_feat_wstring(word, call_.names.name);
    add(word, name == nullptr ? 0 : static_cast<long long>(textLength(name)));
}

void RunSplitter::finish() {
    if (last_ != nullptr && item_feat_present(last_, call_.names.delay) == 0)
        call_.set(last_, call_.names.delay, kLong);
}

int splitLongRuns(Item* root) {
    StageCall call(nullptr);
    const char16_t* wordTag = WordTagName();
    RunSplitter splitter(call, root, wordTag);
    for (Item* word = utt_walk_next_tag(root, root, 1, wordTag); word != nullptr;
         word = utt_walk_next_tag(word, root, 1, wordTag))
        splitter.word(word);
    splitter.finish();
    return call.result();
}

}  // namespace nlp_it
