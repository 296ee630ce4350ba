#include "typography.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

constexpr TypographicMapping kMappings[] = {
    {u'\u2019', u"'", "right single quotation mark"},
    {u'\u2018', u"'", "left single quotation mark"},
    {u'\u201A', u"'", "single low-9 quotation mark"},
    {u'\u2032', u"'", "prime"},
    {u'\u00AB', u"\"", "left guillemet"},
    {u'\u00BB', u"\"", "right guillemet"},
    {u'\u201C', u"\"", "left double quotation mark"},
    {u'\u201D', u"\"", "right double quotation mark"},
    {u'\u201E', u"\"", "double low-9 quotation mark"},
    {u'\u2033', u"\"", "double prime"},
    {u'\u2013', u"-", "en dash"},
    {u'\u2014', u"-", "em dash"},
    {u'\u2012', u"-", "figure dash"},
    {u'\u2212', u"-", "minus sign"},
    {u'\u00A0', u" ", "no-break space"},
    {u'\u202F', u" ", "narrow no-break space"},
    {u'\u2009', u" ", "thin space"},
    {u'\u2026', u"...", "horizontal ellipsis"},
    {u'\u2044', u"/", "fraction slash"},
    // A vulgar fraction becomes one the normalizer reads, apart from a digit before it: "2½" is "2 1/2".
    {u'\u00BD', u" 1/2", "vulgar fraction one half"},
    {u'\u00BC', u" 1/4", "vulgar fraction one quarter"},
    {u'\u00BE', u" 3/4", "vulgar fraction three quarters"},
    {u'\u2153', u" 1/3", "vulgar fraction one third"},
    {u'\u2154', u" 2/3", "vulgar fraction two thirds"},
    {u'\u2155', u" 1/5", "vulgar fraction one fifth"},
    {u'\u2156', u" 2/5", "vulgar fraction two fifths"},
    {u'\u2157', u" 3/5", "vulgar fraction three fifths"},
    {u'\u2158', u" 4/5", "vulgar fraction four fifths"},
    {u'\u2159', u" 1/6", "vulgar fraction one sixth"},
    {u'\u215A', u" 5/6", "vulgar fraction five sixths"},
    {u'\u2150', u" 1/7", "vulgar fraction one seventh"},
    {u'\u215B', u" 1/8", "vulgar fraction one eighth"},
    {u'\u215C', u" 3/8", "vulgar fraction three eighths"},
    {u'\u215D', u" 5/8", "vulgar fraction five eighths"},
    {u'\u215E', u" 7/8", "vulgar fraction seven eighths"},
    {u'\u2151', u" 1/9", "vulgar fraction one ninth"},
    {u'\u2152', u" 1/10", "vulgar fraction one tenth"},
};

constexpr bool inMappedRanges(char16_t u) {
    return (u >= 0xA0 && u <= 0xBE) || (u >= 0x2009 && u <= 0x2212);
}

constexpr bool mappingsInRanges() {
    for (const auto& m : kMappings)
        if (!inMappedRanges(m.from)) return false;
    return true;
}
static_assert(mappingsInRanges());

}  // namespace

const TypographicMapping* typographicMappings(std::size_t& count) {
    count = std::size(kMappings);
    return kMappings;
}

std::u16string mapTypography(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        // Everything mapped lies at U+00A0 or above: a run below it is copied whole, found a block at a
        // time by its largest unit as mayChangeUnderNfc does (3.8 M instructions one unit at a time, 0.6 M
        // so, in nlp-it --format ipa on the first 200 KB of fortunes-it; callgrind).
        const std::size_t run = k;
        constexpr std::size_t kBlock = 32;
        while (k + kBlock <= text.size()) {
            char16_t largest = 0;
            for (std::size_t b = 0; b < kBlock; ++b) largest = std::max(largest, text[k + b]);
            if (largest >= 0xA0) break;
            k += kBlock;
        }
        while (k < text.size() && text[k] < 0xA0) ++k;
        out.append(text.substr(run, k - run));
        if (k == text.size()) break;
        const char16_t u = text[k];
        // The mapped characters lie in two small ranges.
        const TypographicMapping* hit = nullptr;
        if (inMappedRanges(u)) {
            for (const auto& m : kMappings) {
                if (m.from == u) {
                    hit = &m;
                    break;
                }
            }
        }
        if (!hit) {
            out.push_back(u);
            continue;
        }
        // A mapping that starts with a space stands apart from a digit before it ("2½" is "2 1/2"), and only
        // from that: "(½)" stays "(1/2)", its bracket still opening text.
        std::u16string_view to = hit->to;
        if (to.front() == u' ' && to.size() > 1 && (out.empty() || out.back() < u'0' || out.back() > u'9'))
            to.remove_prefix(1);
        out.append(to);
    }
    return out;
}

}  // namespace engine
