#include "verbalize/converters.h"
#include "verbalize/separating_space.h"
#include "verbalize/word_lists.h"

namespace nlp_it {

int convertMonth(const char* text, CStr* out) {
    if (text == nullptr || *text == '\0' || out == nullptr) return UTILS_BAD_ARGUMENT;
    // The whole text is read as one number, digits are not collected: "03" is March, "a3" no month.
    int m = kvt_atoi(text);
    return m >= 1 && m <= 12 ? appendSeparated(out, MONTH_NAMES[m]) : UTILS_OK;
}

}  // namespace nlp_it
