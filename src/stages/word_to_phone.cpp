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

// What a character of a transcription does: ends a phone ("-"), ends a phone and its syllable ("|" and
// the terminator), or is a digit, which stresses the syllable when it ends its phone.
enum : uint8_t { kEndsPhone = 1, kEndsSyllable = 2, kDigit = 4 };
struct TranscriptionClasses {
    uint8_t of[256];
};
constexpr TranscriptionClasses makeTranscriptionClasses() {
    TranscriptionClasses t{};
    t.of[0] = t.of[static_cast<unsigned char>('|')] = kEndsPhone | kEndsSyllable;
    t.of[static_cast<unsigned char>('-')] = kEndsPhone;
    for (char c = '0'; c <= '9'; ++c) t.of[static_cast<unsigned char>(c)] = kDigit;
    return t;
}
constexpr TranscriptionClasses kClasses = makeTranscriptionClasses();

uint8_t classOf(char c) {
    return kClasses.of[static_cast<unsigned char>(c)];
}

// Whether a phone of the syllable from `piece` to the next "|" or the end carries a stress digit, its
// last character. One table test a character rather than three compares: whole corpus 1,726.0 M to
// 1,723.2 M instructions (0.16%).
bool isStressed(const char* piece) {
    for (const char* c = piece;; ++c) {
        const uint8_t k = classOf(*c);
        if (!(k & (kEndsSyllable | kDigit))) continue;
        if (k & kEndsSyllable) return false;
        if (classOf(c[1]) & kEndsPhone) return true;
    }
}

// The syllables this call cut from transcriptions, in the order it made them, up to a fixed number. Their
// phones are marked as they are made, so the mark pass has nothing to do for them and passes them over. A
// syllable not in the list (made before recording started, or after the list filled up) is simply marked
// again, which changes nothing: a marked name no longer matches the coda list.
class MadeSyllables {
  public:
    // Until recording starts, the mark pass is not going to run, and nothing needs remembering.
    void startRecording() { recording_ = true; }
    bool recording() const { return recording_; }

    void add(Item* syllable) {
        if (recording_ && count_ < kCapacity) items_[count_++] = syllable;
    }

    // Whether the syllable is the next one made here; the mark pass meets them in the order made.
    bool next(Item* syllable) {
        if (cursor_ < count_ && items_[cursor_] == syllable) {
            ++cursor_;
            return true;
        }
        return false;
    }

  private:
    static constexpr size_t kCapacity = 256;
    Item* items_[kCapacity];
    size_t count_ = 0;
    size_t cursor_ = 0;
    bool recording_ = false;
};

// The host's answer to IsIPAVowel for each inventory entry, asked once per stage call: asking it for
// every phone cost 0.2% of the pipeline's instructions (callgrind over fortunes-it).
class VowelAnswers {
  public:
    VowelAnswers() {
        for (signed char& a : answers_) a = kUnasked;
    }
    bool isVowel(const PhoneName& named) {
        signed char& answer = answers_[named.entry];
        if (answer == kUnasked) answer = named.ipa[0] != 0 && IsIPAVowel(named.ipa[0]) != 0 ? 1 : 0;
        return answer != 0;
    }

  private:
    static constexpr signed char kUnasked = -1;
    signed char answers_[phone_table::kPhones + 1];
};

// Syllables and phones are spans of the transcription buffer, so neither has a length limit and nothing
// is copied per syllable or phone. A phone's stress digit (its last character) stresses the syllable,
// whose tone is set once its phones are made; the coda consonants after the syllable's first vowel get
// their mark as they are named.
class SyllableMaker {
  public:
    SyllableMaker(StageCall& call, Item* word, const Tags& tags, MadeSyllables& made, VowelAnswers& vowels)
        : call_(call), word_(word), tags_(tags), made_(made), vowels_(vowels) {}

    // A syllable is made for every non-empty piece between bars, even one of dashes alone. Its tone is
    // known before its phones are cut, so that it is made with its tone in one host call.
    void open(const char* piece) {
        if (open_) return;
        open_ = true;
        vowelSeen_ = false;
        syllable_ = call_.addTagged(word_, tags_.syllable, call_.names.tone,
                                    isStressed(piece) ? kToneStressed : kToneUnstressed);
    }

