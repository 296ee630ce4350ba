// The Italian converters and the say-as handler. Every converter appends to the caller's string and keeps
// what it held before; the say-as kind "characters" alone replaces it. A failed append ends the call with
// its code, and the string then keeps what it held before, perhaps with part of the reading after it.
#ifndef NLP_IT_CONVERTERS_H
#define NLP_IT_CONVERTERS_H

#include "host_codes.h"
#include "host_text.h"
#include "nlp_it.h"

namespace nlp_it {

// Results (host_codes.h): UTILS_OK; UTILS_BAD_ARGUMENT when the text is missing or empty or there is no
// output string; UTILS_NO_MEMORY when a string of the converter's own could not be created; the code of a
// failed append.

// Numbers with more significant digits than this are read digit by digit.
inline constexpr int kMaxCardinalDigits = NLP_IT_MAX_CARDINAL_DIGITS;

// Appends the ASCII digits of text to work, dropping every other byte; 0, or the failed append's result,
// which may be any non-zero value (a host's codes need not be negative).
int collectDigits(const char* text, CStr* work);

// The number of digits when the text is ASCII digits alone, at most kMaxCardinalDigits of them, else -1.
// Such a number is read where it lies, without a work string: "xn" on twelve digits takes 805 instructions
// with the work string and its allocation, 473 without (callgrind); the pipeline over
// bench/data/numbers_it.txt 1.0% fewer. Its reading is gathered whole before it is
// appended, so the text may even lie in the output string; longer texts are read from a copy.
int plainNumberLength(const char* text);

// Appends the word of each ASCII digit of text, one space apart; other bytes are skipped. 0, or the failed
// append's result.
int readDigitByDigit(const char* text, CStr* out);

int convertDigits(const char* text, CStr* out);    // "xnd"
int convertCardinal(const char* text, CStr* out);  // "xn"
int convertOrdinal(const char* text, CStr* out);   // "xord"
int convertMonth(const char* text, CStr* out);     // "xmonth"

// A registry of the host with the four converters and the say-as hook, as IT_createConverter gives it.
// Null when the host gives no registry, and also when it refuses a registration, which sets *refused (the
// registry is then deleted).
HConverter* makeConverterRegistry(const char* locale, bool* refused);

// The registry's say-as hook: kinds "cardinal", "ordinal", "digits", "characters".
int sayAs(const char* text, CStr* out, const char* kind, const char* decimalSep, const char* groupSep);

}  // namespace nlp_it

#endif  // NLP_IT_CONVERTERS_H
