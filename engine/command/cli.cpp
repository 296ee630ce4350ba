/*
 * Defines the program's command line on a CLI11 parser: each option is bound to a field of
 * Options, so the parse itself fills the struct, and fields whose option is absent keep their
 * defaults. The list of output formats and the table of typographic characters are asked of the
 * front end when the command runs, not written out here. Conflicts between options and bad values
 * are declared on the options and surface as parse errors. After the parse, the function either
 * ends the command with an exit code or lets it go on. A failed write to standard output is thrown
 * as an EngineError.
 */
#include "cli.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "errors.h"
#include "nlp_it/frontend.h"

namespace engine {

namespace {

// The code point a UTF-8 text starts with (the library hands out valid UTF-8).
char32_t firstCodePoint(const char* utf8) {
    // Plain char may be signed, and then a byte from 0x80 up would be negative and pass the ASCII
    // test below.
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    if (s[0] < 0x80) return s[0];
    const int extra = s[0] >= 0xF0 ? 3 : s[0] >= 0xE0 ? 2 : 1;
    // The mask keeps the lead byte's payload bits: 5, 4 or 3 of them for 1, 2 or 3 further bytes.
    // For E2 80 99, extra is 2 and the mask 0x0F leaves 2; the loop then makes 0x80 and 0x2019.
    char32_t cp = s[0] & (0x3F >> extra);
    // The test of s[k] stops at the terminating zero, so a cut sequence is not read past its end.
    for (int k = 1; k <= extra && s[k]; ++k) cp = (cp << 6) | (s[k] & 0x3F);
    return cp;
}

// The typographic characters mapped before scanning, from the front end's own table.
std::string typographyTable() {
    std::string s =
        "Before scanning, typographic characters become ones the Italian module accepts (--raw keeps "
        "them):\n";
    const char *from, *to, *name;
    // The front end ends the table by returning false for the first index past it, so no count is
    // needed here.
    for (std::size_t i = 0; nlp_it_typography(i, &from, &to, &name); ++i) {
        const char32_t cp = firstCodePoint(from);
        s += "  U+";
        // Four digits at least and six at most (10FFFF), so eight bytes hold the number and its
        // terminator.
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(cp));
        s += hex;
        s += ' ';
        // These three are spaces of special width or no-break kind, so the column shows a blank in
        // their place.
        s += cp == 0xA0 || cp == 0x202F || cp == 0x2009 ? " " : from;
        s += "  ";
        s += name;
        // A replacement that is a single space would be invisible at the end of the row, so it is
        // spelled out.
        s += " -> " + (std::string_view(to) == " " ? std::string("space") : std::string(to)) + "\n";
    }
    return s;
}

// The exit codes are spelled out by hand in this text, so a change to the kExit values has to be
// repeated here.
const char* const kFooter =
    "\nInput is UTF-8: the TEXT arguments (joined by spaces), the file of -f, or standard input.\n"
    "It is SSML with --ssml, or when it starts with <speak or <?xml. Typographic characters are mapped\n"
    "first (--help-typography lists them; --raw keeps them).\n\n"
    "Exit codes: 0 done, 1 bad command line, 2 bad input (UTF-8, SSML, lexicon, unreadable file),\n"
    "3 module missing or unusable, 4 out of memory or output not written.\n\n"
    "Examples (# what each gives):\n"
    "  nlp-it --format ipa \"Il 3 marzo, ore 10.\"                # one IPA line per sentence\n"
    "  nlp-it --format text -f testo.txt                        # the text as it is read aloud\n"
    "  nlp-it --lines --jobs 0 --format json -f testo.txt       # a corpus: a JSON line per line, all cores\n"
    "  nlp-it --lines --format ipa --notation espeak -f testo.txt  # espeak-ng's symbols, as piper reads "
    "them\n"
    "  nlp-it --format ids --voice-config voce.onnx.json \"Ciao!\"  # a piper voice's phoneme IDs\n"
    "  nlp-it -v --transcribe --lexicon parole.tsv \"Buongiorno\"   # each word's transcription and source\n";

}  // namespace

