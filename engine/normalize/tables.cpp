/*
 * Turns the embedded TSV texts into rows indexed by their first field, then derives from them the
 * small sets and arrays that let a reader dismiss a word or mark without a table look-up. The
 * first call of tables() runs build(), which loads the tables and only then fills the derived
 * members, since those read the finished rows. Indexes and asciiSymbols hold pointers into the row
 * vectors, so a table's rows must not change once parsed.
 */
#include "tables.h"

#include <stdexcept>

#include "data_files.h"
#include "token_scan.h"
#include "utf8.h"

namespace engine::normalize {

Table::Table(std::string_view text) {
    // Each kept line gives at least one field, so row[0] exists for every row; a trailing tab adds
    // an empty last field.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // "# " starts a comment; "#" and a tab is the symbol's own row.
        if (line.empty() || line == "#" || line.substr(0, 2) == "# ") continue;
        Row row;
        std::size_t from = 0;
        while (true) {
            std::size_t tab = line.find('\t', from);
            row.emplace_back(line.substr(from, tab == std::string_view::npos ? line.npos : tab - from));
            if (tab == std::string_view::npos) break;
            from = tab + 1;
        }
        rows_.push_back(std::move(row));
    }
    // Indexed only after the last push_back, because a growing rows_ would move its rows and leave
    // these pointers dangling. Moving a Table keeps them valid, as the vector's buffer moves
    // along; a copy's index would still point into the source.
    for (const Row& row : rows_) index_[row[0]].push_back(&row);
}

const std::vector<const Row*>* Table::find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &it->second;
}

const Row* Table::first(std::string_view key) const {
    const auto* rows = find(key);
    // A key enters the index together with its first row, so a list that is found is never empty.
    return rows ? rows->front() : nullptr;
}

const std::string& Table::field(const Row& row, std::size_t k) {
    static const std::string empty;
    return k < row.size() ? row[k] : empty;
}

const Row* Tables::symbol(char16_t u) const {
    if (u < 128) return asciiSymbols[u];
    return symbols.first(toUtf8(std::u16string_view(&u, 1)));
}

const std::string& Tables::word(std::string_view role) const {
    const Row* row = words.first(role);
    // The temporary Row is empty, so field() returns its static empty string and no reference to
    // the temporary escapes.
    return row ? Table::field(*row, 1) : Table::field(Row{}, 0);
}

