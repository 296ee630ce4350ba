/*
 * Reads an utterance tree into a SentenceIn: words holding syllables holding phones, each word
 * with its pause, rate and pitch. readSentence() walks the word items in order and drops phones it
 * has no key for, then syllables and words left empty. The sentence kind is settled last, because
 * kindOf() needs the finished word list as well as the punctuation in the tree. The question word
 * lists are loaded on first use and shared by later calls.
 */
#include "sentence_reader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string>

#include "phones.h"
#include "speech_data.h"
#include "tree/pause_placement.h"
#include "utf8.h"

namespace speech {

namespace {

// The IPA's combining mark for no audible release; phoneKey() strips it so that a marked stop gets
// the same key as a plain one.
constexpr char16_t kNoRelease = 0x031A;

bool is(const char16_t* value, std::u16string_view text) {
    return value != nullptr && std::u16string_view(value) == text;
}

// A missing feature becomes an empty view, since a view must not be built from a null pointer. The
// view owns nothing and is valid only as long as the text behind it.
std::u16string_view feature(Item* item, const char* name) {
    const char16_t* v = item_feat_wstring(item, name);
    return v ? std::u16string_view(v) : std::u16string_view();
}

bool hasTag(Item* item, const char16_t* tag) {
    const char16_t* v = item_tag(item);
    return v && tag && std::u16string_view(v) == std::u16string_view(tag);
}

// Only the exact unit "s" is scaled; anything else counts as milliseconds, so "2s" gives 2000 and
// both "250ms" and "250" give 250. Text with no leading number, a negative number or NaN gives 0.
double milliseconds(std::u16string_view time) {
    const std::string t = engine::toUtf8(time);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || !(v >= 0)) return 0;
    const std::string unit(end);
    if (unit == "s") return v * 1000;
    return v;
}

// A factor from the tree builder's prosody features; 1 when none, or not a positive number.
double factor(std::u16string_view text) {
    if (text.empty()) return 1;
    const std::string t = engine::toUtf8(text);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // Text after the number is ignored, so "1.5x" gives 1.5, and a value of 100 or more counts as
    // none. The result is above zero, which plan() needs when it divides by the word's rate.
    return end != t.c_str() && v > 0 && v < 100 ? v : 1;
}

// The innermost prosody around the word: the features sit on the token or sub items above it.
double inherited(Item* word, Item* root, const char* name) {
    // The nearest item with a non-empty value decides, even if factor() then reads it as 1; values
    // further out are not multiplied in. The root itself is not asked.
    for (Item* i = item_parent(word); i && i != root; i = item_parent(i)) {
        const std::u16string_view v = feature(i, name);
        if (!v.empty()) return factor(v);
    }
    return 1;
}

// Holds one entry per line of the file: a leading "+" marks a preposition and is not stored, and
// empty lines and lines starting with "#" are skipped. std::less<> lets count() look up a
// string_view without building a string.
struct QuestionWords {
    std::set<std::string, std::less<>> words, prepositions;
    QuestionWords() {
        const std::string_view text = dataFile("question_words.txt");
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(at, end - at);
            at = end + 1;
            if (line.empty() || line[0] == '#') continue;
            if (line[0] == '+')
                prepositions.emplace(line.substr(1));
            else
                words.emplace(line);
        }
    }
};

const QuestionWords& questionWords() {
    static const QuestionWords table;
    return table;
}

// Covers ASCII and the Latin-1 capitals, whose small letters lie 32 higher: È (0xC8) becomes è
// (0xE8). 0xD7 is left out because it is the multiplication sign. Text that does not decode is
// returned unchanged.
std::string lower(std::string_view utf8) {
    std::u16string wide;
    if (engine::decodeUtf8(utf8, wide)) return std::string(utf8);
    for (char16_t& c : wide) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7) c = static_cast<char16_t>(c + 32);
    }
    return engine::toUtf8(wide);
}

SentenceKind kindOf(Item* root, const SentenceIn& s) {
    // The last punctuation token of the sentence decides.
    const char16_t* token = TokenTagName();
    std::u16string_view last;
    for (Item* t = utt_walk_next_tag(root, root, 1, token); t; t = utt_walk_next_tag(t, root, 1, token)) {
        if (!is(item_feat_wstring(t, "type"), u"punc")) continue;
        Item* leaf = item_daughter(t);
        if (leaf) last = feature(leaf, "text");
    }
    // The question mark is tested first, so "?!" makes a question. Leading prepositions are passed
    // over and the first other word decides: if "di" is listed as a preposition and "chi" as a
    // question word, "di chi" gives a wh-question.
    if (last.find(u'?') != std::u16string_view::npos) {
        for (const WordIn& w : s.words) {
            const std::string word = lower(w.name);
            if (isQuestionPreposition(word)) continue;
            return isQuestionWord(word) ? SentenceKind::WhQuestion : SentenceKind::YesNoQuestion;
        }
        return SentenceKind::YesNoQuestion;
    }
    if (last.find(u'!') != std::u16string_view::npos) return SentenceKind::Exclamation;
    return SentenceKind::Statement;
}

}  // namespace

