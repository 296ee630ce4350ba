// Speech through the front end: the text's sentences through the stages, the prosody model and the
// synthesizer plugin.
#ifndef NLP_IT_FRONTEND_SPEAK_H
#define NLP_IT_FRONTEND_SPEAK_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend_internal.h"

namespace frontend {

struct SpokenText {
    std::vector<int16_t> samples;
    int rate = 16000;
    std::size_t sentences = 0;
    std::string messages;
};

// Throws engine::EngineError (and std::bad_alloc) as the one-shot calls' run does.
void speakText(nlp_it_frontend* frontend, std::string_view input, const nlp_it_speech& speech,
               SpokenText& out);

// The synthesizer's voices, or "" when there is none.
const std::string& voices(nlp_it_frontend* frontend);

}  // namespace frontend

#endif  // NLP_IT_FRONTEND_SPEAK_H
