// The feature names the module reads and sets, and their interning by the host library.
#ifndef NLP_IT_FEATURE_NAMES_H
#define NLP_IT_FEATURE_NAMES_H

#include <initializer_list>

#include "host_tree.h"

namespace nlp_it {

// The host library's interned copy of a name, which it finds by address; a host library without
// item_intern_name gets the text itself.
inline const char* internName(const char* text) {
    return item_intern_name != nullptr ? item_intern_name(text) : text;
}

// The feature names the stages read and set. Interned ones are found by address; plain texts work the
// same, only slower.
struct FeatureNames {
    const char* tag = "tag";
    const char* name = "name";
    const char* lang = "xml:lang";
    const char* type = "type";
    const char* text = "text";
    const char* alias = "alias";
    const char* ph = "ph";
    const char* tone = "tone";
    const char* delay = "delay";
    const char* time = "time";
    const char* brk = "break";
};
using NameField = const char* FeatureNames::*;

// Every name interned.
inline void internAll(FeatureNames& names) {
    for (NameField field : {&FeatureNames::tag, &FeatureNames::name, &FeatureNames::lang, &FeatureNames::type,
                            &FeatureNames::text, &FeatureNames::alias, &FeatureNames::ph, &FeatureNames::tone,
                            &FeatureNames::delay, &FeatureNames::time, &FeatureNames::brk})
        names.*field = internName(names.*field);
}

}  // namespace nlp_it

#endif  // NLP_IT_FEATURE_NAMES_H
