// The processor record's character-class sets, the locale and the Italian letter test.
#ifndef NLP_IT_CHAR_CLASSES_H
#define NLP_IT_CHAR_CLASSES_H

#include "host_text.h"

namespace nlp_it {

// Each set is a NUL-terminated wide string whose code units are its members, in stored order.
extern const char16_t kPunctuation[];
extern const char16_t kOpenMarks[];
extern const char16_t kPauseMarks[];
extern const char16_t kDigits[];
extern const char16_t kSpaces[];
extern const char16_t kCurrency[];

extern const char16_t kLocale[];    // "it-IT"
extern const char16_t kLangCode[];  // "it"

// The 52 ASCII letters and the 20 vowels with grave or acute accent; nothing else.
constexpr bool isItalianLetter(char16_t unit) {
    if ((unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z')) return true;
    switch (unit) {
        case 0x00C0: case 0x00C1: case 0x00C8: case 0x00C9: case 0x00CC:
        case 0x00CD: case 0x00D2: case 0x00D3: case 0x00D9: case 0x00DA:
        case 0x00E0: case 0x00E1: case 0x00E8: case 0x00E9: case 0x00EC:
        case 0x00ED: case 0x00F2: case 0x00F3: case 0x00F9: case 0x00FA:
            return true;
        default:
            return false;
    }
}

// Set membership goes through the host's kvt_wcschr, as the record's contract says. The terminator is
// never a member: no caller tests it, and the host's match on it would not count.
inline bool isMember(const char16_t* set, char16_t unit) {
    return unit != 0 && set != nullptr && kvt_wcschr(set, unit) != nullptr;
}

}  // namespace nlp_it

#endif  // NLP_IT_CHAR_CLASSES_H