std::string_view phoneKey(std::u16string_view ipa) {
    if (!ipa.empty() && ipa.back() == kNoRelease) ipa.remove_suffix(1);
    // After the mark is removed exactly one code unit must be left. The empty key returned
    // otherwise tells readSentence() to skip the phone.
    if (ipa.size() != 1) return {};
    if (ipa[0] == HOST_PHONE_PLAIN_G) return "g";
    for (const HostPhone& p : kHostPhones)
        if (p.ipa == ipa[0] && p.key[0] != '#') return p.key;
    return {};
}

// Case matters, since e and E or s and S are different phones. A key missing here becomes Silence,
// to which plan() gives no length, so a new phone key needs an entry in this list too.
PhoneClass phoneClass(std::string_view k) {
    static constexpr std::array<std::pair<std::string_view, PhoneClass>, 30> kClasses{{
        {"a", PhoneClass::Vowel},      {"e", PhoneClass::Vowel},      {"i", PhoneClass::Vowel},
        {"o", PhoneClass::Vowel},      {"u", PhoneClass::Vowel},      {"E", PhoneClass::Vowel},
        {"O", PhoneClass::Vowel},      {"j", PhoneClass::Glide},      {"w", PhoneClass::Glide},
        {"p", PhoneClass::Stop},       {"b", PhoneClass::Stop},       {"t", PhoneClass::Stop},
        {"d", PhoneClass::Stop},       {"k", PhoneClass::Stop},       {"g", PhoneClass::Stop},
        {"ts", PhoneClass::Affricate}, {"tS", PhoneClass::Affricate}, {"dz", PhoneClass::Affricate},
        {"dZ", PhoneClass::Affricate}, {"f", PhoneClass::Fricative},  {"v", PhoneClass::Fricative},
        {"s", PhoneClass::Fricative},  {"z", PhoneClass::Fricative},  {"S", PhoneClass::Fricative},
        {"m", PhoneClass::Nasal},      {"n", PhoneClass::Nasal},      {"J", PhoneClass::Nasal},
        {"l", PhoneClass::Lateral},    {"L", PhoneClass::Lateral},    {"r", PhoneClass::Tap},
    }};
    for (const auto& [key, cls] : kClasses)
        if (key == k) return cls;
    return PhoneClass::Silence;
}

bool isQuestionWord(std::string_view w) {
    return questionWords().words.count(w) > 0;
}

bool isQuestionPreposition(std::string_view w) {
    return questionWords().prepositions.count(w) > 0;
}

SentenceIn readSentence(Item* root) {
    SentenceIn s;
    const char16_t* wordTag = WordTagName();
    const char16_t* syllableTag = SyllableTagName();
    const char16_t* phoneTag = PhoneTagName();
    // The pauses where the host realises them (none inside a number or after an article), as the IPA has
    // them; a break keeps its own time where the text put it.
    engine::PausePlacement pauses;
    pauses.place(root);
    // Counts every word item in the tree, including those skipped by the continue below, because
    // the loop header advances it. It is therefore not an index into s.words.
    std::size_t k = 0;
    for (Item* w = utt_walk_next_tag(root, root, 1, wordTag); w;
         w = utt_walk_next_tag(w, root, 1, wordTag), ++k) {
        WordIn word;
        word.name = engine::toUtf8(feature(w, "name"));
        for (Item* syl = item_daughter(w); syl; syl = item_next(syl)) {
            if (!hasTag(syl, syllableTag)) continue;
            SyllableIn syllable;
            syllable.stressed = is(item_feat_wstring(syl, "tone"), u"1");
            bool vowelSeen = false;
            for (Item* p = item_daughter(syl); p; p = item_next(p)) {
                if (!hasTag(p, phoneTag)) continue;
                const std::string_view key = phoneKey(feature(p, "name"));
                if (key.empty()) continue;
                PhoneIn phone{std::string(key), phoneClass(key), false};
                // Whatever follows the syllable's first vowel without being a vowel is coda: in
                // poi, p comes before the vowel and is not, while the glide after o is.
                phone.coda = vowelSeen && phone.cls != PhoneClass::Vowel;
                if (phone.cls == PhoneClass::Vowel) vowelSeen = true;
                syllable.phones.push_back(std::move(phone));
            }
            if (!syllable.phones.empty()) word.syllables.push_back(std::move(syllable));
        }
        const int level = pauses.pauseAfter(w, k);
        if (level == 1) word.pause = PauseKind::Short;
        if (level == 2) word.pause = PauseKind::Long;
        // A break replaces the pause placed by the host. If its time cannot be read it lasts 0 ms,
        // yet the word still ends a phrase in plan().
        if (feature(w, "delay") == u"break") {
            word.pause = PauseKind::Break;
            // A break is at most 10 s of silence, so that no document can ask for an endless wave.
            word.breakMs = std::min(milliseconds(feature(w, "time")), 10000.0);
        }
        word.rate = inherited(w, root, kRateFeature);
        word.pitch = inherited(w, root, kPitchFeature);
        if (word.syllables.empty()) {
            // A silent word still carries its pause to the word before it.
            if (!s.words.empty() && word.pause != PauseKind::None &&
                s.words.back().pause == PauseKind::None) {
                // Only a word without a pause takes this one over, so an earlier pause is kept. A
                // silent word at the very start has no word before it, and its pause is dropped.
                s.words.back().pause = word.pause;
                s.words.back().breakMs = word.breakMs;
            }
            continue;
        }
        s.words.push_back(std::move(word));
    }
    s.kind = kindOf(root, s);
    return s;
}

}  // namespace speech
