// Web and e-mail addresses: "www.rai.it" -> "vu vu vu punto rai punto it", "mario.rossi@gmail.com" ->
// "mario punto rossi chiocciola gmail punto com". Scheme names are spelled, the other words read as words,
// digits one by one, marks by the names of electronic.tsv. A final full stop stays a full stop.
#include "reader.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

// An address longer than this is left as it is (and -v says so): the module reads it as before.
constexpr std::size_t kMaxTokens = 64;

bool piece(const Context& c, std::size_t k) {
    const RawToken& tok = c.t[k];
    if (tok.kind == RawKind::Word || tok.kind == RawKind::Digits) return true;
    return tok.kind == RawKind::Punct && tok.text.size() == 1 &&
           c.data.electronicMarks.find(tok.text[0]) != std::u16string::npos;
}

}  // namespace

std::optional<Span> readElectronic(const Context& c) {
    const RawTokens& t = c.t;
    const std::size_t i = c.i;
    if (!wordAt(t, i) || !startAt(t, i)) return std::nullopt;
    if (!c.asked && (i + 2 >= t.size() || !joined(t, i + 1))) return std::nullopt;
    // "www." and "http://" start an address.
    constexpr std::size_t kLongestStart = 8;
    const bool webStart = t[i].text.size() <= kLongestStart &&
                          (punctAt(t, i + 1, u'.') || (punctAt(t, i + 1, u':') && punctAt(t, i + 2, u'/')));
    const bool web = webStart && c.data.startsAddress(t[i].text);
    if (!web && !c.asked && !punctAt(t, i + 1, u'.') && !punctAt(t, i + 1, u'@') &&
        !punctAt(t, i + 1, u'-') && !punctAt(t, i + 1, u'_'))
        return std::nullopt;
    std::size_t end = i + 1;
    bool at = false;
    while (end < t.size() && end - i <= kMaxTokens && joined(t, end) && piece(c, end)) {
        at = at || punctAt(t, end, u'@');
        ++end;
    }
    if (end - i > kMaxTokens) {
        if (web || at) c.refused = "an address of more than " + std::to_string(kMaxTokens) + " pieces";
        return std::nullopt;
    }
    // Marks at the end belong to the sentence.
    while (end > i + 1 && t[end - 1].kind == RawKind::Punct && !punctAt(t, end - 1, u'/')) --end;
    const bool domain = end >= i + 3 && punctAt(t, end - 2, u'.') && wordAt(t, end - 1) &&
                        c.data.domains.contains(lower(utf8(t[end - 1])));
    if (!web && !domain && !c.asked) return std::nullopt;
    Span span;
    span.count = end - i;
    for (std::size_t k = i; k < end; ++k) {
        std::string words;
        if (t[k].kind == RawKind::Digits) {
            if (!c.speak.run("xnd", ascii(t[k].text), words)) return std::nullopt;
        } else if (const Row* row =
                       c.data.electronic.first(t[k].kind == RawKind::Word ? lower(utf8(t[k])) : utf8(t[k]))) {
            words = row->at(1);
        } else {
            words = lower(utf8(t[k]));
        }
        if (!span.words.empty()) span.words += ' ';
        span.words += words;
    }
    return span;
}

}  // namespace engine::normalize
