/*
 * Parses tab-separated rule text into hash maps, then answers questions about a word by trying the
 * longest key first and shorter ones after it. The two built-in rule sets read the same embedded
 * text and differ only in which stress lines they keep. Each is parsed once, on first use, and
 * shared as a constant from then on. The s and z lookups index the word directly, so the position
 * passed to them must lie inside it.
 */
#include "learned_rules.h"

#include <charconv>

#include "embedded_data.h"

namespace pronounce::detail {

namespace {

constexpr std::size_t kContext = 3;  // letters on each side, as learn_rules.py takes them

// Cuts the next column off the front of `line`, so calls must follow column order. Without a tab
// it takes the rest and leaves `line` empty, so missing columns come back empty.
std::string_view field(std::string_view& line) {
    const std::size_t tab = line.find('\t');
    std::string_view f = line.substr(0, tab);
    line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
    return f;
}

bool isVowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// For the s of casa (k = 2) the keys tried are "#ca_a##", "ca_a#" and "a_a", with # standing for
// places beyond either end of the word.
char contextLookup(const std::unordered_map<std::string, char>& table, std::string_view word, std::size_t k) {
    std::string key;
    for (std::size_t n = kContext; n >= 1; --n) {
        key.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(k) - static_cast<std::ptrdiff_t>(n) +
                                      static_cast<std::ptrdiff_t>(i);
            key += at < 0 ? '#' : word[static_cast<std::size_t>(at)];
        }
        key += '_';
        for (std::size_t i = 1; i <= n; ++i) key += k + i < word.size() ? word[k + i] : '#';
        if (auto it = table.find(key); it != table.end()) return it->second;
    }
    return 0;
}

}  // namespace

LearnedRules parseLearnedRules(std::string_view text, bool unknownWords) {
    LearnedRules r;
    DataLines lines(text);
    for (std::string_view line; lines.next(line);) {
        const uint32_t lineNo = lines.number();
        if (line.empty() || line.front() == '#') continue;
        const std::string_view kind = field(line);
        const std::string_view key = field(line);
        const std::string_view label = field(line);
        bool ok = !label.empty();
        if ((kind == "stress" || kind == "unknown") && ok) {
            unsigned fromEnd = 0;
            auto [p, ec] = std::from_chars(label.data(), label.data() + label.size(), fromEnd);
            // The label is a number and exactly one more character: "2E" gives 2 and E. This test
            // must come first, since it also ensures that `p` points at a character.
            const bool one = ec == std::errc() && p + 1 == label.data() + label.size() && fromEnd < 64;
            ok = one && std::string_view("eEoO-").find(*p) != std::string_view::npos;
            // A valid line of the other stress kind is left out of the table but not reported as
            // rejected.
            if (ok && (kind == "unknown") == unknownWords) {
                r.stress[std::string(key)] = {static_cast<uint8_t>(fromEnd), *p};
                if (key.size() > r.longestSuffix) r.longestSuffix = key.size();
            }
        } else if (kind == "s" && (label == "s" || label == "z")) {
            r.s[std::string(key)] = label[0];
        } else if (kind == "z" && (label == "ts" || label == "dz")) {
            r.z[std::string(key)] = label[0];
        } else {
            ok = false;
        }
        if (!ok) r.rejectedLines.push_back(lineNo);
    }
    return r;
}

const LearnedRules& builtinLearnedRules() {
    static const LearnedRules r =
        parseLearnedRules({reinterpret_cast<const char*>(kLearnedRulesText), kLearnedRulesSize});
    return r;
}

const LearnedRules& builtinUnknownWordRules() {
    static const LearnedRules r =
        parseLearnedRules({reinterpret_cast<const char*>(kLearnedRulesText), kLearnedRulesSize}, true);
    return r;
}

// The first suffix found is final: if its stress falls outside the word or on a consonant, no
// shorter one is tried. On a consonant, `letter` and `quality` have already been overwritten.
bool learnedStress(const LearnedRules& rules, std::string_view word, std::size_t& letter, char& quality) {
    std::string key;
    // The count runs down to 0, where an entry with an empty key would serve as the default.
    for (std::size_t n = std::min(rules.longestSuffix, word.size());; --n) {
        key.assign(word.substr(word.size() - n));
        if (auto it = rules.stress.find(key); it != rules.stress.end()) {
            if (it->second.fromEnd >= word.size()) return false;
            // For marzo and fromEnd 3 this is 5 - 1 - 3 = 1, the a.
            letter = word.size() - 1 - it->second.fromEnd;
            quality = it->second.quality;
            return isVowel(word[letter]);
        }
        if (n == 0) return false;
    }
}

char learnedS(const LearnedRules& rules, std::string_view word, std::size_t k) {
    return contextLookup(rules.s, word, k);
}
char learnedZ(const LearnedRules& rules, std::string_view word, std::size_t k) {
    return contextLookup(rules.z, word, k);
}

}  // namespace pronounce::detail
