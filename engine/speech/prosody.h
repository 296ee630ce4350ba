// The prosody model: a sentence's words in, the segments with their durations and pitch targets out.
// Its parameters are the rows of data/prosody.tsv, each with its source.
#ifndef NLP_IT_SPEECH_PROSODY_H
#define NLP_IT_SPEECH_PROSODY_H

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "speech_plan.h"

namespace speech {

class ProsodyModel {
  public:
    // The model of data/prosody.tsv.
    static const ProsodyModel& standard();
    // Reads a table in prosody.tsv's format; throws std::invalid_argument naming a row that is malformed,
    // unknown or missing.
    explicit ProsodyModel(std::string_view table);

    // Every parameter name the model reads.
    static std::span<const std::string_view> names();
    double value(std::string_view name) const;

    // The voice's pitch in Hz; 0 for a voice the table does not name.
    double voicePitch(std::string_view voice) const;
    // Settings outside the accepted ranges are brought inside them.
    Settings clamp(Settings s) const;

    // The segments of the sentence, from a silence to a silence. A sentence without words gives none.
    std::vector<Segment> plan(const SentenceIn& sentence, const Settings& settings) const;

  private:
    std::vector<double> values_;
    std::vector<std::pair<std::string, double>> voices_;
};

// The voice's name of a phone: the key, "1" after a stressed vowel, Festival's allophones of n before a
// velar (ng) or a labiodental (nf), and the first half of a long affricate as the affricate itself.
std::string voicePhone(const PhoneIn& phone, bool stressed, const PhoneIn* next);

}  // namespace speech

#endif  // NLP_IT_SPEECH_PROSODY_H
