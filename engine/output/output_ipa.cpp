// One line per sentence: each word's syllables joined by ".", "ˈ" before a stressed syllable (in place of
// the "." there, as IPA writes it: kafˈfɛ), "|" after a word with a short pause, "‖" after one with a long
// pause or a break. A word without syllables (no transcription) is shown as ⟨word⟩. Control characters
// and line separators in phone or word names are left out.

#include "output.h"
#include "safe_text.h"
#include "tree/pause_placement.h"
#include "tree/tree_walk.h"
#include "utf8.h"

namespace engine {

namespace {

// Bytes gathered in a small buffer and handed to the string a block at a time: a line is written a
// character at a time, and the string's own appends cost a check and a terminator each.
class Appender {
  public:
    explicit Appender(std::string& out) : out_(out) {}
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;
    // No flush here: appending can fail, and a destructor must not. The owner flushes when done.

    void put(char c) {
        if (used_ == sizeof buffer_) flush();
        buffer_[used_++] = c;
    }
    template <std::size_t N>
    void put(const char (&text)[N]) {
        for (std::size_t i = 0; i + 1 < N; ++i) put(text[i]);
    }
    // UTF-16 as UTF-8 without the characters that never reach an output raw; a lone surrogate becomes
    // U+FFFD, as toUtf8 has it.
    void putText(const char16_t* text) {
        if (text == nullptr) return;
        for (const char16_t* u = text; *u != 0;) {
            // Printable ASCII, most of any phone name, goes straight in: decoding it as any other code
            // point cost the pipeline 3.1 M of its 460 M instructions over 200 KB of fortunes-it.
            if (*u >= 0x20 && *u < 0x7F) {
                put(static_cast<char>(*u++));
                continue;
            }
            const std::u16string_view rest(u);
            std::size_t i = 0;
            const char32_t c = nextCodePoint(rest, i);
            u += i;
            if (!isUnsafeInOutput(c)) encodeUtf8(c, [this](char b) { put(b); });
        }
    }
    void flush() {
        out_.append(buffer_, used_);
        used_ = 0;
    }

  private:
    std::string& out_;
    char buffer_[256];
    std::size_t used_ = 0;
};

class IpaWriter : public Writer {
  public:
    IpaWriter() : tone_(item_intern_name("tone")), name_(item_intern_name("name")) {}

    void sentence(Item* root, std::string& out) override {
        const char16_t* syllable = SyllableTagName();
        const char16_t* phone = PhoneTagName();
        // The placement walks the words once and keeps them in walk order: walking them again here cost
        // the pipeline 2.4 M of its 465 M instructions over 200 KB of fortunes-it.
        pauses_.place(root);
        // A sentence without words (only text in another language) makes no line.
        if (pauses_.size() == 0) return;
        Appender line(out);
        for (std::size_t index = 0; index < pauses_.size(); ++index) {
            Item* w = pauses_.word(index);
            if (index != 0) line.put(' ');
            bool any = false;
            for (Item* s = item_daughter(w); s; s = item_next(s)) {
                if (!hasTag(s, syllable)) continue;
                const char16_t* tone = item_feat_wstring(s, tone_);
                if (tone != nullptr && tone[0] == u'1' && tone[1] == 0)
                    line.put("\u02C8");
                else if (any)
                    line.put('.');
                any = true;
                for (Item* p = item_daughter(s); p; p = item_next(p))
                    if (hasTag(p, phone)) line.putText(item_feat_wstring(p, name_));
            }
            if (!any) {
                line.put("\u27E8");
                line.putText(item_feat_wstring(w, name_));
                line.put("\u27E9");
            }
            const int pause = pauses_.pause(index);
            if (pause == 1)
                line.put(" |");
            else if (pause == 2)
                line.put(" \u2016");
        }
        line.put('\n');
        line.flush();
    }

  private:
    // The library's interned feature names, found by address.
    const char* tone_;
    const char* name_;
    PausePlacement pauses_;  // where this host pauses, from the module's delays
};

}  // namespace

std::unique_ptr<Writer> makeIpaWriter() {
    return std::make_unique<IpaWriter>();
}

}  // namespace engine
