// The three stages on arbitrary trees, with transcriptions from a lookup that keeps to its protocol, and
// allocation failures at a fuzzed call. Checked: the stages only append and set features (existing items
// keep their order and tags), token to word and word to phrase change nothing when run again, the pause
// rules hold on the result, and every block comes back once the tree is freed.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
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

// Token to word gave each Italian token that had no word its words, named as its rules say: the text of
// its first daughter (empty when there is none to read) for type "text" and for an untyped token with a
// text leaf, one digit word per ASCII digit for type "digit", none for any other type.
void checkWords(LangProcessor* p, Item* root, const std::unordered_set<Item*>& hadWord) {
    static constexpr const char16_t* kDigitWords[] = {u"zero",   u"uno", u"due",   u"tre",  u"quattro",
                                                      u"cinque", u"sei", u"sette", u"otto", u"nove"};
    const char16_t* tokenTag = TokenTagName();
    const char16_t* wordTag = WordTagName();
    for (Item* token = utt_walk_next_tag(root, root, 1, tokenTag); token != nullptr;
         token = utt_walk_next_tag(token, root, 1, tokenTag)) {
        if (hadWord.count(token) != 0 || !inItalian(p, token)) continue;
        std::vector<std::u16string> names;
        for (Item* d = item_daughter(token); d != nullptr; d = item_next(d)) {
            if (hasTag(d, wordTag)) names.push_back(text(item_feat_wstring(d, "name")));
        }
        Item* first = item_daughter(token);
        const std::u16string leafText = text(item_feat_wstring(first, "text"));
        std::vector<std::u16string> expected;
        const char16_t* type = item_feat_wstring(token, "type");
        if (type == nullptr) {
            if (first != nullptr && item_feat_wstring(first, "tag") == nullptr) expected.push_back(leafText);
        } else if (text(type) == u"text") {
            expected.push_back(leafText);
        } else if (text(type) == u"digit") {
            for (char16_t c : leafText) {
                if (c >= u'0' && c <= u'9') expected.push_back(kDigitWords[c - u'0']);
            }
        }
        FUZZ_CHECK(names == expected, "token with type %s: %zu words, %zu expected",
                   type == nullptr ? "(none)" : fuzz::utf8(type).c_str(), names.size(), expected.size());
    }
}

// Word to phrase as its rules read, pass by pass, on the tree before the stage ran: the nearest word
// before an item is the last word ahead of it in walk order, and the long-run split restarts its scan
// after every mark. The stage's result must match it word for word.
struct Pause {
    bool hasDelay = false;
    std::u16string delay;
    bool hasTime = false;
    std::u16string time;
    bool marked = false;
};

class PhraseModel {
  public:
    PhraseModel(LangProcessor* p, Item* root) {
        const char16_t* wordTag = WordTagName();
        Item* lastWord = nullptr;
        for (Item* item : fuzz::walkOrder(root)) {
            if (item == root) continue;
            before_[item] = lastWord;
            if (hasTag(item, wordTag)) {
                lastWord = item;
                words_.push_back(item);
                Pause& pause = pauses_[item];
                pause.hasDelay = item_feat_present(item, "delay") != 0;
                pause.delay = text(item_feat_wstring(item, "delay"));
                pause.hasTime = item_feat_present(item, "time") != 0;
                pause.time = text(item_feat_wstring(item, "time"));
                pause.marked = item_feat_present(item, "break") != 0;
            }
        }
        const std::vector<Item*> items = fuzz::walkOrder(root);
        for (Item* item : items) {
            if (item == root || !hasTag(item, BreakTagName())) continue;
            Item* word = before_[item];
            if (word == nullptr) continue;
            pauses_[word].hasDelay = true;
            pauses_[word].delay = u"break";
            if (item_feat_present(item, "time")) {
                pauses_[word].hasTime = true;
                pauses_[word].time = text(item_feat_wstring(item, "time"));
            }
        }
        for (Item* item : items) {
            if (item == root || !hasTag(item, TokenTagName())) continue;
            if (text(item_feat_wstring(item, "type")) != u"punc") continue;
            Item* word = before_[item];
            if (word == nullptr || pauses_[word].hasDelay) continue;
            std::u16string mark = text(item_feat_wstring(item_daughter(item), "text"));
            bool pause = !mark.empty() && kvt_wcschr(p->pauseMarks, mark[0]) != nullptr;
            pauses_[word].hasDelay = true;
            pauses_[word].delay = pause ? u"long" : u"short";
        }
        for (Item* word : words_) {
            if (inItalian(p, word)) pauses_[word].marked = true;
        }
        splitLongRuns();
    }

    void check(Item* root) {
        const std::vector<Item*> after = wordsBelow(root);
        FUZZ_CHECK(after == words_, "word to phrase changed the words");
        for (size_t i = 0; i < words_.size(); ++i) {
            Item* word = words_[i];
            const Pause& want = pauses_[word];
            FUZZ_CHECK((item_feat_present(word, "delay") != 0) == want.hasDelay, "word %zu: delay presence",
                       i);
            FUZZ_CHECK(text(item_feat_wstring(word, "delay")) == want.delay, "word %zu: delay %s, not %s", i,
                       fuzz::utf8(text(item_feat_wstring(word, "delay"))).c_str(),
                       fuzz::utf8(want.delay).c_str());
            FUZZ_CHECK((item_feat_present(word, "time") != 0) == want.hasTime, "word %zu: time presence", i);
            FUZZ_CHECK(text(item_feat_wstring(word, "time")) == want.time, "word %zu: time", i);
            FUZZ_CHECK((item_feat_present(word, "break") != 0) == want.marked, "word %zu: break mark", i);
        }
    }

  private:
    static std::vector<Item*> wordsBelow(Item* root) {
        std::vector<Item*> out;
        for (Item* w = utt_walk_next_tag(root, root, 1, WordTagName()); w != nullptr;
             w = utt_walk_next_tag(w, root, 1, WordTagName()))
            out.push_back(w);
        return out;
    }

    void splitLongRuns() {
        for (bool split = true; split;) {
            split = false;
            std::vector<Item*> run;
            long sum = 0;
            for (Item* word : words_) {
                if (pauses_[word].hasDelay) {
                    run.clear();
                    sum = 0;
                    continue;
                }
                sum += static_cast<long>(text(item_feat_wstring(word, "name")).size());
                run.push_back(word);
                if (sum > 39) {
                    Pause& marked = pauses_[run[run.size() / 2]];
                    marked.hasDelay = true;
                    marked.delay = u"short";
                    split = true;
                    break;
                }
            }
        }
        if (!words_.empty() && !pauses_[words_.back()].hasDelay) {
            pauses_[words_.back()].hasDelay = true;
            pauses_[words_.back()].delay = u"long";
        }
    }

    std::vector<Item*> words_;
    std::unordered_map<Item*, Item*> before_;
    std::unordered_map<Item*, Pause> pauses_;
};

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
    fuzz::loadTranscriptions(in, m.host, 1100);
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
    std::unique_ptr<PhraseModel> model;
    if (!armed) model = std::make_unique<PhraseModel>(p, root);
    FUZZ_CHECK(p->word2Phrase(p, root) == 0, "word2Phrase result");
    if (!armed) {
        model->check(root);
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
