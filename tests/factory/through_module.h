// The module as a host that brings its own host library reaches it: loaded with dlopen, its stages called
// on copies of the record that LangCreate made, its converters taken from the registry of
// IT_createConverter. The stage and converter tests include this in place of the module's own headers.
#ifndef NLP_IT_TESTS_THROUGH_MODULE_H
#define NLP_IT_TESTS_THROUGH_MODULE_H

#include "host_text.h"
#include "nlp_it.h"

namespace through_module {
// The processor record of a language object made once for the whole binary; callers copy it.
const LangProcessor& record();
// The module's dlopen handle.
void* handle();
}  // namespace through_module

// The converters by the names the tests know them by, found in the module's registry.
namespace nlp_it {
int convertDigits(const char* text, CStr* out);
int convertCardinal(const char* text, CStr* out);
int convertOrdinal(const char* text, CStr* out);
int convertMonth(const char* text, CStr* out);
int sayAs(const char* text, CStr* out, const char* kind, const char* decimalSep, const char* groupSep);
}  // namespace nlp_it

#endif  // NLP_IT_TESTS_THROUGH_MODULE_H
