// The nlp-it command line.
#ifndef NLP_IT_ENGINE_CLI_H
#define NLP_IT_ENGINE_CLI_H

#include <string>
#include <vector>

#include "command/record_options.h"
#include "command/speech_options.h"

namespace engine {

struct Options {
    std::vector<std::string> text;  // joined by spaces
    std::string file;               // "-" for standard input
    bool ssml = false;
    bool raw = false;
    std::string format = "tree";  // a name nlp_it_output_name gives
    std::vector<std::string> lexicons;
    bool noRules = false;
    std::string systemLexicon;  // empty: the standard path
    bool noSystemLexicon = false;
    std::string learnedRules;  // empty: the default place
    bool noLearnedRules = false;
    bool noNormalize = false;
    bool citation = false;
    std::string foreign = "read";    // read, spell or remove
    std::string encoding = "utf-8";  // of the input: utf-8, latin1 or cp1252
    std::string module;
    bool verbose = false;
    std::string notation;     // empty: espeak for --format ids, else nlp-it
    bool tie = false;         // espeak: affricates with a tie bar
    bool syllables = false;   // espeak: syllables cut by the syllable separator
    std::string voiceConfig;  // a piper voice's JSON config, for --format ids
    RecordOptions records;
    SpeechOptions speech;
};

// Returns -1 when the command goes on, else the exit code (0 after --help).
int parseCommandLine(int argc, char** argv, Options& options);

}  // namespace engine

#endif  // NLP_IT_ENGINE_CLI_H
