// Runs the tree builder with the normalizer on a text, with the module loaded as nlp-it loads it, and shows
// what the listener hears: each sub item's alias, each other token's text; sentences apart by " | ".
#ifndef NLP_IT_TESTS_NORMALIZE_FIXTURE_H
#define NLP_IT_TESTS_NORMALIZE_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct Heard {
    std::string words;                 // "alle [nove e quindici]": sub aliases in brackets
    std::vector<std::string> classes;  // the "class" of each sub item, in order
    std::string notes;                 // what -v would print
};

// `normalize` false: as with --no-normalize.
Heard hear(const std::string& utf8, bool normalize = true);

struct ReadingCase {
    const char* text;
    const char* heard;
};

// Each case's text must be heard as given.
void expectHeard(const ReadingCase* cases, std::size_t count);
template <std::size_t N>
void expectHeard(const ReadingCase (&cases)[N]) {
    expectHeard(cases, N);
}

#endif  // NLP_IT_TESTS_NORMALIZE_FIXTURE_H
