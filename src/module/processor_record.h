// Filling and freeing the processor record.
#ifndef NLP_IT_PROCESSOR_RECORD_H
#define NLP_IT_PROCESSOR_RECORD_H

#include "nlp_it.h"

namespace nlp_it {

// Frees the record only; null-safe; returns 0.
int destroyProcessor(LangProcessor* processor);

// Fills every field but `host` and `lexiconId`: stage slots, sets, locale, the handle copies.
void fillProcessor(LangProcessor* processor, NLPDIC* dictionary, HReplacer* replacer, HConverter* converter);

}  // namespace nlp_it

#endif  // NLP_IT_PROCESSOR_RECORD_H
