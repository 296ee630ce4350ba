// The letter-to-sound tables learned from the Italian Festival lexicon (learned_rules.txt, made by
// learn_rules.py): stress and the quality of a stressed e or o from the word's ending, s or z for an s
// between vowels and ts or dz for a z from the letters around it. The longest listed context wins.
//
// Derived from a GPL lexicon, the tables are not compiled into any library: they are a data file installed
// under share/nlp_it/ with their licence beside it, and read at run time.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pronounce::detail {

// Short keys to small values, in one block of key bytes and one array of slots (open addressing). Read from
// the 27,600 lines of learned_rules.txt, node-based maps made nlp-it "ciao" run 40 M instructions opening
// them and 6 M freeing them, of its 54 M; with this 27 M and next to none, and the whole pipeline over the
// first 200 KB of fortunes-it 19 M fewer of its 516 M (callgrind).
template <class Value>
class TextTable {
  public:
    // Room for `keys` keys without growing; growing rehashes every key, and a table sized from the file's
    // count of lines never does.
    void reserve(std::size_t keys) {
        std::size_t slots = 64;
        while (slots < keys * 2) slots *= 2;
        if (slots <= slots_.size()) return;
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(slots, Slot{});
        for (const Slot& s : old)
            if (s.used) slotFor(std::string_view(bytes_).substr(s.at, s.length)) = s;
    }
    // A key given again takes the later value.
    void set(std::string_view key, Value value) {
        if ((size_ + 1) * 2 > slots_.size()) reserve(slots_.empty() ? 32 : slots_.size());
        Slot& slot = slotFor(key);
        if (!slot.used) {
            slot = {static_cast<uint32_t>(bytes_.size()), static_cast<uint32_t>(key.size()), true, value};
            bytes_.append(key);
            ++size_;
        } else {
            slot.value = value;
        }
    }
    const Value* find(std::string_view key) const {
        if (slots_.empty()) return nullptr;
        const Slot& slot = const_cast<TextTable*>(this)->slotFor(key);
        return slot.used ? &slot.value : nullptr;
    }
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    std::size_t size() const { return size_; }
    friend bool operator==(const TextTable& a, const TextTable& b) {
        if (a.size_ != b.size_) return false;
        for (const Slot& s : a.slots_) {
            if (!s.used) continue;
            const Value* v = b.find(std::string_view(a.bytes_).substr(s.at, s.length));
            if (v == nullptr || !(*v == s.value)) return false;
        }
        return true;
    }

  private:
    struct Slot {
        uint32_t at = 0, length = 0;
        bool used = false;
        Value value{};
    };
    static std::size_t hash(std::string_view key) {
        uint64_t h = 0xCBF29CE484222325u;
        for (unsigned char c : key) h = (h ^ c) * 0x100000001B3u;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
    Slot& slotFor(std::string_view key) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash(key) & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (!slot.used || std::string_view(bytes_).substr(slot.at, slot.length) == key) return slot;
        }
    }
    std::string bytes_;
    std::vector<Slot> slots_;  // a power of two, at most half full
    std::size_t size_ = 0;
};

struct LearnedRules {
    struct Stress {
        uint8_t fromEnd;  // letters from the end of the word to the stressed vowel
        char quality;     // e E o O for a closed or open e or o, '-' for another vowel
        friend bool operator==(const Stress&, const Stress&) = default;
    };
    TextTable<Stress> stress;  // by the word's last letters
    TextTable<char> s;         // "left_right" -> 's' or 'z'
    TextTable<char> z;         // "left_right" -> 't' (ts) or 'd' (dz)
    std::size_t longestSuffix = 0;
    std::vector<uint32_t> rejectedLines;
};

// What a check of the text found without building a table: the well-formed lines of each kind and the
// numbers of the malformed ones.
struct LearnedLineCounts {
    std::size_t stress = 0, unknown = 0, s = 0, z = 0;
    std::vector<uint32_t> rejectedLines;
};
LearnedLineCounts checkLearnedRules(std::string_view text);

// A fingerprint of the bytes (64 bits, not cryptographic): any one 8-byte word or byte changed changes it.
uint64_t learnedRulesFingerprint(std::string_view text);

// What a check of one text found, kept beside it as a stamp (learned_rules.checked beside
// learned_rules.txt, a few lines of plain text): a text of the stamp's size and fingerprint is not checked
// line by line again when read, and the counts size its tables. The build writes the stamp of the copy it
// checks and installs. Numbers taken from the table derive from it, so they travel with it as data rather
// than being compiled into a library.
struct LearnedStamp {
    std::size_t size = 0;
    uint64_t fingerprint = 0;
    LearnedLineCounts counts;  // rejectedLines unused
};
LearnedStamp stampOf(std::string_view text, const LearnedLineCounts& counts);
std::string formatLearnedStamp(const LearnedStamp& stamp, std::string_view tableName);
// False for any text but one formatLearnedStamp writes (its comment lines aside).
bool parseLearnedStamp(std::string_view stampText, LearnedStamp& out);
// The stamp is the text's: its size and fingerprint, and counts no text of that size could exceed (they
// size allocations).
bool stampMatches(const LearnedStamp& stamp, std::string_view text);

