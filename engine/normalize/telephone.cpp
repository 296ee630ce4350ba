// Telephone numbers, digit by digit: those that start as phone_prefixes.tsv says (a district's 0, a mobile's
// 3xx, toll-free 800 and 803) and any after "+39" ("più trentanove ..."); groups apart by spaces, "-", "/" or
// ".". Emergency numbers ("112") are left to the number rules: cardinals.
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

constexpr std::size_t kMaxGroups = 5;
constexpr std::size_t kMinDigits = 6;
constexpr std::size_t kMaxDigits = 13;

// The group that follows the one ending at t[k - 1]: over a single space, or a joined separator.
std::size_t nextGroup(const RawTokens& t, std::size_t k) {
    if (spaceAt(t, k) && t[k].text.size() == 1 && digitsAt(t, k + 1)) return k + 1;
    if ((punctAt(t, k, u'-') || punctAt(t, k, u'/') || punctAt(t, k, u'.')) && joined(t, k) &&
        digitsAt(t, k + 1) && joined(t, k + 1))
        return k + 1;
    return std::string::npos;
}

bool inRange(const std::string& range, std::size_t n) {
    const std::size_t dash = range.find('-');
    if (dash == std::string::npos) return false;
    return n >= std::stoul(range.substr(0, dash)) && n <= std::stoul(range.substr(dash + 1));
}

// A first group (or the whole number, `alone`) that starts as phone_prefixes.tsv says, with its length.
bool phonePrefix(const Tables& data, std::u16string_view first, bool alone) {
    for (const Row& row : data.phonePrefixes.rows()) {
        const std::string& prefix = row[0];
        if (first.size() < prefix.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < prefix.size() && same; ++k)
            same = first[k] == static_cast<char16_t>(prefix[k]);
        if (same && inRange(Table::field(row, alone ? 2 : 1), first.size())) return true;
    }
    return false;
}

}  // namespace

std::optional<Span> readTelephone(const Context& c) {
    const RawTokens& t = c.t;
    std::size_t k = c.i;
    if (!startAt(t, k)) return std::nullopt;
    std::string country;
    if (punctAt(t, k, u'+')) {
        if (!digitsAt(t, k + 1, 2, 3) || !joined(t, k + 1)) return std::nullopt;
        country = ascii(t[k + 1].text);
        k += 2;
        if (!spaceAt(t, k) || !digitsAt(t, k + 1)) return std::nullopt;
        ++k;
    } else if (!digitsAt(t, k, 2, kMaxDigits)) {
        return std::nullopt;
    }
    std::vector<std::size_t> groups{k};
    std::size_t digits = t[k].text.size();
    std::size_t next;
    while (groups.size() < kMaxGroups && digits <= kMaxDigits &&
           (next = nextGroup(t, groups.back() + 1)) != std::string::npos) {
        groups.push_back(next);
        digits += t[next].text.size();
    }
    const std::size_t end = groups.back() + 1;
    if (digits < kMinDigits || digits > kMaxDigits || !boundaryAt(t, end)) return std::nullopt;
    if (country.empty() && !phonePrefix(c.data, t[k].text, groups.size() == 1)) return std::nullopt;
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
