// Shared inside libUtils only.
#ifndef NLP_IT_UTILS_INTERNAL_H
#define NLP_IT_UTILS_INTERNAL_H

#include "utils_host.h"

namespace utils {

// True when an armed failure point makes this call fail.
bool shouldFail(UtilsFault fault);

}  // namespace utils

#endif  // NLP_IT_UTILS_INTERNAL_H
