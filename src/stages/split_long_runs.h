// The length rule of word to phrase: a run of words without delay whose names grow too long gets a short
// pause near its middle, and the last word a long one when it has no delay yet.
#ifndef NLP_IT_SPLIT_LONG_RUNS_H
#define NLP_IT_SPLIT_LONG_RUNS_H

#include "host_tree.h"

namespace nlp_it {

// A run whose names sum to more than this many wide characters is split.
inline constexpr int kRunThreshold = 39;

void splitLongRuns(Item* root);

}  // namespace nlp_it

#endif  // NLP_IT_SPLIT_LONG_RUNS_H
