// Class tests shared by the legal-length scan and the tokenizer.
#ifndef NLP_IT_SCAN_CLASSES_H
#define NLP_IT_SCAN_CLASSES_H

#include "module/char_classes.h"
#include "nlp_it.h"

namespace nlp_it {

// A record that points at the built-in sets: the compile-time class table rules out most units before the
// host is asked, and the set addresses are constants.
struct BuiltInSets {
    static uint8_t bits(char16_t unit) { return classBits(unit); }
    static const char16_t* digits(const LangProcessor*) { return kDigits; }
    static const char16_t* punctuation(const LangProcessor*) { return kPunctuation; }
    static const char16_t* currency(const LangProcessor*) { return kCurrency; }
    static const char16_t* spaces(const LangProcessor*) { return kSpaces; }
    static const char16_t* openMarks(const LangProcessor*) { return kOpenMarks; }
};

// Any other record: the host is asked about every non-zero unit, as the sets could hold anything.
struct RecordSets {
    static uint8_t bits(char16_t unit) { return classBitsAnySets(unit); }
    static const char16_t* digits(const LangProcessor* p) { return p->digits; }
    static const char16_t* punctuation(const LangProcessor* p) { return p->punctuation; }
    static const char16_t* currency(const LangProcessor* p) { return p->currency; }
    static const char16_t* spaces(const LangProcessor* p) { return p->spaces; }
    static const char16_t* openMarks(const LangProcessor* p) { return p->openMarks; }
};

// The host decides membership wherever the class bits leave it open. Bits are never set for the terminator.
inline bool inSet(const char16_t* set, uint8_t bits, uint8_t setBit, char16_t unit) {
    return (bits & setBit) != 0 && set != nullptr && kvt_wcschr(set, unit) != nullptr;
}

}  // namespace nlp_it

#endif  // NLP_IT_SCAN_CLASSES_H
