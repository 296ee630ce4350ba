#include "text_cutter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "utf8.h"

#if defined(__SSE2__) && !NLP_IT_PLAIN_PATHS
#include <emmintrin.h>
#endif

namespace engine {

namespace {

bool isMember(const char16_t* set, char16_t u) {
    if (u == 0 || !set) return false;
    for (const char16_t* s = set; *s; ++s)
        if (*s == u) return true;
    return false;
}

// The module writes the type through a pointer; a value outside the enumeration is read as an integer
// first, since loading it as a TokenType would be undefined.
RawKind kindOf(const TokenType& type) {
    int32_t code = 0;
    static_assert(sizeof code == sizeof type);
    std::memcpy(&code, &type, sizeof code);
    switch (code) {
        case TOKEN_WORD:
            return RawKind::Word;
        case TOKEN_DIGITS:
            return RawKind::Digits;
        case TOKEN_PUNCT:
            return RawKind::Punct;
        case TOKEN_SPACE:
            return RawKind::Space;
        default:
            return RawKind::Other;
    }
}

// The next piece of a long token with `rest` units left. A digit run's last piece would be read as a
// number of its own if it were short, so the piece before it shares the rest with it instead.
std::size_t pieceLength(RawKind kind, std::size_t rest) {
    if (rest <= kTokenPieceUnits) return rest;
    if (kind == RawKind::Digits && rest - kTokenPieceUnits <= NLP_IT_MAX_CARDINAL_DIGITS) return rest / 2;
    return kTokenPieceUnits;
}

// The first unit in [k, end) that may break a line, one below U+000E or above U+0084; `end` if none is.
// Every unit of the text is looked at here, eight at a time where SSE2 is there and fast paths are on (the
// pipeline over the whole of fortunes-it 1869.6 M to 1859.9 M instructions, callgrind; a test for the five
// breaks themselves costs more than the letters above U+0084 it passes over).
std::size_t firstBreakCandidate(const char16_t* s, std::size_t k, std::size_t end) {
#if defined(__SSE2__) && !NLP_IT_PLAIN_PATHS
    const __m128i low = _mm_set1_epi16(0x0E);
    const __m128i span = _mm_set1_epi16(0x84 - 0x0E);
    for (; k + 8 <= end; k += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
        // Zero where the unit lies in [U+000E, U+0084].
        const __m128i outside = _mm_subs_epu16(_mm_sub_epi16(units, low), span);
        const int inside = _mm_movemask_epi8(_mm_cmpeq_epi16(outside, _mm_setzero_si128()));
        if (inside != 0xFFFF) return k + static_cast<std::size_t>(__builtin_ctz(~inside & 0xFFFF)) / 2;
    }
#endif
    while (k < end && static_cast<char16_t>(s[k] - 0x0E) <= 0x84 - 0x0E) ++k;
    return k;
}

}  // namespace

namespace {

// The length of the white character that ends right before `end` in UTF-8 text, 0 when there is none; a
// second flag tells whether it breaks a line.
std::size_t whiteBefore(std::string_view s, std::size_t end, bool& lineBreak) {
    lineBreak = false;
    if (end == 0) return 0;
    const auto byte = [&](std::size_t back) { return static_cast<unsigned char>(s[end - back]); };
    const unsigned char last = byte(1);
    if (last < 0x80) {
        lineBreak = last == '\n' || last == '\r';
        return last == ' ' || (last >= '\t' && last <= '\r') ? 1 : 0;
    }
    char16_t u = 0;
    std::size_t n = 0;
    if (end >= 2 && byte(2) == 0xC2)
        u = static_cast<char16_t>(last & 0x3F) | 0x80, n = 2;
    else if (end >= 3 && byte(3) >= 0xE1 && byte(3) <= 0xE3)
        u = static_cast<char16_t>(((byte(3) & 0x0F) << 12) | ((byte(2) & 0x3F) << 6) | (last & 0x3F)), n = 3;
    if (n == 0 || !isSeparator(u)) return 0;
    lineBreak = isLineBreak(u);
    return n;
}

}  // namespace

std::size_t lastPieceEnd(std::string_view s, bool anyWhite) {
    std::size_t end = s.size();
    while (end > 0) {
        // Back over what is not white, then over the run of white before it.
        bool lineBreak = false;
        std::size_t runEnd = end;
        while (runEnd > 0 && whiteBefore(s, runEnd, lineBreak) == 0) --runEnd;
        if (runEnd == 0) return 0;
        bool breaks = false;
        std::size_t runStart = runEnd;
        while (std::size_t n = whiteBefore(s, runStart, lineBreak)) {
            runStart -= n;
            breaks = breaks || lineBreak;
        }
        // What follows must be whole: a character cut off at the end may still turn out to be white.
        const auto lead = static_cast<unsigned char>(runEnd < s.size() ? s[runEnd] : 0);
        const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (runEnd + length <= s.size() && (breaks || anyWhite)) return runEnd;
        end = runStart;
    }
    return 0;
}

TextCutter::TextCutter(LangProcessor* processor, const Reporter& reporter, std::u16string_view text,
                       bool open, long line, std::size_t offset)
    : processor_(processor), reporter_(reporter), s_(text), open_(open), line_(line), offset_(offset) {}

bool TextCutter::white(char16_t u) const {
    return isSeparator(u) || isMember(processor_->spaces, u);
}

void TextCutter::notePassed() {
    if (passedLength_ == 0) return;
    if (reporter_.verbose()) {
        std::string shown = toUtf8(s_.substr(passedAt_, passedLength_));
        std::replace(shown.begin(), shown.end(), '\0', '?');
        reporter_.note("passed over \"" + shown + "\" at offset " + std::to_string(offset_ + passedAt_) +
                       (line_ > 0 ? " (SSML line " + std::to_string(line_) + ")" : std::string()) +
                       ": not accepted by the module");
    }
    passedLength_ = 0;
}

void TextCutter::pass(std::size_t at) {
    if (passedLength_ == 0) passedAt_ = at;
    ++passedLength_;
}

std::size_t TextCutter::push(RawTokens& out, RawKind kind, std::size_t at, std::size_t length) {
    std::size_t pieceBreaks = 0;
    if (kind == RawKind::Space) {
        // A blank line starts a paragraph as the start of a text does: a mark the module cannot start with
        // is passed over after it as at the very start, so that the words do not depend on whether the
        // paragraph came in the same call as the text before it.
        pieceBreaks = lineBreaks(s_.substr(at, length));
        std::size_t breaks = pieceBreaks;
        if (at > 0 && s_[at - 1] == u'\r' && s_[at] == u'\n' && runBreaks_ > 0) --breaks;  // one CR LF
        runBreaks_ += breaks;
        if (runBreaks_ >= 2) content_ = open_ = false;
    } else {
        runBreaks_ = 0;
    }
    if (kind == RawKind::Space && !out.empty() && out.back().kind == RawKind::Space &&
        out.back().offset + out.back().text.size() == at) {
        out.back().text = s_.substr(out.back().offset, out.back().text.size() + length);
        // A run that already holds a paragraph's end is not counted again: a long run of line breaks fed
        // a unit at a time would be counted whole at each unit.
        if (pieceBreaks > 0 && lastParagraphBreak_ != out.back().offset && lineBreaks(out.back().text) >= 2)
            lastParagraphBreak_ = out.back().offset;
        return length;
    }
    if (length > kTokenPieceUnits && kind != RawKind::Space) {
        longEnd_ = at + length;
        longKind_ = kind;
        length = pieceLength(kind, length);
    }
    out.push_back({kind, s_.substr(at, length), at});
    if (kind != RawKind::Space)
        content_ = true;
    else if (pieceBreaks >= 2)
        lastParagraphBreak_ = at;
    return length;
}

// An accepted run ends after the first blank line in it: the text after one is cut as the start of a text
// is, whether or not it comes in the same call. Only a run of white space with a line break in it can hold
// one, so the line breaks are looked for first, not the runs: with the inline lineBreaks, the cutting went
// from 33 M to 22 M instructions of 473 M in nlp-it --format ipa on the first 200 KB of fortunes-it
// (callgrind).
std::size_t TextCutter::paragraphEnd(std::size_t from, std::size_t runEnd) const {
    for (std::size_t k = firstBreakCandidate(s_.data(), from, runEnd); k < runEnd;
         k = firstBreakCandidate(s_.data(), k, runEnd)) {
        if (!isLineBreak(s_[k])) {
            ++k;
            continue;
        }
        // The white space before the break holds no other.
        std::size_t after = k + 1;
        while (after < runEnd && white(s_[after])) ++after;
        if (lineBreaks(s_.substr(k, after - k)) >= 2) return after;
        k = after;
    }
    return runEnd;
}

bool TextCutter::next(RawTokens& out, std::size_t limit) {
    const std::size_t end = s_.size();
    while (p_ < end && out.size() < limit) {
        if (p_ < longEnd_) {
            const std::size_t length = pieceLength(longKind_, longEnd_ - p_);
            out.push_back({longKind_, s_.substr(p_, length), p_});
            p_ += length;
            continue;
        }
        if (p_ < runEnd_) {
            // Almost every token is cut here, so the run's tokens have a loop of their own, left only for
            // a long token's pieces (with the one-unit spaces below, the pipeline over the whole of
            // fortunes-it 1887.8 M to 1869.6 M instructions, callgrind).
            // The position and the text are kept in locals: the module's call and the vector's growth
            // might change the members for all the compiler knows, which loads them anew at every token
            // (1858.5 M to 1856.9 M instructions, callgrind as above).
            const std::size_t runEnd = runEnd_;
            const char16_t* const text = s_.data();
            std::size_t p = p_;
            while (p < runEnd && out.size() < limit) {
                TokenType type = TOKEN_OTHER;
                const int32_t n = processor_->getToken(processor_, text + p, &type);
                const std::size_t length = std::min(n > 0 ? static_cast<std::size_t>(n) : 1, runEnd - p);
                const RawKind kind = kindOf(type);
                const std::u16string_view piece(text + p, length);
                // Most tokens are words and marks of a usual length: they go in here, push() sees to the
                // rest (0.85 M of 331 M instructions, callgrind as at paragraphEnd).
                if (kind != RawKind::Space && length <= kTokenPieceUnits) {
                    runBreaks_ = 0;
                    content_ = true;
                    out.push_back({kind, piece, p});
                    p += length;
                    continue;
                }
                // A space of one unit that breaks no line changes no count of line breaks: only whether
                // it joins the space before it is left to tell.
                if (kind == RawKind::Space && length == 1 && !isLineBreak(piece[0])) {
                    if (!out.empty() && out.back().kind == RawKind::Space &&
                        out.back().offset + out.back().text.size() == p)
                        out.back().text =
                            std::u16string_view(out.back().text.data(), out.back().text.size() + 1);
                    else
                        out.push_back({kind, piece, p});
                    ++p;
                    continue;
                }
                p += push(out, kind, p, length);
                if (p < longEnd_) break;
            }
            p_ = p;
            continue;
        }
        if (p_ < stretchEnd_) {
            const char16_t u = s_[p_];
            // Spaces still separate tokens and end sentences; an ordinal indicator belongs to the digits
            // right before it.
            if (white(u)) {
                notePassed();
                push(out, RawKind::Space, p_, 1);
            } else if (isOrdinalIndicator(u) && !out.empty() && out.back().kind == RawKind::Digits &&
                       out.back().offset + out.back().text.size() == p_) {
                notePassed();
                push(out, RawKind::Ordinal, p_, 1);
            } else if (isMember(processor_->punctuation, u) && (content_ || open_)) {
                // A mark the module cannot start with still closes what came before it, as the full stop
                // in "<say-as>3</say-as>." does.
                notePassed();
                push(out, RawKind::Punct, p_, 1);
            } else {
                pass(p_);
            }
            ++p_;
            continue;
        }
        // A NUL in the input would end the text for the module; it is passed over like any other unit.
        if (s_[p_] == 0) {
            pass(p_++);
            continue;
        }
        // The module's accepted run goes on to its end whatever paragraphs it spans, and is cut here at
        // each paragraph's end. Asked again there, the module read all the rest anew, quadratic in the
        // paragraphs. Inside a run it has measured, it is only asked whether a run starts here, on the next
        // three units: one that does is the same run and ends where it ends. The cutting of nlp-it --format
        // ipa ran 114 M of 544 M instructions on bench/data/numbers_it.txt, 21 M with this; on the first
        // 200 KB of fortunes-it 63 M, 33 M (callgrind).
        int32_t n = 0;
        if (p_ < acceptedEnd_) {
            const char16_t probe[4] = {s_[p_], p_ + 1 < end ? s_[p_ + 1] : u'\0',
                                       p_ + 2 < end ? s_[p_ + 2] : u'\0', u'\0'};
            if (processor_->getLegalLen(processor_, probe) > 0) n = static_cast<int32_t>(acceptedEnd_ - p_);
        }
        if (n == 0) n = processor_->getLegalLen(processor_, s_.data() + p_);
        if (n > 0) acceptedEnd_ = p_ + static_cast<std::size_t>(n);
        if (n > 0) {
            notePassed();
            runEnd_ = paragraphEnd(p_, std::min(end, p_ + static_cast<std::size_t>(n)));
        } else if (n < 0) {
            stretchEnd_ = p_ + std::min(end - p_, static_cast<std::size_t>(-static_cast<int64_t>(n)));
        } else {
            pass(p_++);
        }
    }
    if (p_ < end) return true;
    notePassed();
    return false;
}

}  // namespace engine
