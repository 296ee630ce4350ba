// Small utterance trees built through the host library, a processor record filled as LangCreate fills it,
// and a host whose pronunciation lookup follows the protocol and counts its calls.
#ifndef NLP_IT_TESTS_STAGES_STAGE_FIXTURE_H
#define NLP_IT_TESTS_STAGES_STAGE_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/utf8.h"
#ifdef NLP_IT_TESTS_THROUGH_MODULE
#include "through_module.h"
#else
#include "module/processor_record.h"
#endif
#include "nlp_it.h"
#include "utils_host.h"

// ---- text ------------------------------------------------------------------------------------------------

inline std::u16string u16(const char16_t* s) {
    return s == nullptr ? std::u16string() : std::u16string(s);
}

// UTF-8 for readable failure messages.
inline std::string utf8(const std::u16string& s) {
    return engine::toUtf8(s);
}

// ---- tree ------------------------------------------------------------------------------------------------

class Tree {
  public:
    Tree() : root_(utt_create()) {}
    ~Tree() { utt_free(root_); }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    Item* root() const { return root_; }

  private:
    Item* root_;
};

inline Item* addItem(Item* owner, const std::vector<std::pair<const char*, std::u16string>>& features) {
    Item* item = item_add_daughter(owner, nullptr);
    for (const auto& [name, value] : features) item_set_wstring(item, name, value.c_str());
    return item;
}

inline Item* addTagged(Item* owner, const char16_t* tag) {
    return addItem(owner, {{"tag", tag}});
}

// A text leaf: "text" and no "tag".
inline Item* addLeaf(Item* owner, const std::u16string& text) {
    return addItem(owner, {{"text", text}});
}

// A token with an optional "type" and an optional text leaf.
inline Item* addToken(Item* owner, const char16_t* type, const char16_t* text) {
    Item* token = addTagged(owner, TokenTagName());
    if (type != nullptr) item_set_wstring(token, "type", type);
    if (text != nullptr) addLeaf(token, text);
    return token;
}

inline Item* addWord(Item* owner, const std::u16string& name) {
    return addItem(owner, {{"tag", WordTagName()}, {"name", name}});
}

inline std::u16string feat(Item* item, const char* name) {
    return u16(item_feat_wstring(item, name));
}

inline bool has(Item* item, const char* name) {
    return item_feat_present(item, name) != 0;
}

inline std::vector<Item*> daughters(Item* item) {
    std::vector<Item*> out;
    for (Item* d = item_daughter(item); d != nullptr; d = item_next(d)) out.push_back(d);
    return out;
}

// Items with the tag below `root`, in walk order.
inline std::vector<Item*> below(Item* root, const char16_t* tag) {
    std::vector<Item*> out;
    for (Item* i = utt_walk_next_tag(root, root, 1, tag); i != nullptr;
         i = utt_walk_next_tag(i, root, 1, tag))
        out.push_back(i);
    return out;
}

inline std::vector<std::string> names(const std::vector<Item*>& items, const char* feature = "name") {
    std::vector<std::string> out;
    for (Item* i : items) out.push_back(utf8(feat(i, feature)));
    return out;
}

// Every item and feature below `item`, in walk order: equal dumps mean an unchanged tree.
inline void dumpInto(Item* item, int depth, std::string& out) {
    out += std::string(static_cast<size_t>(depth) * 2, ' ');
    for (int i = 0; i < item_feat_count(item); ++i) {
        out += item_feat_name_at(item, i);
        out += '=';
        out += utf8(u16(item_feat_value_at(item, i)));
        out += ' ';
    }
    out += '\n';
    for (Item* d : daughters(item)) dumpInto(d, depth + 1, out);
}

inline std::string dump(Item* root) {
    std::string out;
    dumpInto(root, 0, out);
    return out;
}

// ---- host ------------------------------------------------------------------------------------------------

struct LookupCall {
    uint16_t lexicon;
    std::u16string word;
    bool withBuffer;
    int32_t a, b, c;
};

// The pronunciation lookup: the length without a buffer, the text and its terminator with one.
class FakeHost {
  public:
    FakeHost() {
        record.context = this;
        record.lookupPronunciation = &FakeHost::lookup;
    }
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    void say(const std::u16string& word, const std::string& transcription) { entries[word] = transcription; }
    // The reported length, apart from the text (for results of 0 or less).
    void report(const std::u16string& word, int32_t length) { lengths[word] = length; }

    size_t lengthCalls() const { return countCalls(false); }
    size_t fillCalls() const { return countCalls(true); }

    HostInterface record{};
    std::map<std::u16string, std::string> entries;
    std::map<std::u16string, int32_t> lengths;
    std::vector<LookupCall> calls;
    // Runs at every call, before the answer.
    std::function<void(const LookupCall&)> onCall;
    // A host may fill the buffer without a terminator: the reported length ends the text.
    bool writesTerminator = true;
    // A host may report more than it writes: the buffer's bytes after what it wrote are read as they are.
    int32_t overstates = 0;

  private:
    size_t countCalls(bool withBuffer) const {
        size_t n = 0;
        for (const LookupCall& call : calls) n += call.withBuffer == withBuffer ? 1 : 0;
        return n;
    }

    static int32_t lookup(void* context, uint16_t lexicon, const char16_t* word, char* buffer, int32_t a,
                          int32_t b, int32_t c) {
        auto* self = static_cast<FakeHost*>(context);
        std::u16string key = u16(word);
        self->calls.push_back({lexicon, key, buffer != nullptr, a, b, c});
        if (self->onCall) self->onCall(self->calls.back());
        auto reported = self->lengths.find(key);
        if (reported != self->lengths.end()) return reported->second;
        auto entry = self->entries.find(key);
        if (entry == self->entries.end()) return 0;
        if (buffer != nullptr)
            std::memcpy(buffer, entry->second.c_str(),
                        entry->second.size() + (self->writesTerminator ? 1 : 0));
        return static_cast<int32_t>(entry->second.size()) + self->overstates;
    }
};

// ---- processor -------------------------------------------------------------------------------------------

// Through the module: a copy of the record LangCreate made, which a host may pass as well as the record.
inline LangProcessor makeProcessor(FakeHost* host = nullptr, int32_t lexiconId = 7) {
    LangProcessor processor{};
#ifdef NLP_IT_TESTS_THROUGH_MODULE
    processor = through_module::record();
#else
    nlp_it::fillProcessor(&processor, nullptr, nullptr, nullptr);
#endif
    processor.host = host != nullptr ? &host->record : nullptr;
    processor.lexiconId = lexiconId;
    return processor;
}

// Disarms every failure point and, once everything declared after it is gone, checks that the test gave
// back every block it took.
class LeakGuard {
  public:
    LeakGuard() : liveAtStart_((utils_fault_disarm_all(), utils_live_blocks())) {}
    ~LeakGuard() {
        utils_fault_disarm_all();
        EXPECT_EQ(utils_live_blocks(), liveAtStart_) << "blocks leaked or freed twice";
    }
    LeakGuard(const LeakGuard&) = delete;
    LeakGuard& operator=(const LeakGuard&) = delete;

  private:
    size_t liveAtStart_;
};

// A fixture with one tree and the Italian processor record over a fake host.
class StageTest : public ::testing::Test {
  protected:
    Item* root() const { return tree_.root(); }

    LeakGuard guard_;
    Tree tree_;
    FakeHost host_;
    LangProcessor processor_ = makeProcessor(&host_);
};

#endif  // NLP_IT_TESTS_STAGES_STAGE_FIXTURE_H