    void phone(const char* text, size_t length) {
        if (syllable_ == nullptr) return;
        if (isDigit(text[length - 1])) --length;
        const PhoneName named = namePhone(text, length);
        if (vowelSeen_ && named.coda) {
            const char16_t marked[] = {named.ipa[0], kNoReleaseMark, 0};
            call_.addTagged(syllable_, tags_.phone, call_.names.name, marked);
        } else if (call_.addTagged(syllable_, tags_.phone, call_.names.name, named.ipa) != nullptr) {
            if (!vowelSeen_ && vowels_.isVowel(named)) vowelSeen_ = true;
        }
    }

    void close() {
        if (!open_) return;
        open_ = false;
        if (syllable_ != nullptr) made_.add(syllable_);
    }

  private:
    StageCall& call_;
    Item* word_;
    const Tags& tags_;
    MadeSyllables& made_;
    VowelAnswers& vowels_;
    Item* syllable_ = nullptr;
    bool open_ = false;
    bool vowelSeen_ = false;
};

// The characters that end a phone: the terminator, "-" and "|".
struct PhoneEnds {
    bool at[256];
};
constexpr PhoneEnds makePhoneEnds() {
    PhoneEnds ends{};
    ends.at[0] = ends.at[static_cast<unsigned char>('-')] = ends.at[static_cast<unsigned char>('|')] = true;
    return ends;
}
constexpr PhoneEnds kPhoneEnds = makePhoneEnds();

// One pass over the transcription cuts syllables at "|" and phones at "-", its phone characters taken
// by a table; with two passes, one per mark, and a test of each character against the length, the
// pipeline ran 0.6% more instructions (callgrind over fortunes-it). The transcription ends at its
// terminator or, should the host have written none, at the length it reported, where the buffer has
// room for one.
void cutTranscription(StageCall& call, Item* word, const Tags& tags, char* text, size_t reported,
                      MadeSyllables& made, VowelAnswers& vowels) {
    text[reported] = 0;
    SyllableMaker syllable(call, word, tags, made, vowels);
    size_t phoneStart = 0;
    for (size_t at = 0;; ++at) {
        while (!kPhoneEnds.at[static_cast<unsigned char>(text[at])]) ++at;
        const char c = text[at];
        if (at > phoneStart) {
            syllable.open(text + phoneStart);
            syllable.phone(text + phoneStart, at - phoneStart);
        }
        phoneStart = at + 1;
        if (c == '-') {
            // A piece of dashes alone still makes a syllable.
            syllable.open(text + at);
            continue;
        }
        syllable.close();
        if (c == 0) break;
    }
}

// One transcription buffer for the whole call, replaced only when a transcription does not fit. The first
// one is on the stack: one of the host's cost an allocation, its zero fill and its release a call (whole
// corpus 1,896.6 M to 1,891.2 M instructions, 0.28%).
class Transcription {
  public:
    Transcription() = default;
    Transcription(const Transcription&) = delete;
    Transcription& operator=(const Transcription&) = delete;
    ~Transcription() { kvt_free(grown_); }

    char* data() { return grown_ != nullptr ? grown_ : reinterpret_cast<char*>(first_); }

    // Room for `length` bytes and the terminator. On failure the old buffer stays, and only this word is
    // passed over.
    bool reserve(size_t length) {
        if (length < size_) {
            if (grown_ == nullptr) zeroFirstUpTo(length + 1);
            return true;
        }
        auto* grown = static_cast<char*>(kvt_safe_calloc(length + 1));
        if (grown == nullptr) return false;
        kvt_free(grown_);
        grown_ = grown;
        size_ = length + 1;
        return true;
    }

  private:
    // The first buffer reads as zero-filled, as one of the host's would, wherever a lookup has not written:
    // its words are cleared before a transcription first reaches them, not all of them at the start.
    void zeroFirstUpTo(size_t bytes) {
        for (const size_t words = (bytes + 7) / 8; zeroedWords_ < words; ++zeroedWords_)
            first_[zeroedWords_] = 0;
    }

    static_assert(kFirstBufferSize % 8 == 0);
    uint64_t first_[kFirstBufferSize / 8];
    size_t zeroedWords_ = 0;
    char* grown_ = nullptr;
    size_t size_ = kFirstBufferSize;
};

