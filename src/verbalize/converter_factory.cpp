#include "nlp_it.h"
#include "verbalize/converters.h"

namespace nlp_it {

HConverter* makeConverterRegistry(const char* locale, bool* refused) {
    *refused = false;
    HConverter* registry = HConverter_create(locale);
    if (registry == nullptr) return nullptr;
    // A registry that lacks a converter would read numbers wrongly without a word: a refused registration
    // (any result but 0) fails the whole registry.
    const bool registered = HConverter_add(registry, "xnd", convertDigits) == 0 &&
                            HConverter_add(registry, "xn", convertCardinal) == 0 &&
                            HConverter_add(registry, "xord", convertOrdinal) == 0 &&
                            HConverter_add(registry, "xmonth", convertMonth) == 0 &&
                            HConverter_setSayAs(registry, sayAs) == 0;
    if (registered) return registry;
    HConverter_delete(registry);
    *refused = true;
    return nullptr;
}

}  // namespace nlp_it

extern "C" NLP_IT_API HConverter* IT_createConverter(const char* locale) {
    bool refused = false;
    return nlp_it::makeConverterRegistry(locale, &refused);
}
