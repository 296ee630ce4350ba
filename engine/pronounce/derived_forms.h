// Words no lexicon holds but whose base one does: clitic forms (dimmelo, farlo, portandoglielo), truncated
// forms (aver, vuol, dev'), words with a prefix (anticrimine). They take the stress of their base; the rules
// make the rest of the word. A stem with a stressed suffix (piedini, pochino) takes the suffix's stress,
// a third person plural (arrestano) that of its noun (arresto). The pieces are data (derived_forms.txt).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pronounce {

struct DerivedForms {
    // The kinds of piece, as derived_forms.txt names and explains them.
    enum class Kind {
        kClitic,
        kInner,
        kTruncated,
        kInfinitive,
        kNoun,
        kPrefix,
        kVerbal,
        kHost,
        kSuffix,
        kEnding,
        kPlural,
        kOuter
    };
    static constexpr std::size_t kKinds = static_cast<std::size_t>(Kind::kOuter) + 1;
    struct Entry {
        Kind kind;
        std::string text;     // the piece, lower case a-z
        std::string example;  // a word it serves, checked by a test
        // A suffix's stressed vowel, written accented in the data (ìno, étto, òtto): its place in `text`
        // and whether an e or o there is open.
        std::size_t stress = std::string::npos;
        bool open = false;
    };
    std::vector<Entry> entries;  // longest first
    std::vector<uint32_t> rejectedLines;
    // The places in `entries` of each kind's pieces, in their order there: a search asks for one kind at a
    // time, and going through all the pieces for each cost the pipeline 4.4 M of its 469 M instructions over
    // 200 KB of fortunes-it. index() makes them again after a change to `entries`.
    std::array<std::vector<uint32_t>, kKinds> byKind;
    void index();
    const std::vector<uint32_t>& of(Kind kind) const { return byKind[static_cast<std::size_t>(kind)]; }
};
DerivedForms parseDerivedForms(std::string_view text);
// The kind's name in the data file ("clitic", "inner" ...).
std::string_view kindName(DerivedForms::Kind kind);
const DerivedForms& builtinDerivedForms();

// The letter of `word` (lower case a-z) that carries the stress in `transcription`, and whether a stressed e
// or o is open; false when vowel letters and phones do not line up.
bool stressedLetter(std::string_view word, std::string_view transcription, std::size_t& letter, bool& open);

// What a base must be in the lexicon: any word; a finite verb form, infinitive or gerund (what a truncated
// form shortens: aver, vuol, son); a form that clitics follow (infinitive, gerund, imperative, first and
// second person plural: guarda-mi, prendi-lo, mangiare-li, guardate-la), not a subjunctive or past
// (mentali is no menta-li, ricorsivi no ricorsi-vi); such a form or a third person present or imperfect
// before si (vende-si, voleva-si); a past participle in -o (seduto-si, detto-gli); a noun or adjective (what
// a diminutive or augmentative is made from: piede of piedini, poco of pochino); such a word, not a name (the
// sibling of a verb's third person plural: arresto, arrestano; not the name Sudafrica of sudafricano).
enum class BaseKind {
    kAny,
    kVerb,
    kCliticHost,
    kImpersonal,
    kParticiple,
    kNounOrAdjective,
    kCommonNounOrAdjective
};
// True when a lexicon entry's part of speech (S-FS, V-S3_IP ...) of `base` makes it a base of that kind.
bool servesAsBase(BaseKind kind, std::string_view base, std::string_view partOfSpeech);

// Looks the base of `word` up through `lookup` (false: not there or not of that kind) and transcribes the
// word with the base's stress. `word` lower case a-z, optionally ending in an apostrophe (dev').
using BaseLookup = std::function<bool(std::u16string_view base, BaseKind kind, std::string& transcription)>;
// `learned`: the learned tables the rules use for the rest of the word (null: none).
struct LearnedTables;
bool transcribeDerived(std::u16string_view word, const DerivedForms& forms, const BaseLookup& lookup,
                       std::string& out, const LearnedTables* learned);

}  // namespace pronounce
