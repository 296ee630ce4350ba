// The three stages on arbitrary trees, with transcriptions from a lookup that keeps to its protocol, and
// allocation failures at a fuzzed call. Checked: the stages only append and set features (existing items
// keep their order and tags), token to word and word to phrase change nothing when run again, the pause
// rules hold on the result, and every block comes back once the tree is freed.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "support/byte_source.h"
#include "support/check.h"
#include "support/pronouncer.h"
#include "support/tree_gen.h"
#include "utils_host.h"

namespace {

struct Module {
    fuzz::Pronouncer host;
    Lang* lang = nullptr;
    LangProcessor* processor = nullptr;
};

Module& module() {
    static Module* m = [] {
        auto* made = new Module;
        made->lang = LangCreate(made->host.host(), nullptr, nullptr);
        FUZZ_CHECK(made->lang != nullptr && made->lang->processorCount == 1, "no processor");
        made->processor = made->lang->processors[0];
        return made;
    }();
    return *m;
}

std::u16string text(const char16_t* s) {
    return s == nullptr ? std::u16string() : std::u16string(s);
}

bool hasTag(Item* item, const char16_t* tag) {
    return text(item_feat_wstring(item, "tag")) == tag && item_feat_wstring(item, "tag") != nullptr;
}

bool inItalian(LangProcessor* p, Item* item) {
    return IsHasInheritAtt(item, "xml:lang", p->locale) != 0;
}

// What holds after word to phrase on a tree whose stages ran without failures.
void checkPauses(LangProcessor* p, Item* root) {
    const char16_t* wordTag = WordTagName();
    Item* last = nullptr;
    long run = 0;
    for (Item* word = utt_walk_next_tag(root, root, 1, wordTag); word != nullptr;
         word = utt_walk_next_tag(word, root, 1, wordTag)) {
        last = word;
        if (inItalian(p, word)) FUZZ_CHECK(text(item_feat_wstring(word, "break")) == u"1", "unmarked word");
        if (item_feat_wstring(word, "delay") != nullptr) {
            run = 0;
            continue;
        }
        run += static_cast<long>(text(item_feat_wstring(word, "name")).size());
        FUZZ_CHECK(run <= 39, "a run of words without pause sums to %ld", run);
    }
    if (last != nullptr) FUZZ_CHECK(item_feat_present(last, "delay") != 0, "last word without delay");
}

// Token to word gave each Italian token of type "text" a word and a digit token one word per digit.
void checkWords(LangProcessor* p, Item* root, const std::unordered_set<Item*>& hadWord) {
    const char16_t* tokenTag = TokenTagName();
    const char16_t* wordTag = WordTagName();
    for (Item* token = utt_walk_next_tag(root, root, 1, tokenTag); token != nullptr;
         token = utt_walk_next_tag(token, root, 1, tokenTag)) {
        if (hadWord.count(token) != 0 || !inItalian(p, token)) continue;
        std::u16string type = text(item_feat_wstring(token, "type"));
        size_t words = 0;
        for (Item* d = item_daughter(token); d != nullptr; d = item_next(d)) words += hasTag(d, wordTag);
        if (item_feat_wstring(token, "type") == nullptr) {
            Item* first = item_daughter(token);
            bool leaf = first != nullptr && item_feat_wstring(first, "tag") == nullptr;
            FUZZ_CHECK(words == (leaf ? 1u : 0u), "untyped token: %zu words", words);
        }
        if (type == u"text") FUZZ_CHECK(words == 1, "text token: %zu words", words);
        if (type == u"digit") {
            size_t digits = 0;
            for (char16_t c : text(item_feat_wstring(item_daughter(token), "text")))
                digits += c >= u'0' && c <= u'9';
            FUZZ_CHECK(words == digits, "%zu words for %zu digits", words, digits);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteSource in(data, size);
    Module& m = module();
    LangProcessor* p = m.processor;
    utils_fault_disarm_all();
    const size_t baseline = utils_live_blocks();

    const unsigned faultChoice = in.below(4);
    const long skip = in.u16() % 2048;
    const bool persistent = in.flag();
    fuzz::loadTranscriptions(in, m.host, 1500);
    Item* root = fuzz::buildTree(in);
    FUZZ_CHECK(root != nullptr, "no tree");

    // What stood before, in walk order, with its tags; and the items below which a word already lay.
    const std::vector<Item*> before = fuzz::walkOrder(root);
    std::vector<std::u16string> tagsBefore;
    std::unordered_set<Item*> hadWord;
    for (Item* item : before) {
        tagsBefore.push_back(text(item_feat_wstring(item, "tag")));
        if (utt_walk_next_tag(item, item, 1, WordTagName()) != nullptr) hadWord.insert(item);
    }

    const bool armed = faultChoice == 0;
    if (armed) utils_fault_arm(UTILS_FAULT_ALLOC, skip, persistent);

    FUZZ_CHECK(p->token2Word(p, root) == 0, "token2Word result");
    if (!armed) {
        checkWords(p, root, hadWord);
        std::string once = fuzz::dumpTree(root);
        p->token2Word(p, root);
        FUZZ_CHECK(fuzz::dumpTree(root) == once, "token2Word changed a tree it had done");
    }
    FUZZ_CHECK(p->word2Phone(p, root) == 0, "word2Phone result");
    FUZZ_CHECK(p->word2Phrase(p, root) == 0, "word2Phrase result");
    if (!armed) {
        checkPauses(p, root);
        std::string once = fuzz::dumpTree(root);
        p->word2Phrase(p, root);
        FUZZ_CHECK(fuzz::dumpTree(root) == once, "word2Phrase changed a tree it had done");
    }
    utils_fault_disarm_all();

    // Nothing removed or reordered, no tag rewritten.
    std::unordered_set<Item*> old(before.begin(), before.end());
    size_t next = 0;
    for (Item* item : fuzz::walkOrder(root)) {
        if (old.count(item) == 0) continue;
        FUZZ_CHECK(next < before.size() && item == before[next], "items reordered at %zu", next);
        FUZZ_CHECK(text(item_feat_wstring(item, "tag")) == tagsBefore[next], "tag rewritten at %zu", next);
        ++next;
    }
    FUZZ_CHECK(next == before.size(), "%zu of %zu items left", next, before.size());

    utt_free(root);
    FUZZ_CHECK(utils_live_blocks() == baseline, "leaked %zu blocks", utils_live_blocks() - baseline);
    return 0;
}
