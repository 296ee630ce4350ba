// --transcribe: each word in Italian with the transcription the host's lookup gives it.
#include "output.h"
#include "safe_text.h"
#include "tree/tree_walk.h"

namespace engine {

namespace {

class TranscribeWriter : public Writer {
  public:
    // The library's interned names, found by address: by their text, --format transcribe over the whole of
    // fortunes-it ran 1,102.8 M instructions; with them 1,030.7 M.
    explicit TranscribeWriter(HostServices& host)
        : host_(host), lang_(item_intern_name("xml:lang")), name_(item_intern_name("name")) {}

    void sentence(Item* root, std::string& out) override {
        const char16_t* word = WordTagName();
        for (Item* w = utt_walk_next_tag(root, root, 1, word); w; w = utt_walk_next_tag(w, root, 1, word)) {
            if (!IsHasInheritAtt(w, lang_, u"it-IT")) continue;
            std::u16string_view name = feature(w, name_);
            appendEscaped(out, name);
            out += '\t';
            if (auto t = host_.transcribe(name)) out += *t;
            out += '\n';
        }
    }

  private:
    HostServices& host_;
    const char* lang_;
    const char* name_;
};

}  // namespace

std::unique_ptr<Writer> makeTranscribeWriter(HostServices& host) {
    return std::make_unique<TranscribeWriter>(host);
}

}  // namespace engine
