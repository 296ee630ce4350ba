// What the benchmark binaries share: the inputs (numbers, the fortunes-it corpus), a minimal host for
// the module, and the names the report script pairs figures by.
#ifndef NLP_IT_BENCH_SUPPORT_H
#define NLP_IT_BENCH_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nlp_it.h"

namespace bench {

// Numbers uniform in [0, limit), drawn from a fixed seed so every run and every machine sees the same
// ones, with their decimal texts laid out before any timing starts.
struct NumberSet {
    std::vector<uint64_t> values;
    std::vector<char> textPool;      // the texts, each NUL-terminated, back to back
    std::vector<const char*> texts;  // texts[i] spells values[i]
};
NumberSet makeNumbers(uint64_t limit, size_t count, uint64_t seed);

// The fortunes of Debian's fortunes-it, in file order, as UTF-8 (the "%" separator lines dropped).
// NLP_IT_BENCH_FORTUNES names another directory. Exits with a message when there is none.
std::vector<std::string> loadFortunes();
// The fortunes joined by line feeds: the one text the scanning and pipeline benchmarks read.
std::string joinFortunes(const std::vector<std::string>& fortunes);
std::u16string toUtf16(std::string_view utf8);
size_t countCodePoints(std::u16string_view text);

// A host record for the module: registration succeeds; pronunciation lookups find nothing.
// Enough for scanning and the converters, which never ask the lexicon.
struct PlainHost {
    HostInterface record{};
    PlainHost();
};

// Creates the language object through LangCreate; exits with a message when no processor is made.
Lang* createLang(HostInterface* host);

}  // namespace bench

#endif  // NLP_IT_BENCH_SUPPORT_H
