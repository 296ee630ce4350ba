#include "pronouncer.h"

#include <algorithm>

#include "convention.h"
#include "derived_forms.h"
#include "italian_rules.h"
#include "loanwords.h"
#include "pronunciation_data.h"

namespace pronounce {

namespace {

// Latin-1 accented vowels and their plain letter; 0 for any other byte.
char plainVowel(unsigned char c) {
    switch (c) {
        case 0xE0:
        case 0xE1:
            return 'a';
        case 0xE8:
        case 0xE9:
            return 'e';
        case 0xEC:
        case 0xED:
            return 'i';
        case 0xF2:
        case 0xF3:
            return 'o';
        case 0xF9:
        case 0xFA:
            return 'u';
        default:
            return 0;
    }
}
bool isAcute(unsigned char c) {
    return c == 0xE1 || c == 0xE9 || c == 0xED || c == 0xF3 || c == 0xFA;
}
bool isVowelLetter(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y' || plainVowel(c) != 0;
}

int partOfSpeechRank(std::string_view pos) {
    if (pos == "S-np" || pos == "S-cp" || pos == "S-ng") return 11;  // names
    if (pos == "ACR") return 12;
    switch (pos.empty() ? ' ' : pos[0]) {
        case 'E':
            return 0;  // prepositions
        case 'C':
            return 1;  // conjunctions
        case 'B':
            return 2;  // adverbs
        case 'D':
            return 3;  // determiners
        case 'P':
            return 4;  // pronouns
        case 'N':
            return 5;  // numbers
        case 'S':
            return 6;  // nouns
        case 'A':
            return 7;  // adjectives
        case 'V':
            return 8;  // verbs
        case 'I':
            return 9;  // interjections
        default:
            return 10;
    }
}

bool stressed(std::string_view syllables) {
    return syllables.find("1)") != std::string_view::npos;
}

// The nuclei of a lookup transcription: the stressed one's phone and how many follow it.
struct Stress {
    char vowel = 0;  // a e E i o O u
    int after = -1;
};
Stress stressOf(std::string_view t) {
    Stress s;
    int nuclei = 0, at = -1;
    std::size_t start = 0;
    while (start <= t.size()) {
        std::size_t end = t.find_first_of("|-", start);
        if (end == std::string_view::npos) end = t.size();
        std::string_view p = t.substr(start, end - start);
        const bool mark = !p.empty() && p.back() == '1';
        if (mark) p.remove_suffix(1);
        if (isVowelPhone(p)) {
            if (mark) s.vowel = p[0], at = nuclei;
            ++nuclei;
        }
        start = end + 1;
    }
    if (at >= 0) s.after = nuclei - at - 1;
    return s;
}

// Sets the stressed e or o open or closed.
void setQuality(std::string& t, bool open) {
    for (std::size_t k = 0; k + 1 < t.size(); ++k) {
        if (t[k + 1] != '1') continue;
        if (t[k] == 'e' || t[k] == 'E') t[k] = open ? 'E' : 'e';
        if (t[k] == 'o' || t[k] == 'O') t[k] = open ? 'O' : 'o';
    }
}

}  // namespace

const char* sourceName(Source source) {
    switch (source) {
        case Source::kCorrections:
            return "corrections";
        case Source::kSystemLexicon:
            return "system lexicon";
        case Source::kDerived:
            return "the lexicon's base and the rules";
        case Source::kLoanword:
            return "loanword respelling and the rules";
        case Source::kRules:
            return "rules";
        case Source::kNone:
            break;
    }
    return "none";
}

std::size_t chooseEntryByOrder(const std::vector<FestivalLexicon::Entry>& entries) {
    if (entries.size() < 2) return 0;  // most words: ranking one entry cost 0.4 M of 435 M instructions
    std::size_t best = 0;
    int bestRank = 1000;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const int rank =
            partOfSpeechRank(entries[k].partOfSpeech) + (stressed(entries[k].syllables) ? 0 : 100);
        if (rank < bestRank) best = k, bestRank = rank;
    }
    return best;
}

