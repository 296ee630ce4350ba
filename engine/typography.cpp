/*
 * Replaces typographic quotes, dashes, spaces and the ellipsis with ASCII, one UTF-16 unit at a
 * time. One table serves both the conversion and the list handed to callers; a range test spares
 * characters outside it the table search, and a compile-time check ties the two together.
 */
#include "typography.h"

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
};

// May admit characters the table lacks, such as U+00B0, which are searched for and then kept, but
// must not exclude one it has.
constexpr bool inMappedRanges(char16_t u) {
    return (u >= 0xA0 && u <= 0xBB) || (u >= 0x2009 && u <= 0x2212);
}

constexpr bool mappingsInRanges() {
    for (const auto& m : kMappings)
        if (!inMappedRanges(m.from)) return false;
    return true;
}
// A new entry outside the ranges, say U+3000, stops the build here; mapTypography would otherwise
// copy it unchanged.
static_assert(mappingsInRanges());

}  // namespace

const TypographicMapping* typographicMappings(std::size_t& count) {
    count = std::size(kMappings);
    return kMappings;
}

// The result can outgrow the text, as U+2026 becomes three units, so offsets into one need not fit
// the other.
std::u16string mapTypography(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t u : text) {
        // Everything mapped lies at U+00A0 or above; plain ASCII goes straight through.
        if (u < 0xA0) {
            out.push_back(u);
            continue;
        }
        // The mapped characters lie in three small ranges.
        const TypographicMapping* hit = nullptr;
        if (inMappedRanges(u)) {
            for (const auto& m : kMappings) {
                if (m.from == u) {
                    hit = &m;
                    break;
                }
            }
        }
        // Surrogates lie above both ranges, so pairs come through intact.
        if (hit)
            out.append(hit->to);
        else
            out.push_back(u);
    }
    return out;
}

}  // namespace engine
