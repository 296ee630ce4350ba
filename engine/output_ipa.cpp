// One line per sentence: each word's syllables joined by ".", "ˈ" before a stressed syllable (in place of
// the "." there, as IPA writes it: kafˈfɛ), "|" after a word with a short pause, "‖" after one with a long
// pause or a break. A word without syllables (no transcription) is shown as ⟨word⟩.
#include "output.h"
#include "tree_walk.h"
#include "utf8.h"

namespace engine {

namespace {

class IpaWriter : public Writer {
  public:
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
                if (feature(s, "tone") == u"1")
                    out += "\u02C8";
                else if (any)
                    out += '.';
                any = true;
                for (Item* p = item_daughter(s); p; p = item_next(p))
                    if (hasTag(p, phone)) appendUtf8(out, feature(p, "name"));
            }
            if (!any) {
                out += "\u27E8";
                appendUtf8(out, feature(w, "name"));
                out += "\u27E9";
            }
            std::u16string_view delay = feature(w, "delay");
            if (delay == u"short")
                out += " |";
            else if (delay == u"long" || delay == u"break")
                out += " \u2016";
        }
        out += '\n';
    }
};

}  // namespace

std::unique_ptr<Writer> makeIpaWriter() {
    return std::make_unique<IpaWriter>();
}

}  // namespace engine
