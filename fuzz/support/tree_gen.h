// Utterance trees, texts and transcriptions made from fuzz input (or from a seeded generator's bytes),
// and a serialisation of a tree that compares equal exactly when two trees are equal.
#ifndef NLP_IT_FUZZ_TREE_GEN_H
#define NLP_IT_FUZZ_TREE_GEN_H

#include <string>
#include <vector>

#include "byte_source.h"
#include "pronouncer.h"
#include "utils_host.h"

namespace fuzz {

struct TreeShape {
    int maxItems = 300;
    int maxDepth = 40;
    // Longest text a single pick may give: long enough to pass the stages' fixed working sizes (1024).
    size_t maxLongText = 1100;
};

// Wide text biased towards the units the module tells apart (letters, accented letters, digits,
// punctuation, pause and opening marks, spaces, currency) and the ones it must survive (surrogates,
// controls, non-characters). Never holds a NUL.
std::u16string pickText(ByteSource& in, size_t maxLong);

// A transcription in the lookup format most of the time, a soup of its symbols or raw bytes (never NUL)
// now and then.
std::string pickTranscription(ByteSource& in, size_t maxLong);

// Fills the lookup with up to 8 answers taken from the input; only the first may be long.
void loadTranscriptions(ByteSource& in, Pronouncer& pronouncer, size_t maxLong);

// A random nesting of token, sub, phoneme, break, word, syllable, phone and container items with random
// features. nullptr only when the host cannot create a root.
Item* buildTree(ByteSource& in, const TreeShape& shape = {});

// Every item below and including `root` in walk order.
std::vector<Item*> walkOrder(Item* root);

// One line per item in walk order: depth and features in order. Walks without recursion.
std::string dumpTree(Item* root);

// The same content as the dump, cheaper to make and not meant to be read.
std::u16string fingerprint(Item* root);

std::string utf8(const std::u16string& text);

}  // namespace fuzz

#endif  // NLP_IT_FUZZ_TREE_GEN_H
