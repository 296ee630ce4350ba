// --format segments: what the speech stage hands the synthesizer, for reading and for tests. Each sentence
// is a line "sentence N KIND" and then one line per segment: phone<TAB>milliseconds<TAB>pitch targets as
// offset:hz (offset in ms from the segment's start), with the pc voice at rate 1 and pitch 1.
#ifndef NLP_IT_SPEECH_SEGMENTS_WRITER_H
#define NLP_IT_SPEECH_SEGMENTS_WRITER_H

#include <string>
#include <vector>

#include "speech/speech_plan.h"
#include "utils_host.h"

namespace speech {

// The lines of the sentence below `root`, numbered `number`; "" for a sentence with nothing to say.
std::string sentenceSegments(Item* root, int number);

// The lines above for one sentence's segments, without the sentence line.
std::string segmentLines(const std::vector<Segment>& segments);
const char* kindName(SentenceKind kind);

}  // namespace speech

#endif  // NLP_IT_SPEECH_SEGMENTS_WRITER_H
