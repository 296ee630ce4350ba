// The three stages on arbitrary trees, with transcriptions from a lookup that keeps to its protocol, and
// allocation failures at a fuzzed call. Checked: the stages only append and set features (existing items
// keep their order and tags), token to word and word to phrase change nothing when run again, the pause
// rules hold on the result, and every block comes back once the tree is freed.
#include <cstdint>
#include <cstring>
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
    const char16_t* own = item_feat_wstring(item, "tag");
    return own != nullptr && kvt_wcscmp(own, tag) == 0;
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

// The new words that are direct daughters of the item, by name.
std::vector<std::u16string> newWordNames(Item* item, const std::unordered_set<Item*>& old) {
    std::vector<std::u16string> names;
    for (Item* d = item_daughter(item); d != nullptr; d = item_next(d)) {
        if (old.count(d) == 0 && hasTag(d, WordTagName()))
            names.push_back(text(item_feat_wstring(d, "name")));
    }
    return names;
}

// Whether a word lay below the item when its pass came: one from before, or a new one whose parent is of
// a kind an earlier pass serves.
bool wordBelowAtPass(Item* item, const std::unordered_set<Item*>& old,
                     const std::unordered_set<Item*>& hadWord,
                     std::initializer_list<const char16_t*> earlierOwners) {
    if (hadWord.count(item) != 0) return true;
    for (Item* w = utt_walk_next_tag(item, item, 1, WordTagName()); w != nullptr;
         w = utt_walk_next_tag(w, item, 1, WordTagName())) {
        if (old.count(w) != 0) continue;
        for (const char16_t* owner : earlierOwners)
            if (hasTag(item_parent(w), owner)) return true;
    }
    return false;
}

// A sub item with no word below it after the token pass speaks the letter runs of its alias, as the
// tokenizer cuts them; a phoneme item with no word below it after both, the text of its text leaf.
void checkAliasAndPhonemeWords(LangProcessor* p, Item* root, const std::unordered_set<Item*>& old,
                               const std::unordered_set<Item*>& hadWord) {
    for (Item* sub = utt_walk_next_tag(root, root, 1, SubTagName()); sub != nullptr;
         sub = utt_walk_next_tag(sub, root, 1, SubTagName())) {
        std::vector<std::u16string> expected;
        const char16_t* alias = item_feat_wstring(sub, "alias");
        if (alias != nullptr && inItalian(p, sub) && !wordBelowAtPass(sub, old, hadWord, {TokenTagName()})) {
            for (const char16_t* at = alias; *at != 0;) {
                TokenType type = TOKEN_OTHER;
                int32_t n = p->getToken(p, at, &type);
                FUZZ_CHECK(n > 0, "no token in a non-empty alias");
                if (type == TOKEN_WORD) expected.emplace_back(at, static_cast<size_t>(n));
                at += n;
            }
        }
        FUZZ_CHECK(newWordNames(sub, old) == expected, "sub: %zu alias words, %zu expected",
                   newWordNames(sub, old).size(), expected.size());
    }
    for (Item* phoneme = utt_walk_next_tag(root, root, 1, PhonemeTagName()); phoneme != nullptr;
         phoneme = utt_walk_next_tag(phoneme, root, 1, PhonemeTagName())) {
        std::vector<std::u16string> expected;
        Item* first = item_daughter(phoneme);
        if (first != nullptr && item_feat_wstring(first, "tag") == nullptr && inItalian(p, phoneme) &&
            !wordBelowAtPass(phoneme, old, hadWord, {TokenTagName(), SubTagName()}))
            expected.push_back(text(item_feat_wstring(first, "text")));
        FUZZ_CHECK(newWordNames(phoneme, old) == expected, "phoneme: %zu words, %zu expected",
                   newWordNames(phoneme, old).size(), expected.size());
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
        // Each scan starts over from the first word, as the rule reads.
        std::vector<long> lengths;
        std::vector<char> paused;
        for (Item* word : words_) {
            const char16_t* name = item_feat_wstring(word, "name");
            lengths.push_back(name == nullptr ? 0 : static_cast<long>(kvt_wcslen(name)));
            paused.push_back(pauses_[word].hasDelay);
        }
        for (bool split = true; split;) {
            split = false;
            std::vector<size_t> run;
            long sum = 0;
            for (size_t i = 0; i < words_.size(); ++i) {
                if (paused[i]) {
                    run.clear();
                    sum = 0;
                    continue;
                }
                sum += lengths[i];
                run.push_back(i);
                if (sum > 39) {
                    const size_t marked = run[run.size() / 2];
                    paused[marked] = 1;
                    pauses_[words_[marked]].hasDelay = true;
                    pauses_[words_[marked]].delay = u"short";
                    split = true;
                    break;
                }
            }
        }
        if (!words_.empty() && !paused.back()) {
            pauses_[words_.back()].hasDelay = true;
            pauses_[words_.back()].delay = u"long";
        }
    }

    std::vector<Item*> words_;
    std::unordered_map<Item*, Item*> before_;
    std::unordered_map<Item*, Pause> pauses_;
};

