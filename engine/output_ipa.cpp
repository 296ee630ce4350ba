// One line per sentence: each word's syllables joined by ".", "ˈ" before a stressed syllable (in place of
// the "." there, as IPA writes it: kafˈfɛ), "|" after a word with a short pause, "‖" after one with a long
// pause or a break. A word without syllables (no transcription) is shown as ⟨word⟩.
#include "output.h"
#include "tree_walk.h"
#include "utf8.h"

namespace engine {

namespace {

// A feature's text as UTF-8, ASCII unit by unit and the rest through the general encoder.
void appendText(std::string& out, const char16_t* text) {
    if (text == nullptr) return;
    for (const char16_t* u = text; *u != 0; ++u) {
        if (*u < 0x80) {
            out.push_back(static_cast<char>(*u));
        } else {
            const char16_t* start = u;
            while (u[1] != 0 && u[1] >= 0x80) ++u;
            appendUtf8(out, std::u16string_view(start, static_cast<std::size_t>(u - start + 1)));
        }
    }
}

class IpaWriter : public Writer {
  public:
    IpaWriter()
        : tone_(utt_feature_name("tone")),
          name_(utt_feature_name("name")),
          delay_(utt_feature_name("delay")) {}

    void sentence(Item* root, std::string& out) override {
        const char16_t* word = WordTagName();
        const char16_t* syllable = SyllableTagName();
        const char16_t* phone = PhoneTagName();
        bool first = true;
        for (Item* w = utt_walk_next_tag(root, root, 1, word); w; w = utt_walk_next_tag(w, root, 1, word)) {
            if (!first) out += ' ';
            first = false;
            bool any = false;
            for (Item* s = item_daughter(w); s; s = item_next(s)) {
                if (!hasTag(s, syllable)) continue;
                if (feature(s, tone_) == u"1")
                    out += "\u02C8";
                else if (any)
                    out += '.';
                any = true;
                for (Item* p = item_daughter(s); p; p = item_next(p))
                    if (hasTag(p, phone)) appendText(out, item_feat_wstring(p, name_));
            }
            if (!any) {
                out += "\u27E8";
                appendUtf8(out, feature(w, name_));
                out += "\u27E9";
            }
            std::u16string_view delay = feature(w, delay_);
            if (delay == u"short")
                out += " |";
            else if (delay == u"long" || delay == u"break")
                out += " \u2016";
        }
        out += '\n';
    }

  private:
    // The library's interned feature names, found by address.
    const char* tone_;
    const char* name_;
    const char* delay_;
};

}  // namespace

std::unique_ptr<Writer> makeIpaWriter() {
    return std::make_unique<IpaWriter>();
}

}  // namespace engine
