// What becomes of text in another language: a <lang> of another language, and words the pronunciation
// look-up finds spelled as no Italian word is and in no lexicon (Facebook, weekend).
#ifndef NLP_IT_ENGINE_TREE_FOREIGN_POLICY_H
#define NLP_IT_ENGINE_TREE_FOREIGN_POLICY_H

#include <optional>
#include <string_view>

namespace engine {

enum class ForeignPolicy {
    kRead,   // as an Italian reads it: the Italian rules (the default)
    kSpell,  // letter by letter
    kRemove  // the sentence is left out (for a record: the record), as phonemizer's remove-utterance
};

inline std::optional<ForeignPolicy> foreignPolicyNamed(std::string_view name) {
    if (name == "read") return ForeignPolicy::kRead;
    if (name == "spell") return ForeignPolicy::kSpell;
    if (name == "remove") return ForeignPolicy::kRemove;
    return std::nullopt;
}

inline const char* foreignPolicyName(ForeignPolicy p) {
    return p == ForeignPolicy::kSpell ? "spell" : p == ForeignPolicy::kRemove ? "remove" : "read";
}

}  // namespace engine

#endif  // NLP_IT_ENGINE_TREE_FOREIGN_POLICY_H
