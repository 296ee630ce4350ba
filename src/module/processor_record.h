// Filling and freeing the processor record.
#ifndef NLP_IT_PROCESSOR_RECORD_H
#define NLP_IT_PROCESSOR_RECORD_H

#include "module/feature_names.h"
#include "nlp_it.h"

namespace nlp_it {

// Frees the record only; null-safe; returns 0.
int destroyProcessor(LangProcessor* processor);

// The record LangCreate makes: the host's record first, then what the module keeps with it. Told apart
// from a record filled elsewhere by its destroy slot, so a host must call the slots with the record
// LangCreate gave it, not with a copy.
struct ModuleProcessor {
    LangProcessor record;
    FeatureNames names;
};
int destroyModuleProcessor(LangProcessor* processor);

// The module's record behind `processor`, or null for a record filled elsewhere.
inline const ModuleProcessor* moduleProcessor(const LangProcessor* processor) {
    return processor != nullptr && processor->destroy == destroyModuleProcessor
               ? reinterpret_cast<const ModuleProcessor*>(processor)
               : nullptr;
}

// Fills every field but `host` and `lexiconId`: stage slots, sets, locale, the handle copies.
void fillProcessor(LangProcessor* processor, NLPDIC* dictionary, HReplacer* replacer, HConverter* converter);

}  // namespace nlp_it

#endif  // NLP_IT_PROCESSOR_RECORD_H
