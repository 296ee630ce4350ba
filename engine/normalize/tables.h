// The normalizer's data: TSV tables from engine/normalize/data, embedded at build time, parsed once.
#ifndef NLP_IT_ENGINE_NORMALIZE_TABLES_H
#define NLP_IT_ENGINE_NORMALIZE_TABLES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine::normalize {

using Row = std::vector<std::string>;

// Rows of tab-separated fields; blank lines and comments ("# ...") are skipped.
class Table {
  public:
    Table() = default;
    explicit Table(std::string_view text);
    // The rows whose first field is `key`, in file order; null when none.
    const std::vector<const Row*>* find(std::string_view key) const;
    const Row* first(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    const std::vector<Row>& rows() const { return rows_; }
    // The field, or "" when the row is shorter.
    static const std::string& field(const Row& row, std::size_t k);

  private:
    // Looked up with string views, without a copy of the key.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<Row> rows_;
    std::unordered_map<std::string, std::vector<const Row*>, Hash, std::equal_to<>> index_;
};

// Hashes UTF-16 keys and views of them alike, for look-ups without a copy.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
};

// A small set of UTF-16 units, told apart without a search below U+0080.
class UnitSet {
  public:
    void add(char16_t u) {
        if (u < 128)
            ascii_[u >> 6] |= std::uint64_t{1} << (u & 63);
        else if (other_.find(u) == std::u16string::npos)
            other_ += u;
    }
    bool has(char16_t u) const {
        return u < 128 ? ((ascii_[u >> 6] >> (u & 63)) & 1) != 0 : other_.find(u) != std::u16string::npos;
    }

  private:
    std::uint64_t ascii_[2] = {0, 0};
    std::u16string other_;
};

struct Tables {
    Table words, currencies, units, symbols, electronic, domains, letters, acronyms, abbreviations,
        romanContexts, romanExcluded, gender, agreementSkip, scales, triggers, onsets, phonePrefixes,
        calendar, partitives, suffixLetters, versions, ordinalNouns, romanNames, labels, spelled, marks;
    std::size_t longestAbbreviation = 0;      // in tokens (words and full stops)
    std::size_t longestAbbreviationWord = 0;  // the letters before the first full stop (ASCII)
    // The letters before the first full stop of each abbreviation, also with the first one's case turned
    // as a look-up tries it: a word that is none of them starts none, told without a copy (0.9 M of 378 M
    // instructions of the pipeline on the first 200 KB of fortunes-it, callgrind).
    std::unordered_set<std::u16string, TextHash, std::equal_to<>> abbreviationHeads;
    // Whether `head`, the letters before a full stop (after any elision), may start an abbreviation. Most
    // words before a full stop end a sentence and are longer than any abbreviation's first part: they are
    // passed over before any look-up (about a tenth of the stage's work on fortunes-it, callgrind).
    bool mayHeadAbbreviation(std::u16string_view head) const {
        return head.size() <= longestAbbreviationWord &&
               (head.empty() || abbreviationHeads.find(head) != abbreviationHeads.end());
    }
    // The first units of the keys of currencies.tsv and symbols.tsv: a mark that is none of them starts no
    // amount or symbol. Sets, not strings to search: 0.6 M of 346 M instructions of the pipeline on the first
    // 200 KB of fortunes-it (callgrind).
    UnitSet currencyStarts, symbolStarts;
    // The keys of currencies.tsv written in capitals ("EUR"): a capital word that is none of them starts no
    // amount, told without a copy (the pipeline over the whole of fortunes-it 1997.2 M to 1995.5 M
    // instructions, the first 200 KB 303.5 M to 303.2 M, callgrind).
    std::unordered_set<std::u16string, TextHash, std::equal_to<>> capitalCurrencies;
    // The first row of symbols.tsv for each symbol of one ASCII character, found without a copy of it
    // (0.6 M of 322 M instructions of the pipeline on the first 200 KB of fortunes-it, callgrind); null:
    // none.
    const Row* asciiSymbols[128] = {};
    // The ASCII symbols said only as a name in brackets ("(-)"): the first row says "alone" and no longer
    // symbol starts with them. Elsewhere they start no span and are not offered to the symbol class: the
    // dashes of dialogue (the pipeline over the whole of fortunes-it 2024 M to 2017 M instructions, the
    // first 200 KB 307.2 M to 306.0 M, callgrind).
    UnitSet bracketedSymbols;
    const Row* symbol(char16_t u) const;
    // From electronic.tsv, for a look at a word without a copy or a look-up: the words that start an
    // address ("www", "http"), and the one-character marks it names (1.2 M of 449 M instructions of the
    // pipeline on the first 200 KB of fortunes-it, callgrind).
    std::vector<std::u16string> webStarts;
    // A word that starts an address, in any case: "www", "HTTP".
    bool startsAddress(std::u16string_view w) const;
    std::u16string electronicMarks;
    // A fixed word by role (words.tsv); "" when missing.
    const std::string& word(std::string_view role) const;
};

const Tables& tables();

}  // namespace engine::normalize

#endif  // NLP_IT_ENGINE_NORMALIZE_TABLES_H
