// The hash of the data a front end runs on, for --version and the JSON outputs: the same data and options
// give the same hash whatever the build. FNV-1a over 64 bits of a sequence of pieces, each its bytes and a
// zero byte:
//   "nlp-it <version>", "typography" or "raw", "normalizer" or "no normalizer", "rules" or "no rules",
//   "citation forms" or "function words unstressed", "foreign read", "foreign spell" or "foreign remove",
//   each embedded data file of the manifest (engine/data_manifest.cmake) in its order, its path then its text
//   (the normalizer's, under normalize/, only with the normalizer), "learned_rules" and their text as read at
//   open ("none" without them), then "system lexicon <size> <fingerprint>", "no system lexicon" or "system
//   lexicon off", then for each user lexicon in the order given "lexicon <16 hex digits>", the FNV-1a of the
//   bytes loaded from it (not read again: a file changed or a pipe drained since gives the words' source, not
//   its present text).
// The system lexicon is named by its size and its fingerprint (FestivalLexicon::fingerprint) rather than
// read whole, so that asking costs no more than opening it.
#include <cstdio>

#include "data_files.h"
#include "frontend_internal.h"

#ifndef NLP_IT_VERSION
#define NLP_IT_VERSION "0.0.0"
#endif

namespace frontend {

namespace {

class Fnv {
  public:
    void piece(std::string_view bytes) {
        for (unsigned char c : bytes) h_ = (h_ ^ c) * 0x100000001B3u;
        h_ = h_ * 0x100000001B3u;  // the zero byte
    }
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = 0xCBF29CE484222325u;
};

}  // namespace

std::string dataHash(const nlp_it_frontend& fe) {
    const nlp_it_config& c = fe.config;
    Fnv h;
    h.piece(std::string("nlp-it ") + NLP_IT_VERSION);
    h.piece(c.raw ? "raw" : "typography");
    h.piece(c.normalize ? "normalizer" : "no normalizer");
    h.piece(c.rules ? "rules" : "no rules");
    h.piece(c.citation ? "citation forms" : "function words unstressed");
    h.piece(std::string("foreign ") + engine::foreignPolicyName(c.foreign));
    for (const engine::DataFile& f : engine::dataFiles()) {
        if (!c.normalize && f.path.starts_with("normalize/")) continue;
        h.piece(f.path);
        h.piece(f.text);
    }
    h.piece("learned_rules");
    if (const pronounce::LearnedTables* learned = fe.learnedRules.tables.get())
        h.piece(learned->text());  // read at open, not built in
    else
        h.piece("none");
    const pronounce::FestivalLexicon* lexicon = fe.systemLexicon.lexicon.get();
    if (!c.systemLexicon) {
        h.piece("system lexicon off");
    } else if (!lexicon || !lexicon->isOpen()) {
        h.piece("no system lexicon");
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "system lexicon %zu %016llx", lexicon->size(),
                      static_cast<unsigned long long>(lexicon->fingerprint()));
        h.piece(text);
    }
    for (uint64_t file : fe.lexicon.fileHashes()) {
        char text[40];
        std::snprintf(text, sizeof text, "lexicon %016llx", static_cast<unsigned long long>(file));
        h.piece(text);
    }
    char text[32];
    std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(h.value()));
    return text;
}

}  // namespace frontend
