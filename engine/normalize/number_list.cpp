// Lists of numbers written with commas and no spaces, which are no decimals: "2,4,6,8" -> "due quattro sei
// otto", "0,1,n" -> "zero uno enne" (a single letter read by its name). Three items at least, the first of
// digits: "2,5" is a decimal.
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

constexpr std::size_t kMaxItem = 6;
constexpr std::size_t kMaxItems = 32;

bool letterItem(const RawTokens& t, std::size_t k) {
    return wordAt(t, k) && t[k].text.size() == 1 && (isLower(t[k].text[0]) || isUpper(t[k].text[0]));
}

}  // namespace

std::optional<Span> readNumberList(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!digitsAt(t, i, 1, kMaxItem) || !startAt(t, i)) return std::nullopt;
    std::size_t last = i, items = 1;
    while (items < kMaxItems && punctAt(t, last + 1, u',') && joined(t, last + 1) && joined(t, last + 2) &&
           (digitsAt(t, last + 2, 1, kMaxItem) || letterItem(t, last + 2))) {
        last += 2;
        ++items;
    }
    if (items < 3 || !boundaryAt(t, last + 1)) return std::nullopt;
    // "0,1,n," or a comma right after: still a list, the comma its own.
    Span span;
    for (std::size_t k = i; k <= last; k += 2) {
        std::string words;
        if (digitsAt(t, k)) {
            // "007" is read digit by digit, like any code.
            if (t[k].text.size() > 1 && t[k].text[0] == u'0') {
                for (char16_t d : t[k].text) {
                    std::string digit;
                    if (!c.speak.run("xn", std::string(1, static_cast<char>(d)), digit)) return std::nullopt;
                    if (!words.empty()) words += ' ';
                    words += digit;
                }
            } else if (!c.speak.run("xn", ascii(t[k].text), words)) {
                return std::nullopt;
            }
        } else {
            std::u16string letter(1, t[k].text[0]);
            if (isLower(letter[0]) && letter[0] <= u'z')
                letter[0] = static_cast<char16_t>(letter[0] - u'a' + u'A');
            words = spelled(c.data, letter);
            if (words.empty()) return std::nullopt;
        }
        if (!span.words.empty()) span.words += ' ';
        span.words += words;
    }
    span.count = last + 1 - i;
    return span;
}

}  // namespace engine::normalize
