// One line per sentence: each word's syllables joined by ".", "ˈ" before a stressed syllable (in place of
// the "." there, as IPA writes it: kafˈfɛ), "|" after a word with a short pause, "‖" after one with a long
// pause or a break. A word without syllables (no transcription) is shown as ⟨word⟩. Control characters
// and line separators in phone or word names are left out.

#include <array>
#include <cstdint>
#include <cstring>

#include "output.h"
#include "safe_text.h"
#include "tree/pause_placement.h"
#include "tree/tree_walk.h"
#include "utf8.h"

namespace engine {

namespace {

// The UTF-8 of every unit below U+0800 (phone names are ASCII and IPA letters), at most two bytes and
// their count; a count of 0 for the characters that never reach an output raw.
struct Utf8Unit {
    char bytes[3];
    uint8_t size;
};
constexpr uint32_t kTableUnits = 0x800;

constexpr std::array<Utf8Unit, kTableUnits> makeUtf8Units() {
    std::array<Utf8Unit, kTableUnits> table{};
    for (uint32_t c = 0; c < kTableUnits; ++c) {
        Utf8Unit& e = table[c];
        if (isUnsafeInOutput(c)) continue;
        if (c < 0x80) {
            e = Utf8Unit{{static_cast<char>(c), 0, 0}, 1};
        } else {
            e = Utf8Unit{{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0}, 2};
        }
    }
    return table;
}
constexpr std::array<Utf8Unit, kTableUnits> kUtf8Units = makeUtf8Units();

// Bytes gathered in a small buffer and handed to the string a block at a time: a line is written a
// character at a time, and the string's own appends cost a check and a terminator each. Every step
// writes at most kStep bytes, so one check of the room covers it.
class Appender {
  public:
    explicit Appender(std::string& out) : out_(out) {}
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;
    // No flush here: appending can fail, and a destructor must not. The owner flushes when done.

    void put(char c) {
        makeRoom();
        *at_++ = c;
    }
    template <std::size_t N>
    void put(const char (&text)[N]) {
        static_assert(N - 1 <= kStep);
        makeRoom();
        for (std::size_t i = 0; i + 1 < N; ++i) at_[i] = text[i];
        at_ += N - 1;
    }
    // A phone's name. Most are one unit, written from the table without a call: with the table this
    // took the pipeline from 321.1 M to 319.2 M instructions over 200 KB of fortunes-it.
    void putName(const char16_t* name) {
        if (name == nullptr || name[0] == 0) return;
        if (name[0] < kTableUnits && name[1] == 0) {
            makeRoom();
            const Utf8Unit& e = kUtf8Units[name[0]];
            std::memcpy(at_, &e, sizeof e);
            at_ += e.size;
            return;
        }
        putText(name);
    }
    // UTF-16 as UTF-8 without the characters that never reach an output raw; a lone surrogate becomes
    // U+FFFD, as toUtf8 has it. A unit below U+0800 is a table's four bytes stored at once, through a
    // local write pointer (a char store through the member would make the compiler reload it): 0.6 M
    // fewer of the pipeline's 311 M than a byte at a time. Out of line: inlined in the writer's loop it
    // cost more than the call.
    [[gnu::noinline]] void putText(const char16_t* text) {
        if (text == nullptr) return;
        char* at = at_;
        for (const char16_t* u = text; *u != 0;) {
            if (at > limit()) {
                at_ = at;
                flush();
                at = at_;
            }
            const char16_t unit = *u;
            if (unit < kTableUnits) {
                const Utf8Unit& e = kUtf8Units[unit];
                std::memcpy(at, &e, sizeof e);
                at += e.size;
                ++u;
                continue;
            }
            char32_t c = unit;
            ++u;
            if (unit >= 0xD800 && unit <= 0xDFFF) {
                if (unit <= 0xDBFF && *u >= 0xDC00 && *u <= 0xDFFF)
                    c = 0x10000 + ((c - 0xD800) << 10) + (*u++ - 0xDC00);
                else
                    c = 0xFFFD;
            }
            if (!isUnsafeInOutput(c)) encodeUtf8(c, [&at](char b) { *at++ = b; });
        }
        at_ = at;
    }
    void flush() {
        out_.append(buffer_, static_cast<std::size_t>(at_ - buffer_));
        at_ = buffer_;
    }

  private:
    static constexpr std::size_t kStep = 4;
    const char* limit() const { return buffer_ + sizeof buffer_ - kStep; }
    void makeRoom() {
        if (at_ > limit()) flush();
    }

    std::string& out_;
    char buffer_[256];
    char* at_ = buffer_;
};

class IpaWriter : public Writer {
  public:
    IpaWriter() : tone_(item_intern_name("tone")), name_(item_intern_name("name")) {}

    void sentence(Item* root, std::string& out) override {
        const char16_t* syllable = SyllableTagName();
        const char16_t* phone = PhoneTagName();
        // The feature names in locals: a member is loaded through `this` again after every call into the
        // library. Over the whole fortunes-it corpus, 1,661.7 M instructions in place of 1,663.4 M.
        const char* tone = tone_;
        const char* name = name_;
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
                const char16_t* stress = item_feat_wstring(s, tone);
                if (stress != nullptr && stress[0] == u'1' && stress[1] == 0)
                    line.put("\u02C8");
                else if (any)
                    line.put('.');
                any = true;
                for (Item* p = item_daughter(s); p; p = item_next(p))
                    if (hasTag(p, phone)) line.putName(item_feat_wstring(p, name));
            }
            if (!any) {
                line.put("\u27E8");
                line.putText(item_feat_wstring(w, name));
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
