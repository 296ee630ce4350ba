// The space that sets a word apart from what the output already holds.
#ifndef NLP_IT_SEPARATING_SPACE_H
#define NLP_IT_SEPARATING_SPACE_H

#include "host_text.h"

namespace nlp_it {

// One space, unless the output is empty or already ends in a space; the append's result is not used.
inline void appendSeparatingSpace(CStr* out) {
    if (CStrLength(out) > 0 && CStrLastC(out) != ' ') CStrAppendC(out, ' ');
}

inline void appendSeparated(CStr* out, const char* word) {
    appendSeparatingSpace(out);
    CStrAppend(out, word);
}

}  // namespace nlp_it

#endif  // NLP_IT_SEPARATING_SPACE_H
