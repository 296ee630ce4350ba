// What the reliability tests share: the module created through LangCreate with a host record whose lookup
// keeps to its protocol, a small tree that reaches every pass of every stage, and the live-block check.
#ifndef NLP_IT_TESTS_RELIABILITY_SUPPORT_H
#define NLP_IT_TESTS_RELIABILITY_SUPPORT_H

#include <gtest/gtest.h>

#include <string>

#include "nlp_it.h"
#include "support/pronouncer.h"
#include "support/tree_gen.h"
#include "utils_host.h"

namespace reliability {

// One language object for a test, made and destroyed through the public entry points.
class Module {
  public:
    explicit Module(const char* rules = nullptr) {
        host_.add("t-a1-n|t-o");
        host_.add("k-a1|z-a");
        host_.add("d-u1|e");
        host_.add("p-O1-s|t-a");
        host_.add("", 0);
        lang_ = LangCreate(host_.host(), nullptr, rules);
    }
    ~Module() {
        if (lang_ != nullptr) lang_->destroy(lang_);
    }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    Lang* lang() const { return lang_; }
    LangProcessor* processor() const {
        return lang_ != nullptr && lang_->processorCount > 0 ? lang_->processors[0] : nullptr;
    }
    const HConverter* converter() const { return lang_ != nullptr ? lang_->converter : nullptr; }
    fuzz::Pronouncer& host() { return host_; }

  private:
    fuzz::Pronouncer host_;
    Lang* lang_ = nullptr;
};

inline Item* addItem(Item* owner, const char16_t* tag) {
    Item* item = item_add_daughter(owner, nullptr);
    if (item != nullptr && tag != nullptr) item_set_wstring(item, "tag", tag);
    return item;
}

inline Item* addToken(Item* owner, const char16_t* type, const char16_t* text) {
    Item* token = addItem(owner, TokenTagName());
    if (type != nullptr) item_set_wstring(token, "type", type);
    if (text != nullptr) item_set_wstring(item_add_daughter(token, nullptr), "text", text);
    return token;
}

// Text, digit, punctuation and untyped tokens, a sub with an alias, a phoneme with "ph", a break with a
// time, and an element in another language: every pass of the three stages has something to do.
inline Item* sampleTree() {
    Item* root = utt_create();
    item_set_wstring(root, "xml:lang", u"it-IT");
    addToken(root, u"text", u"Il");
    addToken(root, u"digit", u"2024");
    addToken(root, u"punc", u",");
    Item* sub = addItem(root, SubTagName());
    item_set_wstring(sub, "alias", u"via venti settembre");
    Item* phoneme = addItem(root, PhonemeTagName());
    item_set_wstring(phoneme, "ph", u"t-a1-n|t-o");
    item_set_wstring(item_add_daughter(phoneme, nullptr), "text", u"tanto");
    Item* pause = addItem(root, BreakTagName());
    item_set_wstring(pause, "time", u"300ms");
    addToken(root, u"text", u"precipitevolissimevolmente");
    addToken(root, u"text", u"casa");
    Item* english = addItem(root, nullptr);
    item_set_wstring(english, "xml:lang", u"en-US");
    addToken(english, u"text", u"house");
    addToken(root, u"punc", u".");
    addToken(root, nullptr, u"fine");
    return root;
}

inline void runStages(LangProcessor* p, Item* root) {
    p->token2Word(p, root);
    p->word2Phone(p, root);
    p->word2Phrase(p, root);
}

}  // namespace reliability

#endif  // NLP_IT_TESTS_RELIABILITY_SUPPORT_H