// Word to phone as its rules read: each looked-up word gets, after the daughters it had, one syllable per
// non-empty "|" piece of its transcription, stressed when a phone ends in a digit, with one phone per
// non-empty "-" piece named from the phone table (a key the table lacks may be named as the stage likes).
// Then every syllable in this language, whoever made it and whatever lies in it, marks the coda
// consonants below it that follow the first vowel below it.
class PhoneModel {
  public:
    struct Phone {
        bool known;
        std::u16string name;
    };
    struct Syllable {
        std::u16string tone;
        std::vector<Phone> phones;
    };

    PhoneModel(LangProcessor* p, Item* root, const fuzz::Pronouncer& lookup) : processor_(p), root_(root) {
        for (Item* phone = utt_walk_next_tag(root, root, 1, PhoneTagName()); phone != nullptr;
             phone = utt_walk_next_tag(phone, root, 1, PhoneTagName()))
            unmarked_[phone] = text(item_feat_wstring(phone, "name"));
        for (Item* word = utt_walk_next_tag(root, root, 1, WordTagName()); word != nullptr;
             word = utt_walk_next_tag(word, root, 1, WordTagName())) {
            Expected e{word, countDaughters(word), {}, true};
            if (!inItalian(p, word)) {
                expected_.push_back(e);
                continue;
            }
            if (hasTag(item_parent(word), PhonemeTagName())) continue;  // the host builds those
            if (const std::string* t = lookup.transcriptionFor(item_feat_wstring(word, "name"))) {
                // A handful of answers serve every word: each is cut once.
                auto done = cuts_.find(t);
                if (done == cuts_.end()) done = cuts_.emplace(t, cut(*t)).first;
                e.syllables = done->second;
            }
            expected_.push_back(std::move(e));
        }
    }

    void check() const {
        for (const Expected& e : expected_) {
            std::vector<Item*> added;
            size_t index = 0;
            for (Item* d = item_daughter(e.word); d != nullptr; d = item_next(d), ++index)
                if (index >= e.daughtersBefore) added.push_back(d);
            FUZZ_CHECK(added.size() == e.syllables.size(), "%zu syllables, %zu expected", added.size(),
                       e.syllables.size());
            for (size_t i = 0; i < added.size(); ++i) {
                const Syllable& want = e.syllables[i];
                FUZZ_CHECK(hasTag(added[i], SyllableTagName()), "syllable %zu untagged", i);
                FUZZ_CHECK(text(item_feat_wstring(added[i], "tone")) == want.tone, "syllable %zu tone", i);
                std::vector<Item*> phones;
                for (Item* d = item_daughter(added[i]); d != nullptr; d = item_next(d)) phones.push_back(d);
                FUZZ_CHECK(phones.size() == want.phones.size(), "syllable %zu: %zu phones, %zu expected", i,
                           phones.size(), want.phones.size());
                for (size_t j = 0; j < phones.size(); ++j) {
                    FUZZ_CHECK(hasTag(phones[j], PhoneTagName()), "phone %zu untagged", j);
                    unmarked_[phones[j]] = want.phones[j].known ? want.phones[j].name
                                                                : text(item_feat_wstring(phones[j], "name"));
                }
            }
        }
        checkMarks();
    }

  private:
    // The mark pass over the tree as it now stands, from the names before any mark.
    void checkMarks() const {
        static const std::u16string kCoda = u"pbtdkglrmn\u0272";
        std::unordered_map<Item*, std::u16string> names = unmarked_;
        const char16_t* phoneTag = PhoneTagName();
        for (Item* syllable = utt_walk_next_tag(root_, root_, 1, SyllableTagName()); syllable != nullptr;
             syllable = utt_walk_next_tag(syllable, root_, 1, SyllableTagName())) {
            if (!inItalian(processor_, syllable)) continue;
            bool vowelSeen = false;
            for (Item* phone = utt_walk_next_tag(syllable, syllable, 1, phoneTag); phone != nullptr;
                 phone = utt_walk_next_tag(phone, syllable, 1, phoneTag)) {
                auto known = names.find(phone);
                if (known == names.end()) {
                    // Made by the host for a phoneme word: a mark does not change whether it is a vowel.
                    const std::u16string name = text(item_feat_wstring(phone, "name"));
                    vowelSeen = vowelSeen || (!name.empty() && IsIPAVowel(name[0]) != 0);
                    continue;
                }
                std::u16string& name = known->second;
                if (!vowelSeen) {
                    vowelSeen = !name.empty() && IsIPAVowel(name[0]) != 0;
                } else if (name.size() == 1 && kCoda.find(name[0]) != std::u16string::npos) {
                    name += u'\u031A';
                }
            }
        }
        for (const auto& [phone, name] : names) {
            const std::u16string got = text(item_feat_wstring(phone, "name"));
            FUZZ_CHECK(got == name, "phone named %s, not %s", fuzz::utf8(got).c_str(),
                       fuzz::utf8(name).c_str());
        }
    }

