#include "speak_command.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli.h"
#include "errors.h"
#include "standard_output.h"
#include "wav_writer.h"

namespace engine {

namespace {

struct Result {
    nlp_it_result* r = nullptr;
    ~Result() { nlp_it_result_free(r); }
};

// The text is spoken a paragraph run at a time (cut at blank lines, where a sentence always ends, once
// 64K are gathered), so that memory holds one piece's wave, not the whole text's.
constexpr std::size_t kPiece = 1 << 16;

}  // namespace

void runSpeech(nlp_it_frontend* fe, const Options& o, InputReader& input) {
    nlp_it_speech speech;
    nlp_it_speech_init(&speech);
    speech.voice = o.speech.voice.c_str();
    speech.rate = o.speech.rate;
    speech.pitch = o.speech.pitch;
    // A document is SSML when it says so at its start, as for the other formats.
    speech.ssml = o.ssml ? NLP_IT_INPUT_SSML : NLP_IT_INPUT_DETECT;
    speech.source = input.name().c_str();

    WavWriter out(o.speech.wav);
    auto speak = [&](std::string_view text, bool first) {
        Result result;
        const nlp_it_status status = nlp_it_speak(fe, text.data(), text.size(), &speech, &result.r);
        if (!result.r) throw EngineError(kExitFailure, "out of memory");
        printMessages(nlp_it_result_messages(result.r));
        if (status != NLP_IT_OK)
            throw EngineError(static_cast<ExitCode>(status), nlp_it_result_error(result.r));
        size_t count = 0;
        int rate = 0;
        const int16_t* samples = nlp_it_result_samples(result.r, &count, &rate);
        if (first) out.begin(rate);
        out.write(samples, count);
    };

    std::string text;
    bool first = true;
    bool ssml = o.ssml;
    while (input.read(text)) {
        if (first && !ssml) {
            const std::size_t lead = text.find_first_not_of(" \t\r\n");
            ssml = lead != std::string::npos &&
                   (text.compare(lead, 6, "<speak") == 0 || text.compare(lead, 5, "<?xml") == 0);
        }
        // SSML is read whole; plain text a piece at a time.
        if (ssml || text.size() < kPiece) continue;
        const std::size_t cut = text.rfind("\n\n");
        if (cut == std::string::npos || cut < kPiece / 2) continue;
        speak(std::string_view(text).substr(0, cut + 2), first);
        first = false;
        text.erase(0, cut + 2);
    }
    speak(text, first);
    out.finish();
}

}  // namespace engine
