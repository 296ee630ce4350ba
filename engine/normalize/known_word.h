// Whether the pronunciation lexicons have a word, asked by the normalizer about capital words ("TOTALE"),
// so that it need not know the lexicons themselves.
#ifndef NLP_IT_ENGINE_NORMALIZE_KNOWN_WORD_H
#define NLP_IT_ENGINE_NORMALIZE_KNOWN_WORD_H

#include <functional>
#include <string_view>

namespace engine::normalize {

// True when a lexicon has `word` (as written; the check folds its case). Empty: no lexicon is asked.
using KnownWord = std::function<bool(std::u16string_view word)>;

}  // namespace engine::normalize

#endif  // NLP_IT_ENGINE_NORMALIZE_KNOWN_WORD_H
