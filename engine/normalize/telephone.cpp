// Telephone numbers, digit by digit: a leading 0 ("06 5551234"), "+39" ("più trentanove ..."), mobiles
// (3xx and seven digits), toll-free 800 and 803; groups apart by spaces, "-", "/" or ".". Emergency numbers
// ("112") are left to the number rules: cardinals.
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

// How a phone number starts: a 0 (a district), a mobile's 3xx, a toll-free 800 or 803. One run of digits
// must have a phone number's length too, so that amounts stay amounts.
bool phonePrefix(std::u16string_view first, bool alone) {
    if (first[0] == u'0') return first.size() >= (alone ? 9 : 2);
    if (first[0] == u'3') return alone ? first.size() == 10 : first.size() == 3;
    const bool tollFree = first.substr(0, 3) == u"800" || first.substr(0, 3) == u"803";
    return tollFree && (alone ? first.size() >= 9 && first.size() <= 10 : first.size() == 3);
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
    if (country.empty() && !phonePrefix(t[k].text, groups.size() == 1)) return std::nullopt;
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
