// Shared between the text-service sources of libUtils only; not exported.
#ifndef NLP_IT_TEXT_INTERNAL_H
#define NLP_IT_TEXT_INTERNAL_H

#include <cstddef>

#include "text_codes.h"
#include "utils_internal.h"

namespace utils {

// Appends n bytes (no NUL among them); same result codes and failure point as CStrAppend.
int cstrAppendBytes(CStr* s, const char* bytes, size_t n);
// CStrLength and CStrErase for callers inside the library.
int cstrLength(const CStr* s);
void cstrErase(CStr* s, int position);

// Index of the converter registered under name[0..n), or -1. Indices are stable: a later add of the same
// name replaces the function in place, a new name gets the next index.
int converterIndex(const HConverter* reg, const char* name, size_t n);
// The converter at an index from converterIndex, or NULL.
ConverterFn converterAt(const HConverter* reg, int index);

}  // namespace utils

#endif  // NLP_IT_TEXT_INTERNAL_H
