/*
 * Turns one word into espeak symbols by looking its phones up in a table parsed from an embedded
 * file. Both entry points, word() for a tree item and write() for plain strings, flatten the
 * syllables into phones_, where each phone keeps its syllable index and a vowel flag, and then
 * call render(). A single pass there places separators and the stress mark and tries the rows that
 * depend on neighbouring phones before the plain symbol. phones_ holds views and is refilled by
 * each call, so a writer handles one word at a time and the viewed strings must stay alive until
 * render() returns.
 */
#include "espeak_notation.h"

#include <stdexcept>

#include "data_files.h"
#include "tree/tree_walk.h"
#include "utf8.h"

namespace engine {

namespace {

constexpr char16_t kNoRelease = u'\u031A';
constexpr char16_t kTie = u'\u0361';

// One table row. Both written forms are made at parse time, so rendering only picks one by
// reference.
struct Spelling {
    std::u16string first;
    std::u16string second;  // empty for the kinds of one phone
    std::string tied;       // UTF-8, with the tie bar
    std::string untied;
    std::u16string letters;  // the word's spelling must hold them (lower case); empty: any word
};

// Declared ahead because Rows::find calls it.
bool spelledWith(std::u16string_view word, std::u16string_view letters);

// The rows of one kind, and a bit for each first unit (modulo 64) that a row's first phone opens with: most
// phones match no row, as their first unit tells, and going through the rows for each cost the pipeline
// with --notation espeak 28 M of its 480 M instructions over 200 KB of fortunes-it.
struct Rows {
    std::vector<Spelling> rows;
    uint64_t firstUnits = 0;
    void push_back(Spelling s) {
        // The bit must be taken before the move empties s. 'a' is 97, so it sets bit 33.
        firstUnits |= uint64_t{1} << (s.first[0] % 64);  // never empty
        rows.push_back(std::move(s));
    }
    // Returns the first matching row, so file order matters: a row restricted by letters has to
    // stand before an unrestricted one for the same pair, or it is never reached. One-phone kinds
    // match through the empty default of second.
    const Spelling* find(std::u16string_view first, std::u16string_view second = {},
                         std::u16string_view word = {}) const {
        // A clear bit proves there is no row; a set bit only means there may be one, since units
        // 64 apart share it ('!' is 33, 'a' is 97).
        if (first.empty() || (firstUnits >> (first[0] % 64) & 1) == 0) return nullptr;
        for (const Spelling& s : rows)
            if (s.first == first && s.second == second && spelledWith(word, s.letters)) return &s;
        return nullptr;
    }
};

struct Table {
    Rows symbol, longs, before, medial, glide, unstressed, final;
};

// Runs of spaces and spaces at either end give no empty phones, so a blank column yields an empty
// list, which the count check in parseTable rejects.
std::vector<std::u16string> splitPhones(std::u16string_view text) {
    std::vector<std::u16string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t space = text.find(u' ', start);
        const std::size_t end = space == std::u16string_view::npos ? text.size() : space;
        if (end > start) out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Reads lines of kind, phones, spelling and, for "long" only, required letters, separated by tabs.
// Empty lines and those starting with '#' are skipped but still counted, so the number in an error
// is the line's place in the file. Any other deviation throws.
Table parseTable(std::string_view text) {
    Table t;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab1 = line.find('\t');
        // A missing first tab is passed on as npos, so the one test on tab2 catches both cases.
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        auto bad = [&] {
            return std::logic_error("espeak_notation.tsv line " + std::to_string(lineNumber) +
                                    " is malformed");
        };
        if (tab2 == std::string_view::npos) throw bad();
        const std::size_t tab3 = line.find('\t', tab2 + 1);
        if (tab3 != std::string_view::npos && line.find('\t', tab3 + 1) != std::string_view::npos)
            throw bad();
        const std::string_view kind = line.substr(0, tab1);
        std::u16string phonesText;
        if (decodeUtf8(line.substr(tab1 + 1, tab2 - tab1 - 1), phonesText)) throw bad();
        const std::vector<std::u16string> phones = splitPhones(phonesText);
        Spelling s;
        // Without a third tab the count is npos, which takes the rest of the line.
        s.tied = std::string(line.substr(tab2 + 1, tab3 == std::string_view::npos ? tab3 : tab3 - tab2 - 1));
        if (s.tied.empty()) throw bad();
        if (tab3 != std::string_view::npos) {
            if (kind != "long" || decodeUtf8(line.substr(tab3 + 1), s.letters) || s.letters.empty())
                throw bad();
        }
        std::u16string written;
        if (decodeUtf8(s.tied, written)) throw bad();
        std::u16string untied;
        // Dropping the tie bar gives the second form: "t͡ʃ" becomes "tʃ".
        for (char16_t c : written)
            if (c != kTie) untied += c;
        s.untied = toUtf8(untied);
        const bool pair = kind == "long" || kind == "before" || kind == "medial" || kind == "glide";
        // This check also guarantees that first is not empty, which Rows::push_back relies on.
        if (phones.size() != (pair ? 2u : 1u)) throw bad();
        s.first = phones[0];
        if (pair) s.second = phones[1];
        Rows* into = kind == "symbol"       ? &t.symbol
                     : kind == "long"       ? &t.longs
                     : kind == "before"     ? &t.before
                     : kind == "medial"     ? &t.medial
                     : kind == "glide"      ? &t.glide
                     : kind == "unstressed" ? &t.unstressed
                     : kind == "final"      ? &t.final
                                            : nullptr;
        if (!into) throw bad();
        into->push_back(std::move(s));
    }
    return t;
}

const Table& table() {
    // Parsed on the first call and kept for the rest of the program. If parsing throws, the static
    // stays uninitialised and the next call tries again.
    static const Table t = [] {
        const std::string_view text = dataFile("output/data/espeak_notation.tsv");
        if (text.empty()) throw std::logic_error("espeak_notation.tsv is not among the embedded data files");
        return parseTable(text);
    }();
    return t;
}

// Looks for letters anywhere in word, folding only A-Z of the word: "zz" is found in "PIZZA" at
// index 2. The letters themselves are not folded, so the table must hold them in lower case.
bool spelledWith(std::u16string_view word, std::u16string_view letters) {
    if (letters.empty()) return true;
    // Adding on the left avoids an unsigned underflow when letters is longer than word.
    for (std::size_t i = 0; i + letters.size() <= word.size(); ++i) {
        std::size_t k = 0;
        for (; k < letters.size(); ++k) {
            char16_t c = word[i + k];
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
            if (c != letters[k]) break;
        }
        if (k == letters.size()) return true;
    }
    return false;
}

}  // namespace

bool isClauseMark(char16_t c) {
    return c == u',' || c == u'.' || c == u'?' || c == u'!' || c == u':' || c == u';';
}

EspeakWriter::EspeakWriter(const EspeakStyle& style)
    : style_(style), tone_(item_intern_name("tone")), name_(item_intern_name("name")) {
    table();  // a malformed table fails here, not in the middle of a text
}

bool EspeakWriter::word(Item* word, std::string& out) {
    const char16_t* syllableTag = SyllableTagName();
    const char16_t* phoneTag = PhoneTagName();
    phones_.clear();
    int syllable = 0;
    int stressed = -1;
    for (Item* s = item_daughter(word); s; s = item_next(s)) {
        if (!hasTag(s, syllableTag)) continue;
        const char16_t* tone = item_feat_wstring(s, tone_);
        // Only a tone of exactly "1" marks stress, and the first such syllable wins.
        if (stressed < 0 && tone != nullptr && tone[0] == u'1' && tone[1] == 0) stressed = syllable;
        for (Item* p = item_daughter(s); p; p = item_next(p)) {
            if (!hasTag(p, phoneTag)) continue;
            const char16_t* name = item_feat_wstring(p, name_);
            std::u16string_view n = name ? std::u16string_view(name) : std::u16string_view();
            if (!n.empty() && n.back() == kNoRelease) n.remove_suffix(1);
            if (n.empty()) continue;
            phones_.push_back({n, syllable, IsIPAVowel(n[0]) != 0});
        }
        // Counted even when the syllable gave no phones, so stressed and Phone::syllable use the
        // same numbering.
        ++syllable;
    }
    if (syllable == 0) return false;
    const char16_t* name = item_feat_wstring(word, name_);
    render(stressed, name ? std::u16string_view(name) : std::u16string_view(), out);
    return true;
}

void EspeakWriter::write(std::u16string_view spelling,
                         const std::vector<std::vector<std::u16string>>& syllables, int stressed,
                         std::string& out) {
    // All strings are copied before any view is taken, because growing owned_ may move short
    // strings' characters and leave earlier views dangling.
    owned_.clear();
    for (const auto& s : syllables)
        for (const std::u16string& p : s) owned_.push_back(p);
    phones_.clear();
    std::size_t k = 0;
    for (std::size_t s = 0; s < syllables.size(); ++s)
        for (std::size_t i = 0; i < syllables[s].size(); ++i, ++k) {
            std::u16string_view n = owned_[k];
            if (!n.empty() && n.back() == kNoRelease) n.remove_suffix(1);
            if (!n.empty()) phones_.push_back({n, static_cast<int>(s), IsIPAVowel(n[0]) != 0});
        }
    render(stressed, spelling, out);
}

void EspeakWriter::render(int stressed, std::u16string_view spelling, std::string& out) {
    const Table& t = table();
    auto spelled = [&](const Spelling& s) -> const std::string& { return style_.tie ? s.tied : s.untied; };
    // The stress mark goes before the stressed syllable's first vowel, or its first phone when it has none.
    // Without the mark the stress still decides the vowels (an unstressed u is ʊ).
    std::size_t stressAt = phones_.size();
    if (stressed >= 0 && style_.stress) {
        // With a stressed syllable s-t-a, stressAt is first set to s and then moved to a. If
        // nothing qualifies it stays at phones_.size(), which no index reaches.
        for (std::size_t i = 0; i < phones_.size(); ++i) {
            if (phones_[i].syllable != stressed) continue;
            if (stressAt == phones_.size()) stressAt = i;
            if (phones_[i].vowel) {
                stressAt = i;
                break;
            }
        }
    }
    // Starting from the first phone's syllable keeps a separator from being written at the front.
    int syllable = phones_.empty() ? 0 : phones_[0].syllable;
    bool firstPhone = true;
    for (std::size_t i = 0; i < phones_.size(); ++i) {
        const Phone& p = phones_[i];
        const Phone* next = i + 1 < phones_.size() ? &phones_[i + 1] : nullptr;
        if (p.syllable != syllable) {
            syllable = p.syllable;
            if (style_.syllables) {
                out += style_.syllableSeparator;
                firstPhone = true;
            }
        }
        if (!firstPhone) out += style_.phoneSeparator;
        firstPhone = false;
        // Written after the separator, so the mark stays attached to its phone.
        if (i == stressAt) out += "\u02C8";
        // A long consonant across a syllable boundary is one phone, unless the boundary is written.
        if (!style_.syllables && next && next->syllable != p.syllable && !p.vowel) {
            if (const Spelling* s = t.longs.find(p.name, next->name, spelling)) {
                out += spelled(*s);
                // Skips the second half, which the long spelling already covers.
                ++i;
                // The stress of the next syllable, had it been on the long consonant's second half.
                if (i == stressAt && i + 1 < phones_.size()) stressAt = i + 1;
                continue;
            }
        }
        const Spelling* s = nullptr;
        if (p.vowel) {
            // With stressed at -1 every vowel counts as unstressed.
            const bool unstressed = p.syllable != stressed;
            // The "final" rows apply to an unstressed vowel that ends the word after a consonant;
            // without a match the "unstressed" rows are tried next.
            if (unstressed && !next && i > 0 && !phones_[i - 1].vowel) s = t.final.find(p.name);
            if (!s && unstressed) s = t.unstressed.find(p.name);
        } else {
            // For non-vowels the order sets the priority: first the vowel before it in the same
            // syllable, then the phone after it, even across a syllable boundary, and last the
            // "medial" rows, which exclude the word's first phone.
            if (i > 0 && phones_[i - 1].vowel && phones_[i - 1].syllable == p.syllable)
                s = t.glide.find(phones_[i - 1].name, p.name);
            if (!s && next) s = t.before.find(p.name, next->name);
            if (!s && next && i > 0) s = t.medial.find(p.name, next->name);
        }
        // The context-free fallback; a phone with no row here either is written under its own
        // name.
        if (!s) s = t.symbol.find(p.name);
        if (s)
            out += spelled(*s);
        else
            appendUtf8(out, p.name);
    }
}

}  // namespace engine
