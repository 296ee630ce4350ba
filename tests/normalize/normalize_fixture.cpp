/*
 * Runs a text through the language module with a normalizer attached, and flattens the resulting
 * sentence trees into one string for the tests to compare. The sink writes a sub tag as its alias
 * in brackets, a token as its leaf's text, and a bar between sentences. The loaded module, lexicon
 * and pronouncer are shared by all calls, while the builder, normalizer and reporter are made anew
 * for each.
 */
#include "normalize_fixture.h"

#include <cstdio>
#include <memory>

#include "normalize/normalizer.h"
#include "pronounce/lexicon.h"
#include "pronounce/pronouncer.h"
#include "tree/host_services.h"
#include "tree/module_loader.h"
#include "tree/text_builder.h"
#include "tree/tree_walk.h"
#include "utf8.h"

namespace {

// The order of the members matters: the host takes the lexicon's address and the module takes the
// host's record, so each must be built before its user and destroyed after it.
struct Loaded {
    engine::Lexicon lexicon;
    engine::HostServices host{&lexicon, false};
    engine::LoadedModule module{NLP_IT_MODULE, host.record()};
    // The system lexicon, for the capital words it has ("TOTALE").
    pronounce::Pronouncer pronouncer{pronounce::Settings{}};
};

Loaded& loaded() {
    static Loaded l;
    return l;
}

class Collect : public engine::SentenceSink {
  public:
    explicit Collect(Heard& heard) : heard_(heard) {}
    void sentence(Item* root) override {
        // No bar before the first sentence; add() then supplies the space after it, as in ". |
        // Chiuso".
        if (!heard_.words.empty()) heard_.words += " |";
        engine::walkTree(
            root,
            [&](Item* item, int) {
                if (engine::hasTag(item, SubTagName())) {
                    add("[" + engine::toUtf8(engine::feature(item, "alias")) + "]");
                    const std::string cls = engine::toUtf8(engine::feature(item, "class"));
                    if (!cls.empty()) heard_.classes.push_back(cls);
                    return false;
                }
                if (engine::hasTag(item, TokenTagName())) {
                    if (Item* leaf = item_daughter(item)) add(engine::toUtf8(engine::feature(leaf, "text")));
                    return false;
                }
                return true;
            },
            [](Item*, int) {});
    }

  private:
    void add(const std::string& w) {
        if (!heard_.words.empty()) heard_.words += ' ';
        heard_.words += w;
    }
    Heard& heard_;
};

}  // namespace

Heard hear(const std::string& utf8, bool normalize) {
    Heard heard;
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* notes = open_memstream(&buffer, &size);
    {
        engine::Reporter reporter(true, notes);
        Collect sink(heard);
        engine::TreeBuilder builder(loaded().module.processor(), loaded().module.converter(), reporter, sink,
                                    false);
        auto normalizer = engine::normalize::makeNormalizer(
            {normalize}, loaded().module.converter(), reporter,
            [](std::u16string_view word) { return loaded().pronouncer.knows(engine::foldCase(word)); });
        builder.setNormalizer(normalizer.get());
        std::u16string text;
        if (engine::decodeUtf8(utf8, text)) ADD_FAILURE() << "bad UTF-8 in a case";
        builder.plainText(text);
        builder.finish();
    }
    // The stream sets buffer and size only on a flush or close, so it is closed before they are
    // read, and after the block above has destroyed the reporter that holds it.
    std::fclose(notes);
    heard.notes.assign(buffer, size);
    std::free(buffer);
    return heard;
}

void expectHeard(const ReadingCase* cases, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        SCOPED_TRACE(cases[k].text);
        EXPECT_EQ(hear(cases[k].text).words, cases[k].heard);
    }
}
