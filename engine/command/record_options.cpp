/*
 * Binds the record, worker and IPA options of the command line to the fields of one RecordOptions,
 * which CLI11 fills while it parses; a value that fails its check ends the parse with an error, so
 * it never reaches the code that reads the fields.
 */
#include "record_options.h"

#include <CLI/CLI.hpp>

#include "utf8.h"

namespace engine {

namespace {

// Separators go into the output as they are: malformed UTF-8 there would make JSON Lines invalid.
std::string validUtf8(const std::string& v) {
    // CLI11 takes an empty string from a check as a pass and any other text as the error message;
    // the decoded text itself is dropped.
    std::u16string decoded;
    return decodeUtf8(v, decoded) ? "is not valid UTF-8" : "";
}

}  // namespace

// CLI11 keeps references to the fields, so `o` must outlive the parse of `app`.
void addRecordOptions(CLI::App& app, RecordOptions& o) {
    auto* lines = app.add_flag("--lines", o.lines,
                               "Every input line is one record and gives exactly one output line "
                               "(with --format ipa, json, ids or text)");
    app.add_flag("--id", o.id, "Each line is ID<SEP>TEXT; the ID is printed before the record's result")
        ->needs(lines);
    // An empty separator could not show where the ID ends, so it is refused here; the IPA
    // separators below have no such test.
    app.add_option("--id-separator", o.idSeparator, "What ends the ID of --id (default a tab; e.g. '|')")
        ->type_name("SEP")
        ->check([](const std::string& v) { return v.empty() ? "needs a separator" : validUtf8(v); });
    // The range includes both ends: 0 passes, and runParagraphJobs turns it into the hardware
    // thread count, or 1 if that is unknown.
    app.add_option("--jobs", o.jobs,
                   "Worker threads: records of --lines, or paragraphs of plain text; output in input order "
                   "(0: all cores)")
        ->type_name("N")
        ->check(CLI::Range(0, 1024));
    // The shift is done in std::size_t because 1 << 34 (17179869184 bytes, 16 GiB) does not fit a
    // 32-bit int.
    app.add_option("--job-bytes", o.jobBytes,
                   "Plain text with --jobs: the most bytes one job holds; a longer paragraph is read by one "
                   "stream between the jobs (default 4194304)")
        ->type_name("N")
        ->check(CLI::Range(std::size_t{4096}, std::size_t{1} << 34));
    app.add_option("--phone-separator", o.phoneSeparator, "IPA: between the phones of a word (default none)")
        ->type_name("SEP")
        ->check(validUtf8);
    app.add_option("--syllable-separator", o.syllableSeparator, "IPA: between syllables (default .)")
        ->type_name("SEP")
        ->check(validUtf8);
    app.add_option("--word-separator", o.wordSeparator, "IPA: between words (default a space)")
        ->type_name("SEP")
        ->check(validUtf8);
    app.add_flag("--no-stress", o.noStress, "IPA: no stress marks");
    app.add_flag("--no-pauses", o.noPauses, "IPA: no pause marks (| and ‖)");
    app.add_flag("--preserve-punctuation", o.preservePunctuation,
                 "IPA: punctuation kept in its place between the words");
    app.add_flag("--skip-bad", o.skipBad,
                 "With --lines, a line of malformed UTF-8 gives an empty result and a warning");
    app.add_flag("--version", o.version, "Print the version and the hash of the data in use");
}

}  // namespace engine
