// --transcribe: each word in Italian with the transcription the host's lookup gives it.
#include "output.h"
#include "safe_text.h"
#include "tree/tree_walk.h"

namespace engine {

namespace {

class TranscribeWriter : public Writer {
  public:
    explicit TranscribeWriter(HostServices& host) : host_(host) {}

    void sentence(Item* root, std::string& out) override {
        const char16_t* word = WordTagName();
        for (Item* w = utt_walk_next_tag(root, root, 1, word); w; w = utt_walk_next_tag(w, root, 1, word)) {
            if (!IsHasInheritAtt(w, "xml:lang", u"it-IT")) continue;
            std::u16string_view name = feature(w, "name");
            appendEscaped(out, name);
            out += '\t';
            if (auto t = host_.transcribe(name)) out += *t;
            out += '\n';
        }
    }

  private:
    HostServices& host_;
};

}  // namespace

std::unique_ptr<Writer> makeTranscribeWriter(HostServices& host) {
    return std::make_unique<TranscribeWriter>(host);
}

}  // namespace engine
