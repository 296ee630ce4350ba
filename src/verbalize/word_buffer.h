// Words bound for one output string, gathered on the stack and appended with one call: a number costs one
// append instead of one per word and space.
#ifndef NLP_IT_WORD_BUFFER_H
#define NLP_IT_WORD_BUFFER_H

#include "host_text.h"
#include "verbalize/spelled_numbers.h"

namespace nlp_it {

class WordBuffer {
  public:
    // Bytes gathered before they go to the output; a number of up to twelve digits always fits, longer
    // readings go out in pieces.
    static constexpr int kCapacity = 256;

    explicit WordBuffer(CStr* out) : out_(out) {}
    WordBuffer(const WordBuffer&) = delete;
    WordBuffer& operator=(const WordBuffer&) = delete;

    // Every piece ends in a space, so the words stay one space apart.
    template <int N>
    void add(const Piece<N>& piece) {
        if (pos_ > kCapacity) flush();
        // pos_ <= kCapacity keeps the move of the whole slot inside text_.
        pos_ = static_cast<int>(put(text_ + pos_, piece) - text_);
    }

    // A number of up to twelve digits goes in through a cursor, with no room check per piece: open() on an
    // empty buffer, put() each piece, close() with the cursor. kMaxNumberBytes bounds what goes in.
    char* open() { return text_ + pos_; }
    // Moves the whole slot; only its length counts.
    template <int N>
    static char* put(char* at, const Piece<N>& piece) {
        __builtin_memcpy(at, piece.bytes, N);
        return at + piece.length();
    }
    void close(char* at) { pos_ = static_cast<int>(at - text_); }
    // For readings of any length, before each piece: once the cursor is past kCapacity, what was put goes
    // out and the cursor starts again on the emptied buffer.
    char* keepRoom(char* at) {
        if (at <= text_ + kCapacity) return at;
        close(at);
        flush();
        return open();
    }

    // Appends what was gathered, set apart from what the output holds and without its last space, and
    // starts again empty. Nothing gathered appends nothing. The result is that of the first append of this
    // buffer that failed, this one or an earlier one, else 0: the output then lacks words.
    int flush() {
        if (pos_ == kStart) return status_;
        text_[pos_ - 1] = '\0';
        const char* words = text_ + kStart;
        // A string never holds a NUL byte, so a last character of 0 means an empty output.
        char last = CStrLastC(out_);
        if (last != '\0' && last != ' ') {
            text_[0] = ' ';
            words = text_;
        }
        const int rc = CStrAppend(out_, words);
        if (status_ == 0) status_ = rc;
        pos_ = kStart;
        return status_;
    }

    // The gathered words, last space dropped, NUL-terminated; valid until the next add. For edits of the
    // last word before the flush.
    char* words() {
        if (pos_ == kStart) {
            text_[kStart] = '\0';
        } else {
            text_[pos_ - 1] = '\0';
        }
        return text_ + kStart;
    }
    // Keeps the gathered bytes before `word`, a position inside words().
    void cutAt(const char* word) { pos_ = static_cast<int>(word - text_); }

  private:
    static constexpr int kStart = 1;  // text_[0] is kept for the separating space
    // The last piece put moves a whole slot: text_ keeps kMaxPieceSize bytes past kCapacity for it.
    static_assert(kStart + kMaxNumberBytes <= kCapacity);

    CStr* out_;
    int status_ = 0;
    int pos_ = kStart;
    char text_[kCapacity + kMaxPieceSize];
};

}  // namespace nlp_it

#endif  // NLP_IT_WORD_BUFFER_H