namespace {

Table load(std::string_view name) {
    const std::string path = "normalize/data/" + std::string(name) + ".tsv";
    for (const DataFile& f : dataFiles())
        if (f.path == path) return Table(f.text);
    throw std::logic_error("normalizer table " + std::string(name) + " is not embedded");
}

// Tokens of a written abbreviation as the module cuts it: each full stop apart, letters in between.
std::size_t tokenCount(const std::string& written) {
    // "a.C." counts 4: a word, a stop, a word, a stop.
    std::size_t count = 0;
    bool inWord = false;
    for (char c : written) {
        if (c == '.') {
            ++count;
            inWord = false;
        } else if (!inWord) {
            ++count;
            inWord = true;
        }
    }
    return count;
}

UnitSet firstUnits(const Table& table) {
    UnitSet units;
    for (const Row& row : table.rows()) {
        // Keys are compared by first UTF-16 unit, so a character above U+FFFF is entered by its
        // high surrogate.
        std::u16string key;
        if (decodeUtf8(row[0], key) || key.empty()) continue;
        units.add(key[0]);
    }
    return units;
}

Tables build() {
    Tables t;
    t.words = load("words");
    t.currencies = load("currencies");
    t.units = load("units");
    t.symbols = load("symbols");
    t.electronic = load("electronic");
    t.domains = load("domains");
    t.letters = load("letters");
    t.acronyms = load("acronyms");
    t.abbreviations = load("abbreviations");
    t.romanContexts = load("roman_contexts");
    t.romanExcluded = load("roman_excluded");
    t.gender = load("gender");
    t.agreementSkip = load("agreement_skip");
    t.scales = load("scales");
    t.triggers = load("triggers");
    t.onsets = load("onsets");
    t.phonePrefixes = load("phone_prefixes");
    t.calendar = load("calendar");
    t.partitives = load("partitives");
    t.suffixLetters = load("suffix_letters");
    t.versions = load("versions");
    t.ordinalNouns = load("ordinal_nouns");
    t.romanNames = load("roman_names");
    t.labels = load("labels");
    t.spelled = load("spelled");
    t.marks = load("marks");
    for (const Row& row : t.abbreviations.rows()) {
        t.longestAbbreviation = std::max(t.longestAbbreviation, tokenCount(row[0]));
        const std::size_t dot = row[0].find('.');
        // Measured in UTF-8 bytes, never fewer than the UTF-16 units mayHeadAbbreviation()
        // compares with it, so the limit cannot shut out a listed head.
        t.longestAbbreviationWord =
            std::max(t.longestAbbreviationWord, dot == row[0].npos ? row[0].size() : dot);
        std::u16string head;
        if (decodeUtf8(row[0].substr(0, dot), head)) continue;
        t.abbreviationHeads.insert(head);
        if (head.empty()) continue;
        // "vol" is stored as "Vol" too, and the reverse; a first letter outside ASCII stays as it
        // is, and the second insert then changes nothing.
        char16_t& first = head[0];
        if (first >= u'A' && first <= u'Z')
            first = static_cast<char16_t>(first - u'A' + u'a');
        else if (first >= u'a' && first <= u'z')
            first = static_cast<char16_t>(first - u'a' + u'A');
        t.abbreviationHeads.insert(head);
    }
    t.currencyStarts = firstUnits(t.currencies);
    for (const Row& row : t.currencies.rows()) {
        std::u16string key;
        if (!decodeUtf8(row[0], key) && isAsciiUpperWord(key)) t.capitalCurrencies.insert(key);
    }
    t.symbolStarts = firstUnits(t.symbols);
    // The null check lets the first row of a repeated key win, as Table::first() does.
    for (const Row& row : t.symbols.rows())
        if (row[0].size() == 1 && static_cast<unsigned char>(row[0][0]) < 128 &&
            !t.asciiSymbols[static_cast<unsigned char>(row[0][0])])
            t.asciiSymbols[static_cast<unsigned char>(row[0][0])] = &row;
    // A row such as ">=" marks ">", which then stays out of bracketedSymbols even if its own row
    // says "alone", because it can begin the longer symbol.
    bool startsLonger[128] = {};
    for (const Row& row : t.symbols.rows())
        if (row[0].size() > 1 && static_cast<unsigned char>(row[0][0]) < 128)
            startsLonger[static_cast<unsigned char>(row[0][0])] = true;
    // "<" may open an address and "~" go before a number, whatever their rows say.
    for (char16_t u = 0; u < 128; ++u)
        if (t.asciiSymbols[u] && !startsLonger[u] && u != u'<' && u != u'~' &&
            Table::field(*t.asciiSymbols[u], 2) == "alone")
            t.bracketedSymbols.add(u);
    for (const Row& row : t.electronic.rows()) {
        std::u16string key;
        if (decodeUtf8(row[0], key)) continue;
        // As a look-up sees them: the first row of a key.
        if (t.electronic.first(row[0]) != &row) continue;
        if (Table::field(row, 2) == "start") t.webStarts.push_back(key);
        if (key.size() == 1) t.electronicMarks += key;
    }
    return t;
}

}  // namespace

bool Tables::startsAddress(std::u16string_view w) const {
    // Only w is folded, and only in ASCII, so a key matches only if written in small letters.
    for (const std::u16string& start : webStarts) {
        if (start.size() != w.size()) continue;
        std::size_t k = 0;
        while (k < w.size() && (w[k] >= u'A' && w[k] <= u'Z' ? w[k] - u'A' + u'a' : w[k]) == start[k]) ++k;
        if (k == w.size()) return true;
    }
    return false;
}

const Tables& tables() {
    // Built once, even with concurrent first calls; if load() throws, the next call tries again.
    static const Tables parsed = build();
    return parsed;
}

}  // namespace engine::normalize
