#include "nlp_it.h"
#include "verbalize/converters.h"

extern "C" NLP_IT_API HConverter* IT_createConverter(const char* locale) {
    HConverter* registry = HConverter_create(locale);
    if (registry == nullptr) return nullptr;
    // The registry's results are not used: a converter it refuses is simply not there.
    HConverter_add(registry, "xnd", nlp_it::convertDigits);
    HConverter_add(registry, "xn", nlp_it::convertCardinal);
    HConverter_add(registry, "xord", nlp_it::convertOrdinal);
    HConverter_add(registry, "xmonth", nlp_it::convertMonth);
    HConverter_setSayAs(registry, nlp_it::sayAs);
    return registry;
}
