// What the speech stage makes of one sentence: the words as the tree has them, then the segments the
// synthesizer speaks, each with its duration and pitch targets.
#ifndef NLP_IT_SPEECH_SPEECH_PLAN_H
#define NLP_IT_SPEECH_SPEECH_PLAN_H

#include <string>
#include <vector>

namespace speech {

enum class PhoneClass { Vowel, Glide, Stop, Affricate, Fricative, Nasal, Lateral, Tap, Silence };

struct PhoneIn {
    std::string key;  // the lookup's SAMPA key (host/phones.h), without a stress digit
    PhoneClass cls = PhoneClass::Silence;
    bool coda = false;  // after the syllable's vowel
};

struct SyllableIn {
    bool stressed = false;
    std::vector<PhoneIn> phones;
};

enum class PauseKind { None, Short, Long, Break };

struct WordIn {
    std::string name;
    std::vector<SyllableIn> syllables;
    PauseKind pause = PauseKind::None;
    double breakMs = 0;  // a break's own time
    double rate = 1;     // SSML prosody around the word
    double pitch = 1;
};

enum class SentenceKind { Statement, YesNoQuestion, WhQuestion, Exclamation };

struct SentenceIn {
    std::vector<WordIn> words;
    SentenceKind kind = SentenceKind::Statement;
};

struct Target {
    double offsetMs;  // from the segment's start
    double hz;
};

struct Segment {
    std::string phone;  // the voice's name: Italian SAMPA, "1" on a stressed vowel, "#" for silence
    double ms = 0;
    std::vector<Target> targets;
};

struct Settings {
    double rate = 1;        // above 1 faster
    double pitch = 1;       // a factor on the voice's pitch
    double voicePitch = 0;  // Hz; 0: the model's default
};

}  // namespace speech

#endif  // NLP_IT_SPEECH_SPEECH_PLAN_H