// `unknownWords`: the stress from the table for words no lexicon holds ("unknown" lines) in place of the
// one for any word ("stress" lines).
LearnedRules parseLearnedRules(std::string_view text, bool unknownWords = false);
// Both at once: `any` from the "stress" lines, `unknown` from the "unknown" lines, each with the s and z
// tables and every rejected line. `counts` (from checkLearnedRules) sizes the tables up front.
void parseLearnedTables(std::string_view text, LearnedRules& any, LearnedRules& unknown,
                        const LearnedLineCounts* counts = nullptr);
// One of them from a text checked already (no line is rejected): the other's stress lines are passed over
// unread. A text with words for the rules mostly needs one: for "Il 3 marzo, ore 10." nlp-it built both in
// 8.4 M instructions of its 17.0 M, and now the one it uses in 4.4 M of 12.5 M (callgrind). A text that
// needs both pays 10.6 M for them (the first 200 KB of fortunes-it: 2.2 M more of its 333 M).
void parseLearnedTable(std::string_view text, bool unknownWords, LearnedRules& out,
                       const LearnedLineCounts& counts);

// `word` lower-case a-z. False when no entry applies (or the stressed letter would be no vowel).
bool learnedStress(const LearnedRules& rules, std::string_view word, std::size_t& letter, char& quality);
// For the letter at `k`: 's' or 'z', 't' or 'd', or 0 when the tables say nothing.
char learnedS(const LearnedRules& rules, std::string_view word, std::size_t k);
char learnedZ(const LearnedRules& rules, std::string_view word, std::size_t k);

}  // namespace pronounce::detail

namespace pronounce {

// One learned_rules.txt as read: its text (for the data hash), checked whole when read, and the tables for
// any word and for words no lexicon holds, each built from the text when a word first needs it. Building them
// at open was most of the start-up of nlp-it "ciao", which the lexicon answers without them. Safe to use
// from any number of threads.
class LearnedTables {
  public:
    LearnedTables() = default;  // no file: tables that say nothing
    // `counts` as checkLearnedRules found them, without a malformed line, or as the text's stamp gives them
    // (`stamped`).
    struct Bytes {
        std::unique_ptr<char[]> data;
        std::size_t size = 0;
    };
    LearnedTables(std::string path, Bytes text, detail::LearnedLineCounts counts, bool stamped = false);
    LearnedTables(const LearnedTables&) = delete;
    LearnedTables& operator=(const LearnedTables&) = delete;

    // Throw std::bad_alloc when the tables cannot be built for want of memory (tried again next time).
    const detail::LearnedRules& any() const { return built(false); }
    const detail::LearnedRules& unknown() const { return built(true); }
    const std::string& path() const { return path_; }
    std::string_view text() const { return {text_.data.get(), text_.size}; }
    // The file matched the stamp beside it and was not checked line by line. Its tables are built alike:
    // a malformed line, which only a stamp made on purpose lets through, is passed over.
    bool stamped() const { return stamped_; }

  private:
    // Each built on its own, when first asked for.
    struct Table {
        std::atomic<bool> ready{false};
        detail::LearnedRules rules;
    };
    const detail::LearnedRules& built(bool unknownWords) const;

    std::string path_;
    Bytes text_;
    detail::LearnedLineCounts counts_;
    bool stamped_ = false;
    mutable std::mutex mutex_;
    mutable Table any_, unknown_;
};

// The file read, or why there is none. `error` is set for a file that was asked for by path and cannot be
// read, and for any file with a malformed line; a file missing at the default place only leaves a note.
struct LearnedRulesFile {
    std::shared_ptr<const LearnedTables> tables;  // null: the rules without learned tables
    std::string note;
    std::string error;
};

// Where the tables are looked for when no path is given: share/nlp_it/learned_rules.txt beside the lib/
// directory of the binary holding this code (the front-end library, installed or in a wheel); in the build
// tree, the build's copy.
std::string defaultLearnedRulesPath();
// The stamp's place for the tables at `rulesPath`: beside them, named after them (learned_rules.checked).
std::string learnedStampPath(const std::string& rulesPath);
// `path` empty: the default place. Files are read once and shared while anyone holds them.
LearnedRulesFile openLearnedRules(const std::string& path);
// The tables at the default place (null when none), for tests and tools.
const LearnedTables* defaultLearnedTables();

}  // namespace pronounce