    struct Expected {
        Item* word;
        size_t daughtersBefore;
        std::vector<Syllable> syllables;
        bool unused;
    };

    static size_t countDaughters(Item* item) {
        size_t n = 0;
        for (Item* d = item_daughter(item); d != nullptr; d = item_next(d)) ++n;
        return n;
    }

    static std::vector<std::string> pieces(const std::string& text, char separator) {
        std::vector<std::string> out;
        std::string piece;
        for (char c : text + separator) {
            if (c != separator) {
                piece += c;
            } else if (!piece.empty()) {
                out.push_back(piece);
                piece.clear();
            }
        }
        return out;
    }

    static std::vector<Syllable> cut(const std::string& transcription) {
        static const std::pair<const char*, const char16_t*> kTable[] = {
            {"#", u"#"},      {"a", u"a"},      {"e", u"e"},       {"i", u"i"},       {"o", u"o"},
            {"u", u"u"},      {"O", u"\u0254"}, {"E", u"\u025B"},  {"j", u"j"},       {"J", u"\u0272"},
            {"L", u"\u028E"}, {"S", u"\u0283"}, {"w", u"w"},       {"z", u"z"},       {"p", u"p"},
            {"b", u"b"},      {"t", u"t"},      {"d", u"d"},       {"k", u"k"},       {"g", u"\u0261"},
            {"f", u"f"},      {"v", u"v"},      {"s", u"s"},       {"m", u"m"},       {"n", u"n"},
            {"r", u"r"},      {"l", u"l"},      {"ts", u"\u02A6"}, {"tS", u"\u02A7"}, {"dZ", u"\u02A4"},
            {"dz", u"\u02A3"}};
        std::vector<Syllable> out;
        for (const std::string& piece :
             pieces(transcription.substr(0, std::strlen(transcription.c_str())), '|')) {
            Syllable syllable{u"0", {}};
            for (std::string phone : pieces(piece, '-')) {
                if (phone.back() >= '0' && phone.back() <= '9') {
                    syllable.tone = u"1";
                    phone.pop_back();
                }
                Phone made{phone.empty(), u""};  // a lone digit: the empty name of the end entry
                for (const auto& [key, ipa] : kTable) {
                    if (phone == key) made = Phone{true, ipa};
                }
                syllable.phones.push_back(made);
            }
            out.push_back(std::move(syllable));
        }
        return out;
    }

    LangProcessor* processor_;
    Item* root_;
    std::unordered_map<const std::string*, std::vector<Syllable>> cuts_;
    std::vector<Expected> expected_;
    mutable std::unordered_map<Item*, std::u16string> unmarked_;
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

    // Memory-limit mode: from the skip-th allocation on (or at that one only), allocations fail. Each
    // stage then reports a failure that fired during it with a negative result, and returns 0 otherwise.
    const bool armed = faultChoice == 0;
    if (armed) utils_fault_arm(UTILS_FAULT_ALLOC, skip, persistent);
    long callsBefore = 0;
    bool firedBefore = false;
    auto checkResult = [&](int rc, const char* stage) {
        const long calls = utils_fault_calls(UTILS_FAULT_ALLOC);
        const bool fired = utils_fault_fired(UTILS_FAULT_ALLOC) != 0;
        // A failure fired in this stage when the fired flag turned on here, or when every call fails and
        // this stage made some.
        const bool firedHere =
            armed && ((fired && !firedBefore) || (persistent && fired && calls > callsBefore));
        FUZZ_CHECK(rc == (firedHere ? UTILS_NO_MEMORY : 0), "%s result %d, failure fired: %d", stage, rc,
                   firedHere ? 1 : 0);
        callsBefore = calls;
        firedBefore = fired;
    };

    checkResult(p->token2Word(p, root), "token2Word");
    if (!armed) {
        checkWords(p, root, hadWord);
        checkAliasAndPhonemeWords(p, root, std::unordered_set<Item*>(before.begin(), before.end()), hadWord);
        std::u16string once = fuzz::fingerprint(root);
        p->token2Word(p, root);
        FUZZ_CHECK(fuzz::fingerprint(root) == once, "token2Word changed a tree it had done");
    }
    std::unique_ptr<PhoneModel> phones;
    if (!armed) phones = std::make_unique<PhoneModel>(p, root, m.host);
    checkResult(p->word2Phone(p, root), "word2Phone");
    if (!armed) phones->check();
    std::unique_ptr<PhraseModel> model;
    if (!armed) model = std::make_unique<PhraseModel>(p, root);
    checkResult(p->word2Phrase(p, root), "word2Phrase");
    if (!armed) {
        model->check(root);
        checkPauses(p, root);
        std::u16string once = fuzz::fingerprint(root);
        p->word2Phrase(p, root);
        FUZZ_CHECK(fuzz::fingerprint(root) == once, "word2Phrase changed a tree it had done");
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