std::size_t chooseEntry(std::string_view word, const std::vector<FestivalLexicon::Entry>& entries) {
    if (entries.size() > 1) {
        const Homographs& h = builtinHomographs();
        auto it = h.words.find(std::string(word));
        if (it != h.words.end())
            for (std::size_t k = 0; k < entries.size(); ++k)
                if (entries[k].partOfSpeech == it->second) return k;
    }
    return chooseEntryByOrder(entries);
}

SystemLexicon openSystemLexicon(const Settings& settings) {
    auto lexicon = std::make_shared<FestivalLexicon>();
    SystemLexicon opened;
    if (!settings.systemLexicon) {
        opened.note = "system lexicon not used (--no-system-lexicon)";
    } else {
        const std::string path =
            settings.systemLexiconPath.empty() ? FestivalLexicon::kStandardPath : settings.systemLexiconPath;
        if (lexicon->open(path)) {
            opened.note = "system lexicon " + path;
            if (!lexicon->problem().empty()) opened.note += " (" + lexicon->problem() + ")";
        } else {
            opened.note = "no system lexicon: " + path + ": " + lexicon->problem() +
                          (settings.systemLexiconPath.empty() ? " (install festlex-ifd)" : "") +
                          "; words outside the corrections come from the rules";
        }
    }
    opened.lexicon = std::move(lexicon);
    return opened;
}

Pronouncer::Pronouncer(const Settings& settings)
    : Pronouncer(settings, openSystemLexicon(settings),
                 settings.learnedRules ? openLearnedRules(settings.learnedRulesPath).tables : nullptr) {}

Pronouncer::Pronouncer(const Settings& settings, const SystemLexicon& systemLexicon,
                       std::shared_ptr<const LearnedTables> learned)
    : settings_(settings),
      lexicon_(systemLexicon.lexicon),
      learned_(std::move(learned)),
      note_(systemLexicon.note) {
    if (!lexicon_) lexicon_ = std::make_shared<FestivalLexicon>();
}

bool Pronouncer::withWrittenAccent(std::string_view word, std::string& out) {
    // The last accented vowel decides: its place among the vowels counted from the end, and for e and o
    // whether it is open (grave) or closed (acute).
    plain_.clear();
    std::size_t accentAt = std::string_view::npos;
    for (std::size_t k = 0; k < word.size(); ++k) {
        const auto c = static_cast<unsigned char>(word[k]);
        const char v = plainVowel(c);
        if (v != 0) accentAt = k;
        plain_.push_back(v != 0 ? v : static_cast<char>(c));
    }
    if (accentAt == std::string_view::npos) return false;
    // The plain word is mostly one asked for already: the word itself before its final vowel was accented
    // (citta, città). A miss kept for it is a miss here too, no entry of it yielding a reading; over
    // fortunes-it 3,669 searches here became 255, the pipeline 1,837.1 M to 1,833.2 M instructions
    // (callgrind).
    LookupMemo::Answer kept;
    if (systemLexiconAnswers_.find(plain_, LookupMemo::hash(plain_), kept) && !kept.found) return false;
    entries_.clear();
    if (!lexicon_->find(plain_, entries_)) return false;
    int after = 0;
    for (std::size_t k = accentAt + 1; k < plain_.size(); ++k)
        if (isVowelLetter(plain_[k]) &&
            !(plain_[k] == 'i' && k + 1 < plain_.size() && isVowelLetter(plain_[k + 1])))
            ++after;
    const char vowel = plain_[accentAt];
    const auto mark = static_cast<unsigned char>(word[accentAt]);
    for (std::size_t pass = 0; pass < 2; ++pass) {
        // The part-of-speech order first, then every entry.
        const std::size_t first = chooseEntry(plain_, entries_);
        for (std::size_t n = 0; n <= entries_.size(); ++n) {
            const std::size_t k = n == 0 ? first : n - 1;
            if (k >= entries_.size() || !festivalToLookup(entries_[k].syllables, out)) continue;
            const Stress s = stressOf(out);
            const char base = s.vowel == 'E' ? 'e' : s.vowel == 'O' ? 'o' : s.vowel;
            if (base != vowel || s.after != after) continue;
            const bool open = s.vowel == 'E' || s.vowel == 'O';
            if (pass == 0 && (vowel == 'e' || vowel == 'o') && open == isAcute(mark)) continue;
            if (vowel == 'e' || vowel == 'o') setQuality(out, !isAcute(mark));
            return true;
        }
    }
    return false;
}

