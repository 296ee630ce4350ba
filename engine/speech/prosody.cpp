/*
 * Turns a sentence's words, syllables and phones into a flat list of timed segments with pitch
 * targets, using numbers read from a table. The constructor parses the table into values_ and
 * voices_, and plan() then reads values_ by enumerator. plan() flattens the sentence into slots,
 * gives each slot a duration by multiplying its class length by context factors, and inserts the
 * pauses. Only then does it go over the slots again, phrase by phrase, to set pitch, because the
 * baseline falls with elapsed time and so needs the durations first.
 */
#include "prosody.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "speech_data.h"

namespace speech {

namespace {

// The order of the names is the order of values_.
constexpr std::array<std::string_view, 39> kNames{
    "class.vowel",         "class.glide",        "class.stop",
    "class.affricate",     "class.fricative",    "class.nasal",
    "class.lateral",       "class.tap",          "class.coda",
    "class.geminate",      "stress.vowel",       "stress.open",
    "stress.consonant",    "word.initial",       "word.function",
    "final.vowel",         "final.consonant",    "final.stressed",
    "pause.start",         "pause.short",        "pause.long",
    "pause.end",           "rate.min",           "rate.max",
    "pitch.start",         "pitch.declination",  "pitch.floor",
    "pitch.accent",        "pitch.downstep",     "pitch.peak",
    "pitch.statement.end", "pitch.question.low", "pitch.question.rise",
    "pitch.continuation",  "pitch.exclamation",  "pitch.min",
    "pitch.max",           "voice.default.hz",   "pitch.nuclear.peak"};

// Indexes into values_, so the enumerators must keep exactly the order of kNames. Nothing checks
// this when compiling: a name inserted in one list only would shift each later parameter onto its
// neighbour's value.
enum Name : std::size_t {
    kVowel,
    kGlide,
    kStop,
    kAffricate,
    kFricative,
    kNasal,
    kLateral,
    kTap,
    kCoda,
    kGeminate,
    kStressVowel,
    kStressOpen,
    kStressConsonant,
    kWordInitial,
    kWordFunction,
    kFinalVowel,
    kFinalConsonant,
    kFinalStressed,
    kPauseStart,
    kPauseShort,
    kPauseLong,
    kPauseEnd,
    kRateMin,
    kRateMax,
    kPitchStart,
    kDeclination,
    kFloor,
    kAccent,
    kDownstep,
    kPeak,
    kStatementEnd,
    kQuestionLow,
    kQuestionRise,
    kContinuation,
    kExclamation,
    kPitchMin,
    kPitchMax,
    kDefaultHz,
    kNuclearPeak
};

// A name that is not found gives kNames.size(), which is past the end of values_, so callers test
// for it before indexing.
std::size_t indexOf(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return i;
    return kNames.size();
}

// The copy gives strtod the terminating zero that a string_view does not promise. The whole field
// must be used up, so "12ms" is refused. strtod also accepts "nan" and "inf"; isfinite refuses
// them, and the constructor depends on that, since NaN is its mark for a value not yet read.
double number(std::string_view text, std::string_view row) {
    const std::string t(text);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (t.empty() || *end != 0 || !std::isfinite(v))
        throw std::invalid_argument("prosody table: not a number in the row " + std::string(row));
    return v;
}

bool isVowel(const PhoneIn& p) {
    return p.cls == PhoneClass::Vowel;
}

}  // namespace

// The table is parsed on the first call and kept until the program ends. If parsing throws, the
// exception reaches the caller and the next call tries again.
const ProsodyModel& ProsodyModel::standard() {
    static const ProsodyModel model(dataFile("prosody.tsv"));
    return model;
}

std::span<const std::string_view> ProsodyModel::names() {
    return kNames;
}

// values_ starts as all NaN, meaning "no row yet". A row whose entry is no longer NaN is therefore
// a duplicate, and an entry still NaN after the last row is a missing one.
ProsodyModel::ProsodyModel(std::string_view table) : values_(kNames.size(), NAN) {
    std::size_t at = 0;
    while (at < table.size()) {
        std::size_t end = table.find('\n', at);
        if (end == std::string_view::npos) end = table.size();
        const std::string_view row = table.substr(at, end - at);
        at = end + 1;
        if (row.empty() || row[0] == '#') continue;
        const std::size_t tab = row.find('\t');
        // Without a first tab, tab2 is npos as well, so one test below catches a row with too few
        // fields. At least one character must follow the second tab, so an empty source is refused
        // too.
        const std::size_t tab2 = tab == std::string_view::npos ? tab : row.find('\t', tab + 1);
        if (tab2 == std::string_view::npos || tab2 + 1 >= row.size())
            throw std::invalid_argument("prosody table: a row needs name, value and source: " +
                                        std::string(row));
        const std::string_view name = row.substr(0, tab);
        const double v = number(row.substr(tab + 1, tab2 - tab - 1), row);
        // The 9 is the six characters of "voice." plus the three of ".hz": "voice.pc.hz" has 11,
        // so two characters from position 6 are kept, "pc". The default voice is excluded here
        // because it has its own place in values_.
        if (name.starts_with("voice.") && name.ends_with(".hz") && name != "voice.default.hz") {
            voices_.emplace_back(std::string(name.substr(6, name.size() - 9)), v);
            continue;
        }
        const std::size_t i = indexOf(name);
        if (i == kNames.size())
            throw std::invalid_argument("prosody table: unknown name " + std::string(name));
        if (!std::isnan(values_[i]))
            throw std::invalid_argument("prosody table: " + std::string(name) + " given twice");
        values_[i] = v;
    }
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (std::isnan(values_[i]))
            throw std::invalid_argument("prosody table: no row for " + std::string(kNames[i]));
}

// The fixed names are tried first, so "voice.default.hz" comes from values_. Another voice name
// goes through voicePitch() and gives 0 if the table lacks it, while an unknown parameter gives
// NaN.
double ProsodyModel::value(std::string_view name) const {
    const std::size_t i = indexOf(name);
    if (i < kNames.size()) return values_[i];
    if (name.starts_with("voice.") && name.ends_with(".hz"))
        return voicePitch(name.substr(6, name.size() - 9));
    return NAN;
}

double ProsodyModel::voicePitch(std::string_view voice) const {
    // Rows are searched in table order, so the first one wins if a voice is listed twice.
    for (const auto& [name, hz] : voices_)
        if (name == voice) return hz;
    return 0;
}

// The tests are written as !(x > 0) so that NaN is caught along with zero and negative numbers;
// std::clamp would let NaN through. Such a rate or pitch becomes 1, not the minimum. The 0 that
// voicePitch() gives for an unknown voice turns into the default pitch here. std::clamp needs each
// minimum in the table to be no greater than its maximum.
Settings ProsodyModel::clamp(Settings s) const {
    if (!(s.rate > 0)) s.rate = 1;
    if (!(s.pitch > 0)) s.pitch = 1;
    s.rate = std::clamp(s.rate, values_[kRateMin], values_[kRateMax]);
    s.pitch = std::clamp(s.pitch, values_[kPitchMin], values_[kPitchMax]);
    if (!(s.voicePitch > 0)) s.voicePitch = values_[kDefaultHz];
    return s;
}

// The first rule that fits wins. A null next switches off the rules that look ahead, and plan()
// passes null at the end of a word, so n becomes ng before k inside a word but not across two
// words.
std::string voicePhone(const PhoneIn& phone, bool stressed, const PhoneIn* next) {
    if (isVowel(phone)) return stressed ? phone.key + "1" : phone.key;
    // The voices know a falling diphthong's second half as a vowel (poi: p O1 i), as Festival's lexicon
    // writes it.
    if (phone.cls == PhoneClass::Glide && phone.coda) return phone.key == "j" ? "i" : "u";
    if (next && phone.key == "n") {
        if (next->key == "k" || next->key == "g") return "ng";
        if (next->key == "f" || next->key == "v") return "nf";
    }
    // A long affricate comes in as a stop followed by the affricate, so t before tS is written tS,
    // tS. The voicing must agree: t before dZ stays t.
    if (next && next->cls == PhoneClass::Affricate) {
        if (phone.key == "t" && (next->key == "ts" || next->key == "tS")) return next->key;
        if (phone.key == "d" && (next->key == "dz" || next->key == "dZ")) return next->key;
    }
    return phone.key;
}

namespace {

// One phone of the sentence with what its duration and pitch depend on.
struct Slot {
    // Both pointers lead into the sentence given to plan(), so a slot must not outlive that call.
    const PhoneIn* phone;
    const WordIn* word;
    // Two neighbouring slots with different values mark a word boundary. A word without phones has
    // no slot, so the numbers can skip.
    std::size_t wordIndex;
    bool stressed;      // in the stressed syllable
    bool lastSyllable;  // of its word
    bool openSyllable;  // the syllable ends in its vowel
    bool wordInitial;
    bool content;      // the word has a stressed syllable
    bool phraseFinal;  // the word has a pause after it, or ends the sentence
};

}  // namespace

std::vector<Segment> ProsodyModel::plan(const SentenceIn& sentence, const Settings& raw) const {
    std::vector<Segment> out;
    // This returns before the opening silence is added, so a sentence without words gives a truly
    // empty list, which sentenceSegments() tests for.
    if (sentence.words.empty()) return out;
    const Settings settings = clamp(raw);
    const std::vector<double>& v = values_;

    std::vector<Slot> slots;
    for (std::size_t wi = 0; wi < sentence.words.size(); ++wi) {
        const WordIn& w = sentence.words[wi];
        const bool content = std::any_of(w.syllables.begin(), w.syllables.end(),
                                         [](const SyllableIn& s) { return s.stressed; });
        // The last word counts as phrase-final even with no pause of its own, so that it gets the
        // final lengthening.
        const bool phraseFinal = w.pause != PauseKind::None || wi + 1 == sentence.words.size();
        for (std::size_t si = 0; si < w.syllables.size(); ++si) {
            const SyllableIn& syl = w.syllables[si];
            // A syllable closed by a glide, as in poi, is not open, because its last phone is not
            // of the vowel class.
            const bool open = !syl.phones.empty() && isVowel(syl.phones.back());
            for (std::size_t pi = 0; pi < syl.phones.size(); ++pi)
                slots.push_back({&syl.phones[pi], &w, wi, syl.stressed, si + 1 == w.syllables.size(), open,
                                 si == 0 && pi == 0, content, phraseFinal});
        }
    }

    auto base = [&](PhoneClass c) {
        switch (c) {
            case PhoneClass::Vowel:
                return v[kVowel];
            case PhoneClass::Glide:
                return v[kGlide];
            case PhoneClass::Stop:
                return v[kStop];
            case PhoneClass::Affricate:
                return v[kAffricate];
            case PhoneClass::Fricative:
                return v[kFricative];
            case PhoneClass::Nasal:
                return v[kNasal];
            case PhoneClass::Lateral:
                return v[kLateral];
            case PhoneClass::Tap:
                return v[kTap];
            case PhoneClass::Silence:
                return 0.0;
        }
        return 0.0;
    };

    // Short and long pauses shrink as the speaking rate grows; the word's own rate does not affect
    // them.
    auto pauseAfter = [&](const WordIn& w, bool last) {
        double ms = 0;
        switch (w.pause) {
            case PauseKind::None:
                break;
            case PauseKind::Short:
                ms = v[kPauseShort] / settings.rate;
                break;
            case PauseKind::Long:
                ms = v[kPauseLong] / settings.rate;
                break;
            case PauseKind::Break:
                ms = w.breakMs;
                break;  // a break keeps its own time
        }
        // The closing silence is a minimum and not an addition. With pause.end at 400 and a rate
        // of 2, a final break of 100 ms becomes 200 ms, and one of 300 ms stays as it is.
        if (last) ms = std::max(ms, v[kPauseEnd] / settings.rate);
        return ms;
    };

    // Durations, and the segments in order with their pauses.
    out.push_back({"#", v[kPauseStart] / settings.rate, {}});
    // Maps a slot to its place in out, which runs ahead because of the opening silence and the
    // pauses. If a first word of two phones has a pause after it, slots 0, 1 and 2 are segments 1,
    // 2 and 4.
    std::vector<std::size_t> segmentOf(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        const PhoneIn& p = *s.phone;
        // The next phone counts only within the same word, so neither the n allophones nor
        // lengthening of doubled consonants reach across a word boundary.
        const PhoneIn* next =
            i + 1 < slots.size() && slots[i + 1].wordIndex == s.wordIndex ? slots[i + 1].phone : nullptr;
        // A coda glide starts from the vowel length, in line with voicePhone(), which names it i
        // or u. It still goes through the consonant branch below, but without the coda and
        // geminate factors.
        double d = p.cls == PhoneClass::Glide && p.coda ? v[kVowel] : base(p.cls);
        if (isVowel(p)) {
            // The open factor needs another syllable after this one in the word; a stressed vowel
            // that ends its word takes the plain stress factor.
            if (s.stressed) d *= s.openSyllable && !s.lastSyllable ? v[kStressOpen] : v[kStressVowel];
            // The two final factors exclude each other. A vowel in the last syllable takes
            // final.vowel whether stressed or not, and final.stressed is for a stressed vowel
            // earlier in the same word.
            if (s.phraseFinal && s.lastSyllable)
                d *= v[kFinalVowel];
            else if (s.phraseFinal && s.stressed)
                d *= v[kFinalStressed];
        } else {
            if (p.coda && p.cls != PhoneClass::Glide) {
                d *= v[kCoda];
                // Finds the first half of a long consonant: either the same key follows, or
                // voicePhone() has already turned the stop into the affricate that follows, as
                // with t before ts.
                const bool geminate = next && (next->key == p.key || voicePhone(p, false, next) == next->key);
                if (geminate) d *= v[kGeminate];
            }
            if (s.stressed) d *= v[kStressConsonant];
            if (s.wordInitial) d *= v[kWordInitial];
            if (s.phraseFinal && s.lastSyllable && p.coda) d *= v[kFinalConsonant];
        }
        if (!s.content) d *= v[kWordFunction];
        // The two rates multiply: 1.5 for the settings and 2 for the word divide the length by 3.
        // Only the settings' rate has been through clamp(), so the word's rate must already be
        // positive.
        d /= settings.rate * s.word->rate;
        segmentOf[i] = out.size();
        out.push_back({voicePhone(p, s.stressed && isVowel(p), next), d, {}});
        const bool wordEnds = i + 1 == slots.size() || slots[i + 1].wordIndex != s.wordIndex;
        if (wordEnds) {
            const bool last = i + 1 == slots.size();
            const double pause = pauseAfter(*s.word, last);
            if (pause > 0) out.push_back({"#", pause, {}});
        }
    }

    // The voices have no diphone from one stressed vowel to another (è ora: E1-o1); the first is said as
    // its unstressed vowel, which keeps its length and pitch.
    for (std::size_t k = 0; k + 1 < out.size(); ++k) {
        std::string& a = out[k].phone;
        const std::string& b = out[k + 1].phone;
        if (a.size() == 2 && a[1] == '1' && b.size() == 2 && b[1] == '1') a.pop_back();
    }

    // Pitch: a declining baseline; accents on the stressed vowels of content words, stepping down within
    // a phrase; the phrase's last accent is its nucleus, and its end takes the boundary tone.
    auto hz = [&](double semitones, const WordIn& w) {
        // Heights are in semitones relative to the voice: with a 100 Hz voice and all factors at
        // 1, 0 gives 100 Hz, 12 gives 200 and -12 gives 50.
        return settings.voicePitch * settings.pitch * w.pitch * std::pow(2.0, semitones / 12.0);
    };
    // Running start times, pauses included: lengths of 100, 50 and 80 ms start at 0, 100 and 150.
    std::vector<double> startMs(out.size());
    double clock = 0;
    for (std::size_t k = 0; k < out.size(); ++k) {
        startMs[k] = clock;
        clock += out[k].ms;
    }
    // The declination is per second, hence the division by 1000: a start of 4 and a declination of
    // -2 give 1 at 1500 ms, unless the floor is higher. Time counts from the start of the
    // sentence, so a new phrase does not reset the baseline.
    auto baseline = [&](double ms) {
        return std::max(v[kFloor], v[kPitchStart] + v[kDeclination] * ms / 1000);
    };
    const double accentScale = sentence.kind == SentenceKind::Exclamation ? v[kExclamation] : 1;

    std::size_t phraseBegin = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const bool phraseEnds =
            i + 1 == slots.size() || (slots[i + 1].wordIndex != slots[i].wordIndex && slots[i].phraseFinal);
        if (!phraseEnds) continue;
        const bool sentenceEnd = i + 1 == slots.size();
        // The phrase's stressed vowels of content words; the last is the nucleus.
        std::vector<std::size_t> accents;
        for (std::size_t k = phraseBegin; k <= i; ++k)
            if (isVowel(*slots[k].phone) && slots[k].stressed && slots[k].content) accents.push_back(k);
        // Each phrase starts again at full height, and each accent lowers the next: an accent of 6
        // with a downstep of 0.5 gives 6, 3, 1.5.
        double height = v[kAccent] * accentScale;
        for (std::size_t k = phraseBegin; k <= i; ++k) {
            if (!isVowel(*slots[k].phone)) continue;
            Segment& seg = out[segmentOf[k]];
            const double mid = startMs[segmentOf[k]] + seg.ms / 2;
            const bool accented = std::find(accents.begin(), accents.end(), k) != accents.end();
            const bool nucleus = accented && k == accents.back();
            // An unaccented vowel gets one target on the baseline at its middle, and leaves the
            // height for the next accent untouched.
            if (!accented) {
                seg.targets.push_back({seg.ms / 2, hz(baseline(mid), *slots[k].word)});
                continue;
            }
            // The nucleus of a yes-no question takes the low tone in place of a peak, and the rise
            // comes from the boundary tone below. Wh-questions take the falling branch, like
            // statements.
            if (nucleus && sentenceEnd && sentence.kind == SentenceKind::YesNoQuestion) {
                seg.targets.push_back({seg.ms / 2, hz(baseline(mid) + v[kQuestionLow], *slots[k].word)});
            } else if (nucleus && sentenceEnd) {
                // A falling nucleus: high early in the vowel, down by its end.
                const double peak = seg.ms * v[kNuclearPeak];
                seg.targets.push_back({peak, hz(baseline(mid) + height, *slots[k].word)});
            } else {
                seg.targets.push_back({seg.ms * v[kPeak], hz(baseline(mid) + height, *slots[k].word)});
            }
            height *= v[kDownstep];
        }
        // The boundary tone at the end of the phrase's last segment.
        Segment& lastSeg = out[segmentOf[i]];
        const double endMs = startMs[segmentOf[i]] + lastSeg.ms;
        // The continuation and the question rise are added to the baseline, so they depend on how
        // far it has fallen. Other sentence ends replace it with a fixed height, however long the
        // sentence was.
        double tone = baseline(endMs);
        if (!sentenceEnd)
            tone += v[kContinuation];
        else if (sentence.kind == SentenceKind::YesNoQuestion)
            tone += v[kQuestionRise];
        else
            tone = v[kStatementEnd];
        // A word made only of consonants still ends its phrase: its targets come in order.
        lastSeg.targets.push_back({lastSeg.ms * 0.95, hz(tone, *slots[i].word)});
        // When the last segment is a vowel it already holds a target, and that one may lie after
        // the 95% point if the table puts the peak very late.
        std::sort(lastSeg.targets.begin(), lastSeg.targets.end(),
                  [](const Target& a, const Target& b) { return a.offsetMs < b.offsetMs; });
        phraseBegin = i + 1;
    }
    return out;
}

}  // namespace speech
