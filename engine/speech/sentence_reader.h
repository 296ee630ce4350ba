// The finished tree of one sentence as the speech stage reads it: its words, their syllables and phones
// (by the lookup's keys), stress from the syllables' tone, the pause after each word, SSML prosody and
// the kind of sentence.
#ifndef NLP_IT_SPEECH_SENTENCE_READER_H
#define NLP_IT_SPEECH_SENTENCE_READER_H

#include <string_view>

#include "speech_plan.h"
#include "utils_host.h"

namespace speech {

// The key of a phone item's name (its IPA, a no-release mark after a coda), or "" for one outside the
// lookup's inventory.
std::string_view phoneKey(std::u16string_view ipa);
PhoneClass phoneClass(std::string_view key);

// The features the tree builder sets on the items inside SSML <prosody>, as factors ("1.5").
inline constexpr const char* kRateFeature = "prosody-rate";
inline constexpr const char* kPitchFeature = "prosody-pitch";

// Words without syllables (no transcription) are left out; they make no sound.
SentenceIn readSentence(Item* root);

// Whether the word opens a question asking for content (question_words.txt).
bool isQuestionWord(std::string_view lowerCaseWord);
bool isQuestionPreposition(std::string_view lowerCaseWord);

}  // namespace speech

#endif  // NLP_IT_SPEECH_SENTENCE_READER_H