bool Pronouncer::knows(std::u16string_view word) {
    if (!settings_.systemLexicon) return false;
    if (correction(word)) return true;
    if (!lexicon_->isOpen() || !toLatin1(word, key_)) return false;
    entries_.clear();
    if (!lexicon_->find(key_, entries_)) return false;
    for (const auto& e : entries_)
        if (e.partOfSpeech != "ACR") return true;
    return false;
}

bool Pronouncer::fromSystemLexicon(std::u16string_view word, std::string& out) {
    if (!lexicon_->isOpen() || !toLatin1(word, key_)) return false;
    // A word asked for again costs a hash look-up rather than a search and a conversion. What a search
    // leaves in `out` is kept with its answer, found or not, and given back the same.
    const uint32_t hash = LookupMemo::hash(key_);
    LookupMemo::Answer kept;
    if (systemLexiconAnswers_.find(key_, hash, kept)) {
        out.assign(kept.text);
        return kept.found;
    }
    const bool found = searchSystemLexicon(out);
    systemLexiconAnswers_.keep(key_, hash, found, out);
    return found;
}

bool Pronouncer::searchSystemLexicon(std::string& out) {
    entries_.clear();
    if (lexicon_->find(key_, entries_)) {
        if (festivalToLookup(entries_[chooseEntry(key_, entries_)].syllables, out)) return true;
        for (const auto& e : entries_)
            if (festivalToLookup(e.syllables, out)) return true;
    }
    return withWrittenAccent(key_, out);
}

const std::string* Pronouncer::correction(std::u16string_view word) {
    if (!settings_.corrections) return nullptr;
    return builtinCorrections().find(word);
}

bool Pronouncer::fromLexicons(std::u16string_view word, std::string& out, Source& source) {
    if (const std::string* corrected = correction(word)) {
        out = *corrected;
        source = Source::kCorrections;
        return true;
    }
    source = Source::kSystemLexicon;
    return fromSystemLexicon(word, out);
}

