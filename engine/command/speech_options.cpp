/*
 * Binds the speech options to SpeechOptions; voice, rate and pitch are accepted only together with
 * --wav, whose option pointer they name as a requirement.
 */
#include "speech_options.h"

#include <CLI/CLI.hpp>

namespace engine {

void addSpeechOptions(CLI::App& app, SpeechOptions& o) {
    // The check returns an error text, or an empty string to accept; an empty name is refused
    // because SpeechOptions takes it as no speech.
    auto* wav = app.add_option("--wav", o.wav,
                               "Speak the text into a WAV file (16-bit mono) through Festival's Italian "
                               "voices; - for standard output")
                    ->type_name("FILE")
                    ->check([](const std::string& v) { return v.empty() ? "needs a file name" : ""; });
    app.add_option("--voice", o.voice, "With --wav: pc (male, the default) or lp (female)")
        ->type_name("NAME")
        ->needs(wav);
    app.add_option("--rate", o.rate, "With --wav: the speaking rate, 1 normal, 2 twice as fast (0.25 to 4)")
        ->type_name("R")
        ->check(CLI::Range(0.25, 4.0))
        ->needs(wav);
    app.add_option("--pitch", o.pitch, "With --wav: a factor on the voice's pitch (0.5 to 2)")
        ->type_name("P")
        ->check(CLI::Range(0.5, 2.0))
        ->needs(wav);
}

}  // namespace engine