void wordPass(StageCall& call, Item* root, const Tags& tags, Transcription& buffer, MadeSyllables& made) {
    VowelAnswers vowels;
    const LangProcessor* processor = call.processor;
    const HostInterface* host = processor->host;
    auto* lookup = host != nullptr ? host->lookupPronunciation : nullptr;
    const auto lexicon = static_cast<uint16_t>(processor->lexiconId & 0xFFFF);
    // Without a phoneme item in the tree, the root included, no word's parent is one, and none is asked
    // for (0.5% of the pipeline's instructions, callgrind over fortunes-it).
    const bool phonemes =
        call.hasTag(root, tags.phoneme) || utt_walk_next_tag(root, root, 1, tags.phoneme) != nullptr;
    const LanguageBelow language(call, root);
    for (Item* word = utt_walk_next_tag(root, root, 1, tags.word); word != nullptr;
         word = utt_walk_next_tag(word, root, 1, tags.word)) {
        if (!language.inLanguage(word)) continue;
        Item* parent = phonemes ? item_parent(word) : nullptr;
        if (parent != nullptr && call.hasTag(parent, tags.phoneme)) {
            // The host names these phones itself: the mark pass has to look at them.
            made.startRecording();
            if (CreatePhonemeWord(word, item_feat_wstring(parent, call.names.ph)) == UTILS_NO_MEMORY)
                call.lose();
            continue;
        }
        const char16_t* name = item_feat_wstring(word, call.names.name);
        if (name == nullptr || name[0] == 0 || lookup == nullptr) continue;
        int32_t n = lookup(host->context, lexicon, name, nullptr, NLP_IT_LOOKUP_ARG5, NLP_IT_LOOKUP_ARG6,
                           NLP_IT_LOOKUP_ARG7);
        if (n <= 0) continue;
        const auto length = static_cast<size_t>(n);
        if (!buffer.reserve(length)) {
            call.lose();
            continue;
        }
        lookup(host->context, lexicon, name, buffer.data(), NLP_IT_LOOKUP_ARG5, NLP_IT_LOOKUP_ARG6,
               NLP_IT_LOOKUP_ARG7);
        cutTranscription(call, word, tags, buffer.data(), length, made, vowels);
    }
}

bool isVowelPhone(const StageCall& call, Item* phone) {
    const char16_t* name = item_feat_wstring(phone, call.names.name);
    return name != nullptr && name[0] != 0 && IsIPAVowel(name[0]) != 0;
}

// Consonants after the first vowel of the syllable take the mark; a syllable without a vowel gets none.
void markPass(StageCall& call, Item* root, MadeSyllables& made) {
    const char16_t* syllableTag = SyllableTagName();
    const char16_t* phoneTag = PhoneTagName();
    for (Item* syllable = utt_walk_next_tag(root, root, 1, syllableTag); syllable != nullptr;
         syllable = utt_walk_next_tag(syllable, root, 1, syllableTag)) {
        if (made.next(syllable)) continue;
        if (!call.inLanguage(syllable)) continue;
        Item* phone = utt_walk_next_tag(syllable, syllable, 1, phoneTag);
        while (phone != nullptr && !isVowelPhone(call, phone))
            phone = utt_walk_next_tag(phone, syllable, 1, phoneTag);
        if (phone == nullptr) continue;
        for (phone = utt_walk_next_tag(phone, syllable, 1, phoneTag); phone != nullptr;
             phone = utt_walk_next_tag(phone, syllable, 1, phoneTag)) {
            const char16_t* name = item_feat_wstring(phone, call.names.name);
            if (!isCodaConsonant(name)) continue;
            const char16_t marked[] = {name[0], kNoReleaseMark, 0};
            call.set(phone, call.names.name, marked);
        }
    }
}

}  // namespace
}  // namespace nlp_it

extern "C" NLP_IT_API int IT_Word2Phone(LangProcessor* processor, Item* root) {
    using namespace nlp_it;
    if (processor == nullptr || root == nullptr) return 0;
    const Tags tags{WordTagName(), PhonemeTagName(), SyllableTagName(), PhoneTagName()};
    // The mark pass has work only for syllables this call does not mark as it makes them: those already
    // in the tree and those the host makes for phoneme items. Without either it is passed over.
    StageCall call(processor);
    MadeSyllables made;
    if (utt_walk_next_tag(root, root, 1, tags.syllable) != nullptr) made.startRecording();
    {
        Transcription buffer;
        wordPass(call, root, tags, buffer, made);
    }
    if (made.recording()) markPass(call, root, made);
    return call.result();
}
