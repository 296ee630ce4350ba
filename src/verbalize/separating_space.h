// The space that sets a word apart from what the output already holds.
#ifndef NLP_IT_SEPARATING_SPACE_H
#define NLP_IT_SEPARATING_SPACE_H

#include "host_text.h"

namespace nlp_it {

// One space, unless the output is empty or already ends in a space; the append's result.
inline int appendSeparatingSpace(CStr* out) {
    return CStrLength(out) > 0 && CStrLastC(out) != ' ' ? CStrAppendC(out, ' ') : 0;
}

// The word set apart from what the output holds; the first failed append's result, else 0.
inline int appendSeparated(CStr* out, const char* word) {
    const int rc = appendSeparatingSpace(out);
    return rc != 0 ? rc : CStrAppend(out, word);
}

}  // namespace nlp_it

#endif  // NLP_IT_SEPARATING_SPACE_H
