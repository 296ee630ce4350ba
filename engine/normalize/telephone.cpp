// Telephone numbers, digit by digit: those that start as phone_prefixes.tsv says (a district's 0, a mobile's
// 3xx, toll-free 800 and 803) and any after "+39" ("più trentanove ..."); groups apart by spaces, and where
// the table allows it by "-", "/" or ".". Emergency numbers ("112") are left to the number rules: cardinals.
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

constexpr std::size_t kMaxGroups = 5;
constexpr std::size_t kMinDigits = 6;
constexpr std::size_t kMaxDigits = 13;

// The group that follows the one ending at t[k - 1]: over a single space, or a joined mark when `marks`.
std::size_t nextGroup(const RawTokens& t, std::size_t k, bool marks) {
    if (blankAt(t, k) && digitsAt(t, k + 1)) return k + 1;
    if (marks && (punctAt(t, k, u'-') || punctAt(t, k, u'/') || punctAt(t, k, u'.')) && joined(t, k) &&
        digitsAt(t, k + 1) && joined(t, k + 1))
        return k + 1;
    return std::string::npos;
}

bool inRange(const std::string& range, std::size_t n) {
    const std::size_t dash = range.find('-');
    if (dash == std::string::npos) return false;
    return n >= std::stoul(range.substr(0, dash)) && n <= std::stoul(range.substr(dash + 1));
}

// The row of phone_prefixes.tsv the digits start with, or null.
const Row* prefixOf(const Tables& data, std::u16string_view first) {
    for (const Row& row : data.phonePrefixes.rows()) {
        const std::string& prefix = row[0];
        if (first.size() < prefix.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < prefix.size() && same; ++k)
            same = first[k] == static_cast<char16_t>(prefix[k]);
        if (same) return &row;
    }
    return nullptr;
}

}  // namespace

std::optional<Span> readTelephone(const Context& c) {
    const RawTokens& t = c.t;
    std::size_t k = c.i;
    if (!startAt(t, k)) return std::nullopt;
    std::string country;
    const Row* prefix = nullptr;
    if (punctAt(t, k, u'+')) {
        if (!digitsAt(t, k + 1, 2, 3) || !joined(t, k + 1)) return std::nullopt;
        country = ascii(t[k + 1].text);
        k += 2;
        if (!blankAt(t, k) || !digitsAt(t, k + 1)) return std::nullopt;
        ++k;
    } else if (!digitsAt(t, k, 2, kMaxDigits) || !(prefix = prefixOf(c.data, t[k].text))) {
        return std::nullopt;
    }
    const bool marks = !prefix || Table::field(*prefix, 3) == "marks";
    std::vector<std::size_t> groups{k};
    std::size_t digits = t[k].text.size();
    std::size_t next;
    while (groups.size() < kMaxGroups && digits <= kMaxDigits &&
           (next = nextGroup(t, groups.back() + 1, marks)) != std::string::npos) {
        groups.push_back(next);
        digits += t[next].text.size();
    }
    const std::size_t end = groups.back() + 1;
    if (digits < kMinDigits || digits > kMaxDigits || !boundaryAt(t, end)) return std::nullopt;
    // The first group, or the whole number written as one run, has the length its prefix allows.
    if (prefix && !inRange(Table::field(*prefix, groups.size() == 1 ? 2 : 1), t[k].text.size()))
        return std::nullopt;
    Span span;
    span.count = end - c.i;
    if (!country.empty()) {
        std::string words;
        if (!c.speak.run("xn", country, words)) return std::nullopt;
        span.words = c.data.word("phone.plus") + " " + words;
    }
    for (std::size_t g : groups) {
        std::string words;
        if (!c.speak.run("xnd", ascii(t[g].text), words)) return std::nullopt;
        if (!span.words.empty()) span.words += ' ';
        span.words += words;
    }
    return span;
}

}  // namespace engine::normalize
