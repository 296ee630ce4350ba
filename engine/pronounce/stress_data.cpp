/*
 * Reads words and word endings, each with one accented vowel, and uses them to find the stressed
 * vowel of a word written without accents. Parsing turns each line into a plain key, a vowel index
 * and an accent kind, then sorts the entries, drops duplicates and groups the endings by length.
 * The lookup depends on that order: it runs a binary search over the whole words first, then over
 * the endings from the longest group down. A table filled in any other way must be sorted the
 * same.
 */
#include "stress_data.h"

#include <algorithm>

#include "data_files.h"

namespace pronounce::detail {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The ten accented vowels, as the second byte of their two-byte UTF-8 form (first byte 0xC3).
bool decodeAccented(unsigned char second, char& base, Accent& accent) {
    switch (second) {
        case 0xA0:
            base = 'a', accent = kGrave;
            return true;
        case 0xA1:
            base = 'a', accent = kAcute;
            return true;
        case 0xA8:
            base = 'e', accent = kGrave;
            return true;
        case 0xA9:
            base = 'e', accent = kAcute;
            return true;
        case 0xAC:
            base = 'i', accent = kGrave;
            return true;
        case 0xAD:
            base = 'i', accent = kAcute;
            return true;
        case 0xB2:
            base = 'o', accent = kGrave;
            return true;
        case 0xB3:
            base = 'o', accent = kAcute;
            return true;
        case 0xB9:
            base = 'u', accent = kGrave;
            return true;
        case 0xBA:
            base = 'u', accent = kAcute;
            return true;
        default:
            return false;
    }
}

// Builds the key letter by letter and notes its length just before the accented vowel is added,
// which is that vowel's index: "città" gives plain "citta", vowel 4, grave. Exactly one accent is
// required, so an unaccented word, a doubly accented one and a bare "-" all fail. After a failure
// `entry` is half filled and the caller must drop it.
bool parseLine(std::string_view s, StressEntry& entry) {
    entry.plain.clear();
    int accents = 0;
    for (size_t k = 0; k < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[k]);
        if (c >= 'a' && c <= 'z') {
            entry.plain += static_cast<char>(c);
            ++k;
        } else if (c == 0xC3 && k + 1 < s.size()) {
            char base = 0;
            Accent accent = kNoAccent;
            if (!decodeAccented(static_cast<unsigned char>(s[k + 1]), base, accent)) return false;
            entry.vowel = static_cast<uint32_t>(entry.plain.size());
            entry.accent = accent;
            entry.plain += base;
            ++accents;
            k += 2;
        } else {
            return false;
        }
    }
    return accents == 1;
}

}  // namespace

StressTable parseStressTable(std::string_view text) {
    StressTable table;
    uint32_t lineNo = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNo;
        line = trim(line);
        // A comment needs a line of its own: after a word, the space and the "#" are no letters
        // and parseLine() refuses the whole line.
        if (line.empty() || line.front() == '#') continue;
        bool suffix = line.front() == '-';
        if (suffix) line.remove_prefix(1);
        StressEntry entry{{}, 0, kNoAccent, lineNo};
        if (!parseLine(line, entry)) {
            table.rejectedLines.push_back(lineNo);
            continue;
        }
        (suffix ? table.suffixes : table.words).push_back(std::move(entry));
    }

    auto byKeyThenLine = [](const StressEntry& a, const StressEntry& b) {
        return a.plain != b.plain ? a.plain < b.plain : a.line < b.line;
    };
    // Entries are equal when their plain keys are, even if the accents differ: "pèsca" and "pésca"
    // both give "pesca". The sort puts the earlier line first among them, so that one is kept and
    // the later ones are rejected. Words and suffixes are treated apart, so the same key may stand
    // in both lists.
    auto dropDuplicates = [&](std::vector<StressEntry>& list) {
        std::sort(list.begin(), list.end(), byKeyThenLine);
        size_t kept = 0;
        for (size_t k = 0; k < list.size(); ++k) {
            if (kept > 0 && list[kept - 1].plain == list[k].plain) {
                table.rejectedLines.push_back(list[k].line);
                continue;
            }
            if (kept != k) list[kept] = std::move(list[k]);
            ++kept;
        }
        list.resize(kept);
    };
    dropDuplicates(table.words);
    dropDuplicates(table.suffixes);
    // Longest first, so that -ménte wins over -ènte; equal lengths sorted for a binary search.
    std::stable_sort(
        table.suffixes.begin(), table.suffixes.end(),
        [](const StressEntry& a, const StressEntry& b) { return a.plain.size() > b.plain.size(); });
    // Each group is a half-open range: suffix lengths 5, 5, 4 give {5, 0, 2} and {4, 2, 3}.
    for (size_t k = 0; k < table.suffixes.size(); ++k) {
        size_t length = table.suffixes[k].plain.size();
        if (table.suffixGroups.empty() || table.suffixGroups.back().length != length)
            table.suffixGroups.push_back({length, k, k});
        table.suffixGroups.back().end = k + 1;
    }
    // Duplicates were added in key order, after the malformed lines; sorting brings the numbers
    // back to the order of the text.
    std::sort(table.rejectedLines.begin(), table.rejectedLines.end());
    return table;
}

std::string_view builtinStressText() {
    return engine::dataFile("pronounce/stress_exceptions.txt");
}

const StressTable& builtinStressTable() {
    // Parsed by the first call only, also when several threads make it at once.
    static const StressTable table = parseStressTable(builtinStressText());
    return table;
}

namespace {

// a < b as string_view compares them (bytes unsigned), without memcmp's call: the keys are a few letters, and
// the 6,084 searches over fortunes-it made 115,000 calls of it, 6.3 M instructions in all where this
// takes 4.1 M (the pipeline 1,702.8 M to 1,700.6 M, callgrind).
bool before(const StressEntry& e, std::string_view key) {
    const std::string_view a = e.plain;
    const std::size_t n = std::min(a.size(), key.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != key[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(key[i]);
    // Equal as far as the shorter one goes: the shorter sorts first, "ment" before "mente". This
    // must stay the order the lists were sorted in, or the binary searches miss entries.
    return a.size() < key.size();
}

}  // namespace

// A whole-word entry wins over any suffix, and a longer suffix over a shorter one. When nothing
// matches, `vowel` and `accent` are left untouched.
bool findStress(const StressTable& table, std::string_view plain, uint32_t& vowel, Accent& accent) {
    auto it = std::lower_bound(table.words.begin(), table.words.end(), plain, before);
    if (it != table.words.end() && it->plain == plain) {
        vowel = it->vowel;
        accent = it->accent;
        return true;
    }
    for (const StressTable::Group& g : table.suffixGroups) {
        // Equal lengths pass, so a suffix can also match a word that consists of nothing else.
        if (plain.size() < g.length) continue;
        std::string_view tail = plain.substr(plain.size() - g.length);
        auto first = table.suffixes.begin() + static_cast<std::ptrdiff_t>(g.begin);
        auto last = table.suffixes.begin() + static_cast<std::ptrdiff_t>(g.end);
        auto s = std::lower_bound(first, last, tail, before);
        if (s != last && s->plain == tail) {
            // The entry's index counts from the start of the suffix, so the letters before it are
            // added: for "lentamente" and "-ménte" that is 10 - 5 + 1 = 6, the "e" after the "m".
            vowel = static_cast<uint32_t>(plain.size() - g.length) + s->vowel;
            accent = s->accent;
            return true;
        }
    }
    return false;
}

}  // namespace pronounce::detail
