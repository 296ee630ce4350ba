// A processor record filled as LangCreate fills it, for calling the scanners through their slots.
#ifndef NLP_IT_TESTS_SCAN_FIXTURE_H
#define NLP_IT_TESTS_SCAN_FIXTURE_H

#include "module/processor_record.h"
#include "nlp_it.h"

inline LangProcessor makeProcessor() {
    LangProcessor processor{};
    nlp_it::fillProcessor(&processor, nullptr, nullptr, nullptr);
    return processor;
}

#endif
