// Word to phone: syllables with stress tones and IPA phones from the host's transcription, then the
// no-release mark on coda consonants.
#include "stages/phone_table.h"
#include "stages/stage_common.h"

namespace nlp_it {
namespace {

constexpr size_t kFirstBufferSize = 1024;
constexpr char16_t kToneStressed[] = u"1";
constexpr char16_t kToneUnstressed[] = u"0";

struct Tags {
    const char16_t* word;
    const char16_t* phoneme;
    const char16_t* syllable;
    const char16_t* phone;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Syllables and phones are spans of the transcription buffer, so neither has a length limit and nothing
// is copied per syllable or phone.
void makeSyllable(Item* word, const Tags& tags, const char* text, size_t length) {
    Item* syllable = addTagged(word, tags.syllable);
    if (syllable == nullptr) return;
    item_set_wstring(syllable, "tone", kToneUnstressed);
    bool stressed = false;
    size_t start = 0;
    for (size_t at = 0; at <= length; ++at) {
        if (at < length && text[at] != '-') continue;
        size_t phoneLength = at - start;
        if (phoneLength > 0) {
            const char* phone = text + start;
            if (isDigit(phone[phoneLength - 1])) {
                --phoneLength;
                stressed = true;
            }
            Item* item = addTagged(syllable, tags.phone);
            if (item != nullptr) item_set_wstring(item, kFeatName, ipaForPhone(phone, phoneLength));
        }
        start = at + 1;
    }
    item_set_wstring(syllable, "tone", stressed ? kToneStressed : kToneUnstressed);
}

// The transcription ends at its terminator or, should the host have written none, at the length it
// reported.
void cutTranscription(Item* word, const Tags& tags, const char* text, size_t reported) {
    size_t start = 0;
    for (size_t at = 0;; ++at) {
        bool end = at == reported || text[at] == 0;
        if (!end && text[at] != '|') continue;
        if (at > start) makeSyllable(word, tags, text + start, at - start);
        if (end) break;
        start = at + 1;
    }
}

// One transcription buffer for the whole call, replaced only when a transcription does not fit.
class Transcription {
  public:
    Transcription() : data_(static_cast<char*>(kvt_safe_calloc(kFirstBufferSize))) {
        if (data_ != nullptr) size_ = kFirstBufferSize;
    }
    Transcription(const Transcription&) = delete;
    Transcription& operator=(const Transcription&) = delete;
    ~Transcription() { kvt_free(data_); }

    bool valid() const { return data_ != nullptr; }
    char* data() { return data_; }

    // Room for `length` bytes and the terminator. On failure the old buffer stays, and only this word is
    // passed over.
    bool reserve(size_t length) {
        if (length < size_) return true;
        auto* grown = static_cast<char*>(kvt_safe_calloc(length + 1));
        if (grown == nullptr) return false;
        kvt_free(data_);
        data_ = grown;
        size_ = length + 1;
        return true;
    }

  private:
    char* data_;
    size_t size_ = 0;
};

void wordPass(const LangProcessor* processor, Item* root, const Tags& tags, Transcription& buffer) {
    const HostInterface* host = processor->host;
    auto* lookup = host != nullptr ? host->lookupPronunciation : nullptr;
    const auto lexicon = static_cast<uint16_t>(processor->lexiconId & 0xFFFF);
    for (Item* word = utt_walk_next_tag(root, root, 1, tags.word); word != nullptr;
         word = utt_walk_next_tag(word, root, 1, tags.word)) {
        if (!inLanguage(processor, word)) continue;
        Item* parent = item_parent(word);
        if (hasTag(parent, tags.phoneme)) {
            CreatePhonemeWord(word, item_feat_wstring(parent, "ph"));
            continue;
        }
        const char16_t* name = item_feat_wstring(word, kFeatName);
        if (name == nullptr || name[0] == 0 || lookup == nullptr) continue;
        int32_t n = lookup(host->context, lexicon, name, nullptr, 0, 1, 0);
        if (n <= 0) continue;
        const auto length = static_cast<size_t>(n);
        if (!buffer.reserve(length)) continue;
        lookup(host->context, lexicon, name, buffer.data(), 0, 1, 0);
        cutTranscription(word, tags, buffer.data(), length);
    }
}

bool isVowelPhone(Item* phone) {
    const char16_t* name = item_feat_wstring(phone, kFeatName);
    return name != nullptr && name[0] != 0 && IsIPAVowel(name[0]) != 0;
}

// Consonants after the first vowel of the syllable take the mark; a syllable without a vowel gets none.
void markPass(const LangProcessor* processor, Item* root) {
    const char16_t* syllableTag = SyllableTagName();
    const char16_t* phoneTag = PhoneTagName();
    for (Item* syllable = utt_walk_next_tag(root, root, 1, syllableTag); syllable != nullptr;
         syllable = utt_walk_next_tag(syllable, root, 1, syllableTag)) {
        if (!inLanguage(processor, syllable)) continue;
        Item* phone = utt_walk_next_tag(syllable, syllable, 1, phoneTag);
        while (phone != nullptr && !isVowelPhone(phone))
            phone = utt_walk_next_tag(phone, syllable, 1, phoneTag);
        if (phone == nullptr) continue;
        for (phone = utt_walk_next_tag(phone, syllable, 1, phoneTag); phone != nullptr;
             phone = utt_walk_next_tag(phone, syllable, 1, phoneTag)) {
            const char16_t* name = item_feat_wstring(phone, kFeatName);
            if (!isCodaConsonant(name)) continue;
            const char16_t marked[] = {name[0], kNoReleaseMark, 0};
            item_set_wstring(phone, kFeatName, marked);
        }
    }
}

}  // namespace
}  // namespace nlp_it

extern "C" NLP_IT_API int IT_Word2Phone(LangProcessor* processor, Item* root) {
    using namespace nlp_it;
    if (processor == nullptr || root == nullptr) return 0;
    const Tags tags{WordTagName(), PhonemeTagName(), SyllableTagName(), PhoneTagName()};
    {
        Transcription buffer;
        // Without a buffer no word can be looked up; the tree is left as it was.
        if (!buffer.valid()) return 0;
        wordPass(processor, root, tags, buffer);
    }
    markPass(processor, root);
    return 0;
}
