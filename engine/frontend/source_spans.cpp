/*
 * Finds where a token of the tree stood in the source, in bytes and in characters. The constructor
 * makes a copy of the text changed as the tree's text is, and notes for each unit of it the first
 * and last source unit behind it. next() searches that copy from a cursor that only moves forward,
 * so tokens must be asked for in text order, and at() turns the match into offsets.
 */
#include "source_spans.h"

#include "text/typography.h"
#include "text/unicode_form.h"

namespace frontend {

SourceSpans::SourceSpans(std::u16string_view text, bool raw, bool markup) {
    std::size_t count = 0;
    const engine::TypographicMapping* table = engine::typographicMappings(count);
    byteOf_.reserve(text.size() + 1);
    charOf_.reserve(text.size() + 1);
    mapped_.reserve(text.size());
    sourceOf_.reserve(text.size());
    lastOf_.reserve(text.size());
    std::size_t bytes = 0, chars = 0;
    bool inTag = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        byteOf_.push_back(bytes);
        charOf_.push_back(chars);
        // A surrogate pair is one character of 4 bytes, added at its first half. For "a😀b" the
        // byte offsets are 0, 1, 5, 5, 6 and the character offsets 0, 1, 2, 2, 3, the last being
        // the text's end.
        const bool high = u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] <= 0xDFFF;
        if (high) {
            bytes += 4;
        } else if (u >= 0xDC00 && u <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF) {
            // the second half of a pair: counted with the first
        } else {
            bytes += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
            ++chars;
        }
        if (high) ++chars;
        if (markup) {
            if (u == u'<') inTag = true;
            if (inTag) {
                if (u == u'>') inTag = false;
                // Zeros in place of markup keep a token from matching inside a tag and a combining
                // mark from joining one.
                mapped_.push_back(0);
                sourceOf_.push_back(i);
                lastOf_.push_back(i);
                continue;
            }
        }
        const char16_t* to = nullptr;
        if (!raw && u >= 0xA0)
            for (std::size_t k = 0; k < count; ++k)
                if (table[k].from == u) to = table[k].to;
        // The tree holds the text in NFC: a combining mark joins the letter before it, and the letter's
        // span reaches over the mark.
        const char16_t composed = u >= 0x300 && !mapped_.empty() && mapped_.back() != 0
                                      ? engine::composePair(mapped_.back(), u)
                                      : 0;
        if (composed) {
            // For "e" and U+0300 the copy holds one "è" with source units 0 to 1, so its span is
            // bytes 0-3.
            mapped_.back() = composed;
            lastOf_.back() = i;
        } else if (to) {
            for (const char16_t* t = to; *t; ++t) {
                mapped_.push_back(*t);
                sourceOf_.push_back(i);
                lastOf_.push_back(i);
            }
        } else {
            mapped_.push_back(u);
            sourceOf_.push_back(i);
            lastOf_.push_back(i);
        }
    }
    byteOf_.push_back(bytes);
    charOf_.push_back(chars);
}

Span SourceSpans::at(std::size_t mappedBegin, std::size_t mappedEnd) const {
    const std::size_t end = sourceOf_.size();
    const std::size_t b = mappedBegin < end ? sourceOf_[mappedBegin] : byteOf_.size() - 1;
    // An empty or overlong range gives a zero-length span at its start.
    const std::size_t e = mappedEnd > mappedBegin && mappedEnd <= end ? lastOf_[mappedEnd - 1] + 1 : b;
    Span s;
    s.beginByte = byteOf_[b];
    s.endByte = byteOf_[e];
    s.beginChar = charOf_[b];
    s.endChar = charOf_[e];
    return s;
}

Span SourceSpans::next(std::u16string_view token) {
    if (token.empty()) return at(cursor_, cursor_);
    const std::size_t found = std::u16string_view(mapped_).find(token, cursor_);
    // The cursor stays put, so one token that is not found does not spoil the search for the next.
    if (found == std::u16string_view::npos) return at(cursor_, cursor_);
    cursor_ = found + token.size();
    return at(found, cursor_);
}

}  // namespace frontend