// An elided word and its host (l'acqua, dell'anno, quest'anno): the host from the lexicons, the elided part
// from the rules, unstressed, its last consonant opening the host's first syllable.
bool Pronouncer::elided(std::u16string_view word, std::string& out, Source& source) {
    const std::size_t apostrophe = word.rfind(u'\'');
    if (apostrophe == std::u16string_view::npos || apostrophe == 0 || apostrophe + 1 >= word.size())
        return false;
    const std::u16string_view part = word.substr(0, apostrophe);
    if (part.find(u'\'') != std::u16string_view::npos) return false;
    if (!fromLexicons(word.substr(apostrophe + 1), host_, source)) return false;
    std::string prefix;
    const bool vowelless =
        part.find_first_of(u"aeiouy\u00E0\u00E8\u00E9\u00EC\u00F2\u00F9") == std::u16string_view::npos;
    if (vowelless) {
        // l', d', c', n', s', t', v', m': the consonant alone.
        for (char16_t u : part) {
            if (u < u'a' || u > u'z') return false;
        }
        // Said with the host's first vowel, so that c'era is tS: "ce" -> "tS-e1", the part before the vowel.
        const char16_t next = word[apostrophe + 1];
        const char vowel = next < 0x80 ? static_cast<char>(next) : plainVowel(next <= 0xFF ? next : 0);
        if (vowel != 'a' && vowel != 'e' && vowel != 'i' && vowel != 'o' && vowel != 'u') return false;
        if (!transcribeItalian(std::u16string(part) + static_cast<char16_t>(vowel), prefix)) return false;
        const std::size_t v = prefix.find_first_of("aeiou");
        if (v == std::string::npos || v < 2) return false;
        prefix.resize(v - 1);
    } else {
        if (!transcribeItalian(part, prefix)) return false;
        applyConvention(prefix);
        std::erase(prefix, '1');
    }
    const bool hostOpensWithVowel = isVowelPhone(std::string_view(host_).substr(0, 1));
    out.clear();
    if (vowelless) {
        if (!hostOpensWithVowel) return false;
        out = prefix + "-" + host_;
        return true;
    }
    // The elided part's last consonant moves to the host when the host opens with a vowel.
    const std::size_t cut = prefix.find_last_of("-|");
    const std::string_view lastPhone =
        std::string_view(prefix).substr(cut == std::string::npos ? 0 : cut + 1);
    const bool endsInConsonant =
        std::string_view("aeiouEOjw").find(lastPhone) == std::string_view::npos || lastPhone.size() > 1;
    // quell'anno, dell'anno: the doubled consonant closes the elided part and opens the host.
    const bool doubled = part.size() >= 2 && part.back() == part[part.size() - 2] && endsInConsonant;
    if (hostOpensWithVowel && doubled) {
        out = prefix + "|" + std::string(lastPhone) + "-" + host_;
    } else if (hostOpensWithVowel && endsInConsonant && cut != std::string::npos) {
        out = prefix.substr(0, cut) + "|" + std::string(lastPhone) + "-" + host_;
    } else {
        out = prefix + "|" + host_;
    }
    return true;
}

// The word with its final vowel accented, as the lexicon writes it (citta: città; perche: perché, the e of
// -ché closed, another final e open).
bool Pronouncer::finalAccent(std::u16string_view word, std::string& out, Source& source) {
    if (word.size() < 2) return false;
    const char16_t last = word.back();
    if (std::u16string_view(u"aeiou").find(last) == std::u16string_view::npos) return false;
    const bool che = last == u'e' && word.size() >= 3 && word.substr(word.size() - 3, 2) == u"ch";
    accented_.assign(word.substr(0, word.size() - 1));
    switch (last) {
        case u'a':
            accented_ += u'\u00E0';
            break;
        case u'e':
            accented_ += che ? u'\u00E9' : u'\u00E8';
            break;
        case u'i':
            accented_ += u'\u00EC';
            break;
        case u'o':
            accented_ += u'\u00F2';
            break;
        default:
            accented_ += u'\u00F9';
            break;
    }
    return fromLexicons(accented_, out, source);
}

// The reading of `word` as a base of that kind (a verb form that clitics join, or that a truncated form
// shortens).
bool Pronouncer::verbForm(std::u16string_view word, BaseKind kind, std::string& out) {
    if (!lexicon_->isOpen() || !toLatin1(word, key_)) return false;
    // A base the word itself was asked as, or another form of it, is in the memo: a miss kept there is a
    // miss here too, no entry of it yielding a reading. Over fortunes-it 10,738 searches here became 9,565,
    // the pipeline 0.2 M instructions fewer (callgrind). Keeping this search's misses too saved 1.3 M more
    // instructions but grew the memo: 9,000 more last-level misses (callgrind --cache-sim), which cost more.
    LookupMemo::Answer kept;
    if (systemLexiconAnswers_.find(key_, LookupMemo::hash(key_), kept) && !kept.found) return false;
    entries_.clear();
    if (!lexicon_->find(key_, entries_)) return false;
    // The second person in -i of a verb in -are (tremi, moneti) is no imperative: that one ends in -a (di, of
    // dire, is too short to be taken for da's).
    auto areVerbSecondPerson = [this](std::string_view pos) {
        if (pos != "V-S2_IP" || key_.size() < 4 || !key_.ends_with('i')) return false;
        std::string third = key_;
        third.back() = 'a';
        others_.clear();
        if (!lexicon_->find(third, others_)) return false;
        return std::any_of(others_.begin(), others_.end(),
                           [](const auto& e) { return e.partOfSpeech == "V-S3_IP"; });
    };
    for (const auto& e : entries_) {
        const std::string_view pos = e.partOfSpeech;
        if (!servesAsBase(kind, key_, pos) || !festivalToLookup(e.syllables, out)) continue;
        if ((kind == BaseKind::kCliticHost || kind == BaseKind::kImpersonal) && areVerbSecondPerson(pos))
            continue;
        // The lexicon says which form it is; a correction of the word says how it sounds (rimanere-ci).
        if (const std::string* corrected = correction(word)) out = *corrected;
        return true;
    }
    return false;
}