// Options must all be registered before app.parse runs, and the locals bound to flags are read
// only after it has succeeded. A command line that fails to parse may leave some fields of o
// already set, so the caller should use o only when the result is -1.
int parseCommandLine(int argc, char** argv, Options& o) {
    CLI::App app{
        "nlp-it: the Italian text-to-speech front end on the command line.\n"
        "Loads libNLP_IT.so, builds the utterance tree from text or SSML, runs the module's stages\n"
        "and prints the result.",
        "nlp-it"};
    app.footer(kFooter);
    bool typography = false;
    // An ordinary flag, unlike --help: the rest of the command line must still parse before the
    // table is printed.
    app.add_flag("--help-typography", typography,
                 "Print the typographic characters mapped before scanning, and exit");
    auto* text = app.add_option("TEXT", o.text, "Text to read (use -- before text that starts with -)");
    // The check returns an empty string for a valid value. An empty name is refused because
    // InputReader takes an empty o.file as standard input, so -f "" would quietly wait there.
    auto* file = app.add_option("-f,--file", o.file, "Read the text from FILE (- for standard input)")
                     ->type_name("FILE")
                     ->check([](const std::string& v) { return v.empty() ? "needs a file name" : ""; });
    // With both given, InputReader would read the arguments and ignore the file.
    text->excludes(file);
    app.add_flag("--ssml", o.ssml, "The input is SSML");
    app.add_flag("--raw", o.raw, "No typographic mapping before scanning");
    std::vector<std::string> formatNames;
    std::string formatHelp = "The output, one of";
    // One pass builds both the accepted names and the help text, so the two cannot disagree. A
    // null name ends the list.
    for (std::size_t i = 0; const char* name = nlp_it_output_name(i); ++i) {
        formatNames.emplace_back(name);
        formatHelp += (i > 0 ? "; " : " ") + std::string(name) + ": " + nlp_it_output_description(i);
    }
    auto* format = app.add_option("--format", o.format, formatHelp)
                       ->type_name("FORMAT")
                       ->check(CLI::IsMember(formatNames));
    bool transcribe = false;
    // Excluded together with --format because the flag overwrites o.format after the parse.
    app.add_flag("--transcribe", transcribe, "The same as --format transcribe")->excludes(format);
    // One file per use, so that the text after it is never taken for another lexicon.
    app.add_option(
           "--lexicon", o.lexicons,
           "Pronunciations, lines of word<TAB>transcription (syllables cut by |, phones by -, a stress "
           "digit); one file per --lexicon, which may be given more than once")
        ->type_name("FILE")
        ->allow_extra_args(false);
    app.add_flag("--no-rules", o.noRules, "Words not in a lexicon get no transcription (no built-in rules)");
    // The option's handle is kept so that the flag below can exclude it: a path to read and an
    // order not to read it make no sense together.
    auto* systemLexicon =
        app.add_option("--system-lexicon", o.systemLexicon,
                       "The Italian Festival lexicon to read (default /usr/share/festival/dicts/ifd/lex.out)")
            ->type_name("PATH");
    app.add_flag("--no-system-lexicon", o.noSystemLexicon,
                 "Leave out the system lexicon and its corrections: lexicons, then the rules")
        ->excludes(systemLexicon);
    auto* learnedRules = app.add_option("--learned-rules", o.learnedRules,
                                        "The rules' tables learned from the system lexicon (default "
                                        "share/nlp_it/learned_rules.txt beside the library directory)")
                             ->type_name("PATH");
    app.add_flag("--no-learned-rules", o.noLearnedRules,
                 "The letter-to-sound rules without the learned tables")
        ->excludes(learnedRules);
    app.add_option("--encoding", o.encoding,
                   "The input's encoding: utf-8 (the default), latin1 (ISO-8859-1) or cp1252 (Windows-1252)")
        ->type_name("NAME")
        ->check(CLI::IsMember({"utf-8", "latin1", "cp1252"}));
    app.add_option(
           "--foreign", o.foreign,
           "Text in another language (a <lang>, or a word spelled as no Italian word and in no lexicon): "
           "read (by the Italian rules, the default), spell (letter by letter) or remove (its sentence, "
           "with --lines its record, left out); -v names the words")
        ->type_name("POLICY")
        ->check(CLI::IsMember({"read", "spell", "remove"}));
    app.add_flag("--citation", o.citation,
                 "Citation forms: every word keeps its dictionary stress (by default articles, prepositions, "
                 "conjunctions, clitic pronouns and non are unstressed, as in connected speech)");
    app.add_flag("--no-normalize", o.noNormalize,
                 "No text normalizer: times, money, units, abbreviations ... are read as plain tokens");
    app.add_option("--module", o.module, "The module to load instead of the one beside the command")
        ->type_name("PATH");
    app.add_option("--notation", o.notation,
                   "The IPA's symbols: nlp-it (the default) or espeak (espeak-ng's symbols for Italian, as "
                   "piper's voices read them; the default of --format ids)")
        ->type_name("NAME")
        ->check(CLI::IsMember({"nlp-it", "espeak"}));
    app.add_flag("--tie", o.tie,
                 "espeak notation: affricates with a tie bar (t͡ʃ), as phonemizer's tie option");
    app.add_flag("--syllables", o.syllables,
                 "espeak notation: syllables cut by the syllable separator (default none)");
    app.add_option("--voice-config", o.voiceConfig,
                   "A piper voice's JSON config (VOICE.onnx.json), whose phoneme_id_map --format ids uses")
        ->type_name("FILE");
    app.add_flag("-v,--verbose", o.verbose, "Report text the module does not accept, and other notes");
    // The record and speech options join the same parser, so they appear in the same help and must
    // be added before the parse.
    addRecordOptions(app, o.records);
    addSpeechOptions(app, o.speech);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help as a ParseError too. app.exit prints the help or the error and
        // returns 0 for help; its other codes are folded into kExitUsage, so the library's own
        // numbers never reach the shell.
        const int code = app.exit(e);
        // --help goes to standard output, which may be a full device or a closed pipe.
        std::cout.flush();
        if (!std::cout) throw EngineError(kExitFailure, "cannot write the output");
        return code == 0 ? kExitOk : kExitUsage;
    }
    if (typography) {
        std::cout << typographyTable();
        // The flush forces the buffered text out, so that a write error shows in the stream's
        // state before success is returned.
        std::cout.flush();
        if (!std::cout) throw EngineError(kExitFailure, "cannot write the output");
        return kExitOk;
    }
    // Later code needs to look only at o.format, whichever way the format was chosen.
    if (transcribe) o.format = "transcribe";
    return -1;
}

}  // namespace engine
