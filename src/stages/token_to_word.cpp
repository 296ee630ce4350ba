// Token to word: gives token, sub and phoneme items of this language their word items.
#include "stages/literal_text.h"
#include "stages/stage_common.h"
#include "verbalize/word_lists.h"

namespace nlp_it {
namespace {

// The words of the digits 0..9, wide, from the converters' number words.
constexpr int kDigitCell = 8;
struct DigitWords {
    char16_t words[10][kDigitCell];
};

constexpr DigitWords makeDigitWords() {
    DigitWords t{};
    for (int d = 0; d < 10; ++d) {
        const char* word = UNIT_WORDS[d];
        for (int i = 0; word[i] != 0 && i + 1 < kDigitCell; ++i)
            t.words[d][i] = static_cast<char16_t>(word[i]);
    }
    return t;
}

constexpr bool digitWordsFit() {
    for (int d = 0; d < 10; ++d) {
        int length = 0;
        while (UNIT_WORDS[d][length] != 0) ++length;
        if (length >= kDigitCell) return false;
    }
    return true;
}
static_assert(digitWordsFit());

constexpr DigitWords kDigitWords = makeDigitWords();

constexpr char16_t kTypeText[] = u"text";
constexpr char16_t kTypeDigit[] = u"digit";
constexpr char16_t kEmpty[] = u"";

// The words a pass makes carry exactly "tag" and "name".
void makeWord(StageCall& call, Item* owner, const char16_t* wordTag, const char16_t* name) {
    call.addTagged(owner, wordTag, call.names.name, name);
}

const char16_t* firstDaughterText(const StageCall& call, Item* item) {
    Item* leaf = item_daughter(item);
    return leaf == nullptr ? nullptr : item_feat_wstring(leaf, call.names.text);
}

// A text leaf is a first daughter without "tag".
bool hasTextLeaf(const StageCall& call, Item* item) {
    Item* leaf = item_daughter(item);
    return leaf != nullptr && item_feat_wstring(leaf, call.names.tag) == nullptr;
}

// The new word goes after the existing daughters, so its name is the text of the first daughter there is
// now. Without a text leaf there is no text; the word then has an empty name, which the later stages pass
// over or count as nothing.
void makeWordFromLeaf(StageCall& call, Item* owner, const char16_t* wordTag) {
    const char16_t* text = firstDaughterText(call, owner);
    call.addTagged(owner, wordTag, call.names.name, text != nullptr ? text : kEmpty);
}

void makeDigitWords(StageCall& call, Item* token, const char16_t* wordTag) {
    const char16_t* text = firstDaughterText(call, token);
    if (text == nullptr) return;
    for (const char16_t* unit = text; *unit != 0; ++unit) {
        // Only "0" to "9" have a word; any other character is passed over.
        if (*unit < u'0' || *unit > u'9') continue;
        makeWord(call, token, wordTag, kDigitWords.words[*unit - u'0']);
    }
}

void tokenPass(StageCall& call, Item* root) {
    const char16_t* tokenTag = TokenTagName();
    const char16_t* wordTag = WordTagName();
    // Tokens mostly share their parent: asking the host for each cost 0.3% of the pipeline's
    // instructions (callgrind over fortunes-it). Words, whose parents differ, gain nothing by it.
    SharedLanguage language(call, root);
    // Without a word below the root before the pass, a token has one below it only once the pass gave
    // it one, and it never comes back to a token: a later token in walk order is no ancestor of an
    // earlier one. Asking about every token cost 0.2% of the pipeline's instructions (callgrind over
    // fortunes-it).
    const bool wordsBefore = hasWordBelow(root, wordTag);
    for (Item* token = utt_walk_next_tag(root, root, 1, tokenTag); token != nullptr;
         token = utt_walk_next_tag(token, root, 1, tokenTag)) {
        // The type first: a token of any other type (punctuation, most often) gets no word whatever
        // lies below it or whatever its language.
        const char16_t* type = item_feat_wstring(token, call.names.type);
        enum { kNone, kText, kDigit, kOther } kind = kNone;
        if (type != nullptr) {
            kind = equalsLiteral(type, kTypeText) ? kText : equalsLiteral(type, kTypeDigit) ? kDigit : kOther;
        }
        if (kind == kOther) continue;
        if (wordsBefore && hasWordBelow(token, wordTag)) continue;
        if (!language.inLanguage(token)) continue;
        if (kind == kNone) {
            if (hasTextLeaf(call, token)) makeWordFromLeaf(call, token, wordTag);
        } else if (kind == kText) {
            makeWordFromLeaf(call, token, wordTag);
        } else {
            makeDigitWords(call, token, wordTag);
        }
    }
}

// Holds one alias word at a time: the 1024-unit stack array for ordinary words, a host block for longer
// ones. The block is kept for the rest of the pass and grown only when a still longer run comes.
class AliasWord {
  public:
    AliasWord() = default;
    AliasWord(const AliasWord&) = delete;
    AliasWord& operator=(const AliasWord&) = delete;
    ~AliasWord() { kvt_free(heap_); }