namespace {

// A letter written three times or more is one letter said long (nooo, mooolto, allegriaaa): the word
// without the repeats, or empty when it has none. A longer string of letters is no word drawn out; it
// is read as written.
void collapseRepeats(std::u16string_view word, std::u16string& out) {
    out.clear();
    if (word.size() > 40) return;
    bool repeated = false;
    for (std::size_t k = 0; k < word.size();) {
        std::size_t run = 1;
        while (k + run < word.size() && word[k + run] == word[k]) ++run;
        repeated = repeated || run >= 3;
        out.append(run >= 3 ? 1 : run, word[k]);
        k += run;
    }
    // Without a vowel (mmm, brrr) it is no word to look up: "m" is the letter's name.
    if (!repeated ||
        out.find_first_of(u"aeiou\u00E0\u00E8\u00E9\u00EC\u00F2\u00F3\u00F9") == std::u16string::npos)
        out.clear();
}

}  // namespace

Source Pronouncer::transcribe(std::u16string_view word, std::string& out) {
    out.clear();
    loanword_ = false;
    if (word.empty()) return Source::kNone;
    Source source = Source::kNone;
    if (settings_.systemLexicon && fromLexicons(word, out, source)) return source;
    collapseRepeats(word, collapsed_);
    if (!collapsed_.empty()) {
        const std::u16string shorter = collapsed_;
        return transcribe(shorter, out);
    }
    if (settings_.systemLexicon) {
        // A final vowel and an apostrophe stand for the accented vowel (citta', perche'); after a vowel
        // already accented (così') the apostrophe is a slip.
        const char16_t last = word.size() >= 2 ? word[word.size() - 2] : 0;
        if (word.back() == u'\'' && plainVowel(last <= 0xFF ? static_cast<unsigned char>(last) : 0) != 0) {
            if (fromLexicons(word.substr(0, word.size() - 1), out, source)) return source;
        } else if (word.back() == u'\'' && finalAccent(word.substr(0, word.size() - 1), out, source)) {
            return source;
        }
    }
    if (settings_.systemLexicon && elided(word, out, source)) return source;
    if (settings_.systemLexicon && settings_.rules &&
        transcribeDerived(
            word, builtinDerivedForms(),
            [this](std::u16string_view base, BaseKind kind, std::string& t) {
                Source s;
                return kind != BaseKind::kAny ? verbForm(base, kind, t) : fromLexicons(base, t, s);
            },
            out, learned_.get()))
        return Source::kDerived;
    if (settings_.systemLexicon && finalAccent(word, out, source)) return source;
    if (settings_.rules && transcribeLoanword(word, builtinLoanwords(), out, learned_.get())) {
        loanword_ = true;
        return Source::kLoanword;
    }
    // Past the system lexicon, a word is seldom a verb form (it holds its verbs' every form).
    if (settings_.rules && transcribeItalianLearned(word, out, learned_.get(), lexicon_->isOpen()) &&
        !out.empty()) {
        applyConvention(out);
        return Source::kRules;
    }
    out.clear();
    return Source::kNone;
}

}  // namespace pronounce
