// Stress exceptions: words (and word endings) whose stress or stressed vowel the default rules get wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pronounce::detail {

enum Accent : uint8_t { kNoAccent = 0, kGrave = 1, kAcute = 2 };

struct StressEntry {
    std::string plain;  // lower-case a-z, accent removed
    uint32_t vowel;     // index of the stressed vowel in `plain`
    Accent accent;      // grave: open or plain vowel; acute: closed e/o
    uint32_t line;      // 1-based line of the source text
};

struct StressTable {
    std::vector<StressEntry> words;     // sorted by `plain`, no duplicates
    std::vector<StressEntry> suffixes;  // longest first, then by `plain`
    struct Group {
        size_t length, begin, end;
    };
    std::vector<Group> suffixGroups;  // one range of `suffixes` per length
    std::vector<uint32_t> rejectedLines;
};

// Line format: one word per line, lower case, the stressed vowel written with an accent; a leading "-" makes
// the line a suffix; "#" starts a comment; blank lines are ignored. Malformed and duplicate lines are
// rejected.
StressTable parseStressTable(std::string_view text);

// The table built from the data embedded at build time; parsed once, then read-only.
const StressTable& builtinStressTable();

// The embedded data file as it was at build time.
std::string_view builtinStressText();

// Looks `plain` up whole, then by suffix. On success `vowel` is an index into `plain`.
bool findStress(const StressTable& table, std::string_view plain, uint32_t& vowel, Accent& accent);

struct LearnedRules;
// The rules with an explicit exception table and learned tables (null: the default rules alone).
bool transcribeWith(std::u16string_view word, std::string& out, const StressTable* exceptions,
                    const LearnedRules* learned = nullptr);

}  // namespace pronounce::detail