    // The run copied and terminated, or nullptr when no buffer large enough can be had.
    const char16_t* hold(const char16_t* run, size_t length) {
        char16_t* target = local_;
        if (length >= kLocalSize) {
            if (length >= heapSize_) {
                auto* grown = static_cast<char16_t*>(kvt_safe_calloc((length + 1) * sizeof(char16_t)));
                if (grown == nullptr) return nullptr;
                kvt_free(heap_);
                heap_ = grown;
                heapSize_ = length + 1;
            }
            target = heap_;
        }
        kvt_wcsncpy(target, run, length);
        target[length] = 0;
        return target;
    }

  private:
    static constexpr size_t kLocalSize = 1024;
    char16_t local_[kLocalSize];
    char16_t* heap_ = nullptr;
    size_t heapSize_ = 0;
};

void addAliasWords(StageCall& call, LangProcessor* processor, Item* sub, const char16_t* wordTag,
                   const char16_t* alias, AliasWord& buffer) {
    // The length bounds every step, so a tokenizer reporting more than is left cannot walk past the end.
    const size_t length = kvt_wcslen(alias);
    size_t at = 0;
    while (at < length) {
        TokenType type = TOKEN_OTHER;
        int32_t n = processor->getToken(processor, alias + at, &type);
        size_t step = n > 0 ? static_cast<size_t>(n) : 0;
        if (step > length - at) step = length - at;
        if (type == TOKEN_WORD && step > 0) {
            // A run too long for any buffer we can get makes no word rather than a cut one.
            const char16_t* name = buffer.hold(alias + at, step);
            if (name != nullptr)
                makeWord(call, sub, wordTag, name);
            else
                call.lose();
        }
        at += step > 0 ? step : 1;
    }
}

void subPass(StageCall& call, LangProcessor* processor, Item* root) {
    const char16_t* subTag = SubTagName();
    const char16_t* wordTag = WordTagName();
    if (processor->getToken == nullptr) return;
    AliasWord buffer;
    for (Item* sub = utt_walk_next_tag(root, root, 1, subTag); sub != nullptr;
         sub = utt_walk_next_tag(sub, root, 1, subTag)) {
        if (hasWordBelow(sub, wordTag)) continue;
        if (!call.inLanguage(sub)) continue;
        const char16_t* alias = item_feat_wstring(sub, call.names.alias);
        if (alias == nullptr) continue;
        addAliasWords(call, processor, sub, wordTag, alias, buffer);
    }
}

void phonemePass(StageCall& call, Item* root) {
    const char16_t* phonemeTag = PhonemeTagName();
    const char16_t* wordTag = WordTagName();
    for (Item* phoneme = utt_walk_next_tag(root, root, 1, phonemeTag); phoneme != nullptr;
         phoneme = utt_walk_next_tag(phoneme, root, 1, phonemeTag)) {
        if (hasWordBelow(phoneme, wordTag)) continue;
        if (!call.inLanguage(phoneme)) continue;
        if (!hasTextLeaf(call, phoneme)) continue;
        makeWordFromLeaf(call, phoneme, wordTag);
    }
}

}  // namespace
}  // namespace nlp_it

extern "C" NLP_IT_API int IT_Token2Word(LangProcessor* processor, Item* root) {
    if (processor == nullptr || root == nullptr) return 0;
    nlp_it::StageCall call(processor);
    nlp_it::tokenPass(call, root);
    nlp_it::subPass(call, processor, root);
    nlp_it::phonemePass(call, root);
    return call.result();
}
