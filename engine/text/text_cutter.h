// Cuts a text into the host's raw tokens with the module's scanning functions, a batch at a time, so that
// the tokens of a long text never pile up. Tokens longer than kTokenPieceUnits come in pieces.
#ifndef NLP_IT_ENGINE_TEXT_CUTTER_H
#define NLP_IT_ENGINE_TEXT_CUTTER_H

#include <cstddef>
#include <string_view>

#include "nlp_it.h"
#include "report.h"
#include "tokens.h"

namespace engine {

// A longer token goes to the module in pieces of at most this many code units, each a token of its own:
// the module's work and memory per word grow with its length, and no Italian word comes near it. The
// pieces of a digit run are all longer than the longest number spoken as one, so each is still read
// digit by digit.
constexpr std::size_t kTokenPieceUnits = 128;

inline bool isLineBreak(char16_t u) {
    return u == u'\n' || u == u'\r' || u == u'\u0085' || u == u'\u2028' || u == u'\u2029';
}

// Line breaks in a run of white space: CR LF, a lone CR, LF, NEL and U+2028 one each; U+2029 ends a
// paragraph by itself and counts two. Inline, with the plain spaces passed over first: the builder and the
// cutter ask it about every run of white space (the skip alone paid 0.6 M instructions of 459 M, measured
// as at TextCutter::paragraphEnd).
inline std::size_t lineBreaks(std::u16string_view white) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < white.size(); ++i) {
        const char16_t u = white[i];
        if (u > u'\r' && u < u'\u0085') continue;
        if (u == u'\r' && i + 1 < white.size() && white[i + 1] == u'\n') continue;  // counted at the LF
        if (u == u'\u2029')
            n += 2;
        else if (isLineBreak(u))
            ++n;
    }
    return n;
}

// Where UTF-8 text that goes on after it may be cut into pieces without changing a token or a sentence
// boundary: the last place right after a run of white space (as isSeparator in tokens.h has it) that holds a
// line break and is followed by something else in `text`; with `anyWhite`, after any such run. 0 when there
// is none.
std::size_t lastPieceEnd(std::string_view text, bool anyWhite = false);

class TextCutter {
  public:
    // `text` must stay alive and unchanged while tokens are cut; the tokens are views into it. `open` says
    // a sentence is already open, so that a mark the module cannot start with still closes it. `line` and
    // `offset` only serve the notes on passed-over text (-v).
    TextCutter(LangProcessor* processor, const Reporter& reporter, std::u16string_view text, bool open,
               long line = 0, std::size_t offset = 0);

    // Appends tokens to `out` until it holds `limit` or the text is used up; false once it is. The last
    // token appended may still grow on the next call (a run of spaces), so a caller leaves it alone until
    // then.
    bool next(RawTokens& out, std::size_t limit);

    std::u16string_view text() const { return s_; }

    // Where the last token of white space cut so far that holds a paragraph's end starts (two line
    // breaks or more, as lineBreaks counts them), npos while there is none. Only push() makes such a
    // token, so a caller need look at no token that starts before it for one.
    std::size_t lastParagraphBreak() const { return lastParagraphBreak_; }

  private:
    // Returns the units taken: all of them, or the first piece of a long token.
    std::size_t push(RawTokens& out, RawKind kind, std::size_t at, std::size_t length);
    void pass(std::size_t at);
    void notePassed();
    std::size_t paragraphEnd(std::size_t from, std::size_t runEnd) const;
    // What separates tokens: isSeparator, or one of the module's spaces.
    bool white(char16_t u) const;

    LangProcessor* processor_;
    const Reporter& reporter_;
    std::u16string_view s_;
    bool open_;
    long line_;
    std::size_t offset_;

    std::size_t p_ = 0;            // the next unit to look at
    std::size_t runEnd_ = 0;       // the end of the module's accepted run p_ is in, when p_ < runEnd_
    std::size_t stretchEnd_ = 0;   // the end of the unaccepted stretch p_ is in, when p_ < stretchEnd_
    std::size_t acceptedEnd_ = 0;  // where the module's last accepted run ends, paragraphs aside
    // The rest of a token longer than a piece, given a piece at a time.
    std::size_t longEnd_ = 0;
    RawKind longKind_ = RawKind::Other;
    bool content_ = false;       // a token other than space has been cut since the text or paragraph began
    std::size_t runBreaks_ = 0;  // line breaks in the run of white space being cut
    std::size_t passedAt_ = 0;
    std::size_t passedLength_ = 0;
    std::size_t lastParagraphBreak_ = std::u16string_view::npos;
};

}  // namespace engine

#endif  // NLP_IT_ENGINE_TEXT_CUTTER_H
