#include "loanwords.h"

#include <algorithm>

#include "convention.h"
#include "embedded_data.h"
#include "italian_rules.h"

namespace pronounce {

namespace {

// Here y is a vowel too, so it can form a group and carry the stress.
bool isVowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

}  // namespace

Loanwords parseLoanwords(std::string_view text) {
    Loanwords t;
    DataLines lines(text);
    for (std::string_view line; lines.next(line);) {
        const uint32_t lineNo = lines.number();
        if (line.empty() || line.front() == '#') continue;
        const std::size_t a = line.find('\t');
        const std::size_t b = a == std::string_view::npos ? a : line.find('\t', a + 1);
        Loanwords::Respelling r;
        if (b != std::string_view::npos) {
            r.from = line.substr(0, a);
            r.to = line.substr(a + 1, b - a - 1);
            r.example = line.substr(b + 1);
            r.beforeVowel = !r.from.empty() && r.from.back() == '+';
            if (r.beforeVowel) r.from.pop_back();
            r.atEnd = !r.from.empty() && r.from.back() == '#';
            if (r.atEnd) r.from.pop_back();
            r.atStart = !r.from.empty() && r.from.front() == '^';
            if (r.atStart) r.from.erase(0, 1);
            if (const std::size_t mark = r.to.find('\'');
                r.atEnd && mark != std::string::npos && mark > 0 && isVowel(r.to[mark - 1])) {
                r.to.erase(mark, 1);
                r.stressed = mark;
            }
        }
        auto letters = [](const std::string& s) {
            return std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        };
        if (r.from.empty() || r.to.empty() || r.example.empty() || !letters(r.from) || !letters(r.to)) {
            t.rejectedLines.push_back(lineNo);
            continue;
        }
        t.respellings.push_back(std::move(r));
    }
    std::stable_sort(t.respellings.begin(), t.respellings.end(),
                     [](const auto& x, const auto& y) { return x.from.size() > y.from.size(); });
    t.index();
    return t;
}

void Loanwords::index() {
    for (auto& letter : byFirstLetter) letter.clear();
    for (auto& letter : endingsByLastLetter) letter.clear();
    for (std::size_t k = 0; k < respellings.size(); ++k) {
        const std::string& from = respellings[k].from;  // a-z, never empty
        byFirstLetter[static_cast<std::size_t>(from.front() - 'a')].push_back(static_cast<uint32_t>(k));
        if (respellings[k].atEnd)
            endingsByLastLetter[static_cast<std::size_t>(from.back() - 'a')].push_back(
                static_cast<uint32_t>(k));
    }
}

const Loanwords& builtinLoanwords() {
    static const Loanwords t = parseLoanwords(engine::dataFile("pronounce/loanwords.txt"));
    return t;
}

// Judges by spelling alone: hanno and che do not look foreign, but any word of two or more letters
// ending in a consonant does, even non.
bool looksForeign(std::string_view w) {
    if (w.size() < 2) return false;
    if (!isVowel(w.back())) return true;
    for (std::size_t k = 0; k < w.size(); ++k) {
        const char c = w[k];
        if (c == 'w' || c == 'k' || c == 'y' || c == 'j' || c == 'x') return true;
        if (c == 'h' && k > 0 && w[k - 1] != 'c' && w[k - 1] != 'g') return true;
        if (k > 0 && (c == 'e' || c == 'o') && w[k - 1] == c) return true;
    }
    return false;
}

namespace {

// `word` holds `piece` at `k`. Compared here rather than by compare(), a call of memcmp for each of the
// 112,000 pieces tried over fortunes-it; with the vowel groups counted without a list, the loanword rules
// took 26.4 M instructions to 22.0 M, the pipeline 1,848.9 M to 1,844.4 M (callgrind).
bool spelledAt(std::string_view word, std::size_t k, std::string_view piece) {
    if (piece.size() > word.size() - k) return false;
    for (std::size_t i = 0; i < piece.size(); ++i)
        if (word[k + i] != piece[i]) return false;
    return true;
}

}  // namespace

bool transcribeLoanword(std::u16string_view word16, const Loanwords& table, std::string& out,
                        const LearnedTables* learned) {
    std::string word;
    for (char16_t u : word16) {
        if (u < u'a' || u > u'z') return false;
        word.push_back(static_cast<char>(u));
    }
    // A listed ending (rousseau, moquette, gaultier) marks a word foreign and may carry its stress.
    const Loanwords::Respelling* ending = nullptr;
    if (!word.empty())
        for (const uint32_t k : table.endingsByLastLetter[static_cast<std::size_t>(word.back() - 'a')]) {
            const auto& r = table.respellings[k];
            if (word.size() > r.from.size() && word.ends_with(r.from)) {
                ending = &r;
                break;
            }
        }
    if (!ending && !looksForeign(word)) return false;
    std::string spelled;
    std::size_t stressedAt = std::string::npos;
    for (std::size_t k = 0; k < word.size();) {
        bool replaced = false;
        for (const uint32_t i : table.byFirstLetter[static_cast<std::size_t>(word[k] - 'a')]) {
            const auto& r = table.respellings[i];
            if (!spelledAt(word, k, r.from)) continue;
            const std::size_t after = k + r.from.size();
            if (r.beforeVowel && (after >= word.size() || !isVowel(word[after]))) continue;
            if ((r.atEnd && after != word.size()) || (r.atStart && k != 0)) continue;
            if (r.stressed != 0) stressedAt = spelled.size() + r.stressed - 1;
            spelled += r.to;
            k = after;
            replaced = true;
            break;
        }
        if (!replaced) spelled += word[k++];
    }
    // The vowel groups; the next-to-last one carries the stress, on its first vowel (its second after the
    // silent i of sci, ci, gi).
    std::size_t last = std::string::npos, beforeLast = std::string::npos;
    for (std::size_t k = 0; k < spelled.size(); ++k)
        if (isVowel(spelled[k]) && (k == 0 || !isVowel(spelled[k - 1]))) beforeLast = last, last = k;
    if (last == std::string::npos) return false;
    std::size_t at = beforeLast != std::string::npos ? beforeLast : last;
    if (stressedAt != std::string::npos) at = stressedAt;
    // Read as Italian: an i or u before another vowel is a glide (Nielsen nièlsen, Quentin quèntin, Juan
    // juàn), as is the silent i of sci, ci, gi.
    auto glide = [&](std::size_t k) {
        if (k + 1 >= spelled.size() || !isVowel(spelled[k + 1]) || spelled[k + 1] == spelled[k]) return false;
        if (spelled[k] == 'i') return true;
        // u before i is a vowel (lui, Ruy) but after q and g (quit, guinness).
        const bool afterQG = k > 0 && (spelled[k - 1] == 'q' || spelled[k - 1] == 'g');
        return spelled[k] == 'u' && (afterQG || (spelled[k + 1] != 'i' && spelled[k + 1] != 'y'));
    };
    while (stressedAt == std::string::npos && glide(at)) ++at;
    std::u16string accented(spelled.begin(), spelled.end());
    switch (spelled[at]) {
        case 'a':
            accented[at] = u'\u00E0';
            break;
        case 'e':
            accented[at] = u'\u00E8';
            break;
        case 'i':
        case 'y':
            accented[at] = u'\u00EC';
            break;
        case 'o':
            accented[at] = u'\u00F2';
            break;
        default:
            accented[at] = u'\u00F9';
            break;
    }
    if (!transcribeItalianLearned(accented, out, learned) || out.empty()) return false;
    applyConvention(out);
    return true;
}

}  // namespace pronounce
