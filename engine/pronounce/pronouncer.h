// Where the host's pronunciations come from after the user's lexicons: the corrections of the system
// lexicon, the system lexicon (the Italian Festival lexicon), then the letter-to-sound rules.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "derived_forms.h"
#include "festival_lexicon.h"
#include "learned_rules.h"
#include "lookup_memo.h"

namespace pronounce {

enum class Source : uint8_t { kNone, kCorrections, kSystemLexicon, kDerived, kLoanword, kRules };
// "corrections", "system lexicon", "the lexicon's base and the rules", "rules", "none".
const char* sourceName(Source source);

// The configuration a host passes through: which tiers are asked, and where the system lexicon is.
struct Settings {
    bool systemLexicon = true;      // the corrections and the Italian Festival lexicon
    std::string systemLexiconPath;  // empty: FestivalLexicon::kStandardPath
    bool corrections = true;        // with the system lexicon: its corrections first (off to measure it bare)
    bool rules = true;              // the letter-to-sound rules, for words no lexicon has
    bool learnedRules = true;       // with the rules: the tables learned from the system lexicon
    std::string learnedRulesPath;   // empty: defaultLearnedRulesPath()
};

// The system lexicon as the settings ask for it, opened once: read-only, so the pronouncers of any number of
// threads share it (one mapping and one index rather than one per thread).
struct SystemLexicon {
    std::shared_ptr<const FestivalLexicon> lexicon;  // never null; closed when there is none
    std::string note;                                // the file used, or why there is none, for -v
};
SystemLexicon openSystemLexicon(const Settings& settings);

// One per thread: it keeps scratch space from word to word.
class Pronouncer {
  public:
    // The learned tables as the settings say (read once per file and shared).
    explicit Pronouncer(const Settings& settings);
    Pronouncer(const Settings& settings, const SystemLexicon& systemLexicon,
               std::shared_ptr<const LearnedTables> learned);

    // What became of the system lexicon (the file used, or why there is none), for -v.
    const std::string& note() const { return note_; }
    bool hasSystemLexicon() const { return lexicon_->isOpen(); }

    // `word` case-folded. The transcription is in the lookup format, under the one convention.
    Source transcribe(std::u16string_view word, std::string& out);
    // Whether the last transcription came from the loanword rules: a word spelled as no Italian word is,
    // in no lexicon.
    bool lastWasForeign() const { return loanword_; }
    // The corrections or the system lexicon have `word` (case-folded) as a word, not only as an acronym.
    bool knows(std::u16string_view word);
    // Forgets the system lexicon's answers kept from earlier words (for a benchmark's cold pass).
    void forgetLookups() { systemLexiconAnswers_.clear(); }

  private:
    // The corrections' transcription of `word`, or null (also when corrections are off).
    const std::string* correction(std::u16string_view word);
    bool fromLexicons(std::u16string_view word, std::string& out, Source& source);
    bool fromSystemLexicon(std::u16string_view word, std::string& out);
    bool searchSystemLexicon(std::string& out);  // for key_
    bool withWrittenAccent(std::string_view word, std::string& out);
    bool elided(std::u16string_view word, std::string& out, Source& source);
    bool verbForm(std::u16string_view word, BaseKind kind, std::string& out);
    bool finalAccent(std::u16string_view word, std::string& out, Source& source);

    Settings settings_;
    bool loanword_ = false;
    std::shared_ptr<const FestivalLexicon> lexicon_;
    std::shared_ptr<const LearnedTables> learned_;
    std::string note_;
    std::string key_, plain_, host_;
    std::vector<FestivalLexicon::Entry> entries_, others_;
    std::u16string accented_, collapsed_;
    LookupMemo systemLexiconAnswers_;  // fromSystemLexicon's, by key_
};

// Picks the reading of a word with several entries: the homograph table's part of speech for the word, else
// the first entry in a fixed order of parts of speech (function words, numbers, nouns, adjectives, verbs,
// names, acronyms), stressed entries before unstressed ones.
std::size_t chooseEntry(std::string_view word, const std::vector<FestivalLexicon::Entry>& entries);
// The same without the homograph table.
std::size_t chooseEntryByOrder(const std::vector<FestivalLexicon::Entry>& entries);

}  // namespace pronounce
