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
    void add(const Slot& piece) {
        if (pos_ > kCapacity) flush();
        // The whole slot is moved; only its length counts. pos_ <= kCapacity keeps the move inside text_.
        __builtin_memcpy(text_ + pos_, piece.text, kSlotSize);
        pos_ += piece.length;
    }

    // A number of up to twelve digits goes in through a cursor, with no room check per piece: open() on an
    // empty buffer, put() each piece, close() with the cursor. kMaxNumberBytes bounds what goes in.
    char* open() { return text_ + pos_; }
    static char* put(char* at, const Slot& piece) {
        __builtin_memcpy(at, piece.text, kSlotSize);
        return at + piece.length;
    }
    void close(char* at) { pos_ = static_cast<int>(at - text_); }

    // Appends what was gathered, set apart from what the output holds and without its last space, and
    // starts again empty. Nothing gathered appends nothing. The append's result is not used.
    void flush() {
        if (pos_ == kStart) return;
        text_[pos_ - 1] = '\0';
        const char* words = text_ + kStart;
        // A string never holds a NUL byte, so a last character of 0 means an empty output.
        char last = CStrLastC(out_);
        if (last != '\0' && last != ' ') {
            text_[0] = ' ';
            words = text_;
        }
        CStrAppend(out_, words);
        pos_ = kStart;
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
    bool empty() const { return pos_ == kStart; }
    // Keeps the gathered bytes before `word`, a position inside words().
    void cutAt(const char* word) { pos_ = static_cast<int>(word - text_); }

  private:
    static constexpr int kStart = 1;  // text_[0] is kept for the separating space
    // The last piece put moves a whole slot, so a number of kMaxNumberBytes must leave a slot's room.
    static_assert(kStart + kMaxNumberBytes <= kCapacity);

    CStr* out_;
    int pos_ = kStart;
    char text_[kCapacity + kSlotSize];
};

}  // namespace nlp_it

#endif  // NLP_IT_WORD_BUFFER_H
