#include "derived_forms.h"

#include <algorithm>

#include "convention.h"
#include "embedded_data.h"
#include "italian_rules.h"

namespace pronounce {

namespace {

bool isVowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// Whether `word` ends with the piece `end` (never empty), told by their last letters first: most pieces
// differ there, and a compare of the whole for each cost the pipeline 2.2 M of its 358 M instructions over
// 200 KB of fortunes-it. The rest by bytes, not by memcmp's call for pieces of a few letters:
// transcribeDerived over fortunes-it 69.6 M instructions to 68.1 M (callgrind).
bool endsWith(std::string_view word, std::string_view end) {
    if (word.size() < end.size() || word.back() != end.back()) return false;
    const std::size_t from = word.size() - end.size();
    for (std::size_t i = 0; i + 1 < end.size(); ++i)
        if (word[from + i] != end[i]) return false;
    return true;
}

bool plainLetters(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The word with its stressed vowel written with an accent, so that the rules stress it there.
std::u16string withAccent(std::string_view word, std::size_t letter, bool open) {
    std::u16string w(word.begin(), word.end());
    switch (word[letter]) {
        case 'a':
            w[letter] = u'\u00E0';
            break;
        case 'e':
            w[letter] = open ? u'\u00E8' : u'\u00E9';
            break;
        case 'i':
            w[letter] = u'\u00EC';
            break;
        case 'o':
            w[letter] = open ? u'\u00F2' : u'\u00F3';
            break;
        default:
            w[letter] = u'\u00F9';
            break;
    }
    return w;
}

// A suffix's one accented vowel (UTF-8 à è é ì ò ó ù): taken out of `text`, its place and quality kept.
bool takeAccent(DerivedForms::Entry& e) {
    static constexpr std::pair<std::string_view, std::pair<char, bool>> kAccents[] = {
        {"\xC3\xA0", {'a', false}}, {"\xC3\xA8", {'e', true}}, {"\xC3\xA9", {'e', false}},
        {"\xC3\xAC", {'i', false}}, {"\xC3\xB2", {'o', true}}, {"\xC3\xB3", {'o', false}},
        {"\xC3\xB9", {'u', false}},
    };
    for (const auto& [accented, plain] : kAccents) {
        const std::size_t at = e.text.find(accented);
        if (at == std::string::npos) continue;
        e.text.replace(at, accented.size(), 1, plain.first);
        e.stress = at;
        e.open = plain.second;
        return true;
    }
    return false;
}

}  // namespace

namespace {

using Kind = DerivedForms::Kind;

constexpr std::pair<std::string_view, Kind> kKinds[] = {
    {"clitic", Kind::kClitic},         {"inner", Kind::kInner},   {"truncated", Kind::kTruncated},
    {"infinitive", Kind::kInfinitive}, {"noun", Kind::kNoun},     {"prefix", Kind::kPrefix},
    {"verbal", Kind::kVerbal},         {"host", Kind::kHost},     {"suffix", Kind::kSuffix},
    {"ending", Kind::kEnding},         {"plural", Kind::kPlural}, {"outer", Kind::kOuter},
};

}  // namespace

std::string_view kindName(DerivedForms::Kind kind) {
    for (const auto& [name, k] : kKinds)
        if (k == kind) return name;
    return {};
}

DerivedForms parseDerivedForms(std::string_view text) {
    DerivedForms f;
    DataLines lines(text);
    for (std::string_view line; lines.next(line);) {
        const uint32_t lineNo = lines.number();
        if (line.empty() || line.front() == '#') continue;
        DerivedForms::Entry e;
        std::size_t a = line.find('\t'), b = a == std::string_view::npos ? a : line.find('\t', a + 1);
        if (b == std::string_view::npos) {
            f.rejectedLines.push_back(lineNo);
            continue;
        }
        const std::string_view kind = line.substr(0, a);
        e.text = line.substr(a + 1, b - a - 1);
        e.example = line.substr(b + 1);
        const auto known = std::find_if(std::begin(kKinds), std::end(kKinds),
                                        [&](const auto& k) { return k.first == kind; });
        if (known != std::end(kKinds)) e.kind = known->second;
        if (known == std::end(kKinds) || (e.kind == Kind::kSuffix && !takeAccent(e)) ||
            !plainLetters(e.text) || e.example.empty()) {
            f.rejectedLines.push_back(lineNo);
            continue;
        }
        f.entries.push_back(std::move(e));
    }
    std::stable_sort(f.entries.begin(), f.entries.end(),
                     [](const auto& x, const auto& y) { return x.text.size() > y.text.size(); });
    f.index();
    return f;
}

void DerivedForms::index() {
    for (auto& kind : byKind) kind.clear();
    for (std::size_t k = 0; k < entries.size(); ++k)
        byKind[static_cast<std::size_t>(entries[k].kind)].push_back(static_cast<uint32_t>(k));
}

const DerivedForms& builtinDerivedForms() {
    static const DerivedForms f = parseDerivedForms(engine::dataFile("pronounce/derived_forms.txt"));
    return f;
}

bool servesAsBase(BaseKind kind, std::string_view base, std::string_view pos) {
    const bool verb = pos.starts_with("V");
    const bool participle = pos.ends_with("_PR") || pos.ends_with("_PP");
    switch (kind) {
        case BaseKind::kAny:
            return true;
        case BaseKind::kVerb:
            return verb && !participle;
        case BaseKind::kCliticHost:
            // The imperative of tu is the present's second person (prendi), or its third in -a (guarda).
            return pos == "V-F" || pos == "V-G" || pos == "V-S2_IP" || pos == "V-P1_IP" || pos == "V-P2_IP" ||
                   (pos == "V-S3_IP" && base.ends_with('a'));
        case BaseKind::kImpersonal:
            return servesAsBase(BaseKind::kCliticHost, base, pos) || pos == "V-S3_IP" || pos == "V-S3_II";
        case BaseKind::kParticiple:
            return pos == "V-MS_PR" && base.ends_with('o');
        case BaseKind::kNounOrAdjective:
            return pos.starts_with("S-") || pos.starts_with("A-");
        case BaseKind::kCommonNounOrAdjective:
            return pos.starts_with("S-M") || pos.starts_with("S-F") || pos.starts_with("A-");
    }
    return false;
}

bool stressedLetter(std::string_view word, std::string_view t, std::size_t& letter, bool& open) {
    // Vowel and glide phones against vowel letters, from the end; a letter i with no phone is the silent i of
    // cia, gio, glia.
    struct Phone {
        char base;
        bool stressed, open;
        std::string_view before;  // the phone before it
    };
    std::vector<Phone> phones;
    std::string_view previous;
    std::size_t start = 0;
    while (start <= t.size()) {
        std::size_t e = t.find_first_of("|-", start);
        if (e == std::string_view::npos) e = t.size();
        std::string_view p = t.substr(start, e - start);
        const bool mark = !p.empty() && p.back() == '1';
        if (mark) p.remove_suffix(1);
        if (p.size() == 1) {
            const char c = p[0];
            const char base = c == 'E' ? 'e' : c == 'O' ? 'o' : c == 'j' ? 'i' : c == 'w' ? 'u' : c;
            if (isVowel(base)) phones.push_back({base, mark, c == 'E' || c == 'O', previous});
        }
        previous = p;
        start = e + 1;
    }
    std::ptrdiff_t li = static_cast<std::ptrdiff_t>(word.size()) - 1;
    std::ptrdiff_t pi = static_cast<std::ptrdiff_t>(phones.size()) - 1;
    while (li >= 0 && pi >= 0) {
        const char c = word[static_cast<std::size_t>(li)];
        if (!isVowel(c)) {
            --li;
            continue;
        }
        const Phone& p = phones[static_cast<std::size_t>(pi)];
        // The i of cia, gia, scia, glia is silent unless the phone before the i is that consonant's.
        const auto k = static_cast<std::size_t>(li);
        const bool spelling = c == 'i' && k > 0 && k + 1 < word.size() && isVowel(word[k + 1]) &&
                              (word[k - 1] == 'c' || word[k - 1] == 'g' || word[k - 1] == 'l');
        if (spelling && p.before != "tS" && p.before != "dZ" && p.before != "S" && p.before != "L") {
            --li;
            continue;
        }
        if (p.base == c) {
            if (p.stressed) {
                letter = static_cast<std::size_t>(li);
                open = p.open;
                return true;
            }
            --li, --pi;
        } else if (c == 'i') {
            --li;
        } else {
            return false;
        }
    }
    return false;
}

namespace {

// The ways a word may derive from a base the lexicons have, tried in turn by transcribeDerived; each finds
// the stressed letter of `word` (and whether an e or o there is open) or fails.
class DerivedSearch {
  public:
    DerivedSearch(const std::string& word, bool apostrophe, const DerivedForms& forms,
                  const BaseLookup& lookup, const LearnedTables* learned)
        : word_(word), apostrophe_(apostrophe), forms_(forms), lookup_(lookup), learned_(learned) {}

    std::size_t letter = 0;
    bool open = false;

    // A truncated verb form (aver, vuol, dev'), a word of one syllable (buon, qual, gran), or a word whose
    // full form has one of the "noun" endings (nessun, signor): other words ending so are mostly foreign
    // (casual, personal, version).
    bool truncated() {
        const char last = word_.back();
        if (!(apostrophe_ || last == 'l' || last == 'n' || last == 'r')) return false;
        std::size_t groups = 0;
        for (std::size_t k = 0; k < word_.size(); ++k)
            groups += isVowel(word_[k]) && (k == 0 || !isVowel(word_[k - 1]));
        for (const uint32_t t : forms_.of(Kind::kTruncated)) {
            const std::string base = word_ + forms_.entries[t].text;
            bool nounEnding = groups <= 1;
            for (const uint32_t n : forms_.of(Kind::kNoun))
                nounEnding = nounEnding || endsWith(base, forms_.entries[n].text);
            // A full form with a "noun" ending is read as the word most texts mean (ancor: the adverb ancóra,
            // not the verb àncora), before any verb.
            if ((nounEnding && tryBase(base, 0, word_.size())) ||
                tryBase(base, 0, word_.size(), BaseKind::kVerb) ||
                (infinitive(word_) && byRules(base, word_.size())))
                return true;
        }
        return false;
    }

    // A verb with clitics after it: on the first pass its base from the lexicons, on the second a base no
    // lexicon holds that the rules read.
    bool withClitics(int pass) {
        for (const uint32_t k : forms_.of(Kind::kClitic)) {
            const auto& c = forms_.entries[k];
            if (word_.size() <= c.text.size() + 1 || !endsWith(word_, c.text)) continue;
            const std::string rest = word_.substr(0, word_.size() - c.text.size());
            for (const auto& [b, removedFirst] : cliticBases(c.text, rest)) {
                if (b.size() < 2) continue;
                // Clitics follow an infinitive (pensar-), gerund (-ndo), imperative (-a, -i, -e, -ate),
                // -iamo or a past participle (svolto-si); a base in -o is none of those but a gerund, -iamo
                // or a participle (bacone is no baco-ne).
                const bool inO = b.back() == 'o' && !b.ends_with("ndo") && !b.ends_with("amo");
                const BaseKind kind = inO              ? BaseKind::kParticiple
                                      : c.text == "si" ? BaseKind::kImpersonal
                                                       : BaseKind::kCliticHost;
                const std::size_t keep = std::min(b.size(), rest.size());
                if (pass == 1) {
                    if (byRules(b, keep)) return true;
                    continue;
                }
                if (host(b)) {
                    if (tryBase(b, 0, keep)) return true;
                    continue;
                }
                // dim-me-lo, fam-me-la: after a one-syllable imperative the clitic's consonant is doubled.
                if (b.size() >= 3 && b.size() <= 4 && b.back() == removedFirst &&
                    b[b.size() - 2] != removedFirst &&
                    tryBase(std::string_view(b).substr(0, b.size() - 1), 0, keep, BaseKind::kCliticHost))
                    return true;
                if (!isVowel(b.back()) && b.back() != 'r') continue;
                if (tryBase(b, 0, keep, kind)) return true;
            }
        }
        return false;
    }

    // A prefix before a word the lexicon has (anti-crimine).
    bool prefixed() {
        for (const uint32_t k : forms_.of(Kind::kPrefix)) {
            const auto& p = forms_.entries[k];
            if (word_.size() >= p.text.size() + 4 && word_.starts_with(p.text) &&
                tryBase(std::string_view(word_).substr(p.text.size()), p.text.size(), word_.size()))
                return true;
        }
        return false;
    }

    // A stressed suffix after the stem of a noun or adjective (pied-ini: piede, aggegg-ino: aggeggio,
    // poch-ino: poco, the h keeping the c hard): the suffix's vowel, as the data writes it.
    bool suffixed() {
        for (const uint32_t k : forms_.of(Kind::kSuffix)) {
            const auto& s = forms_.entries[k];
            if (!endsWith(word_, s.text)) continue;
            const std::string stem = word_.substr(0, word_.size() - s.text.size());
            if (stem.size() < 2 || !hasVowel(stem)) continue;
            for (const auto& b : endings(stem)) {
                const std::u16string b16(b.begin(), b.end());
                if (!lookup_(b16, BaseKind::kNounOrAdjective, t_)) continue;
                letter = stem.size() + s.stress;
                open = s.open;
                return true;
            }
        }
        return false;
    }

    // A third person plural whose noun the lexicon has (arrest-ano: arresto, tagli-ano: taglio): the noun's
    // stress, when it falls in the stem.
    bool plural() {
        for (const uint32_t k : forms_.of(Kind::kPlural)) {
            const auto& p = forms_.entries[k];
            if (!endsWith(word_, p.text)) continue;
            const std::string stem = word_.substr(0, word_.size() - p.text.size());
            if (stem.size() < 2 || !hasVowel(stem)) continue;
            for (const auto& b : endings(stem))
                if (tryBase(b, 0, stem.size(), BaseKind::kCommonNounOrAdjective)) return true;
        }
        return false;
    }

  private:
    // The stress of `base`, found in the lexicons, at a letter that the word keeps (offset by `shift`).
    bool tryBase(std::string_view base, std::size_t shift, std::size_t keep, BaseKind kind = BaseKind::kAny) {
        const std::u16string b(base.begin(), base.end());
        if (!lookup_(b, kind, t_) || !stressedLetter(base, t_, letter, open)) return false;
        letter += shift;
        return letter < keep;
    }

    // A base no lexicon holds whose ending makes it a verb form (trovando-si, svegliate-vi; trovar:
    // trovare), read by the rules.
    bool byRules(std::string_view base, std::size_t keep) {
        bool verbal = false;
        for (const uint32_t k : forms_.of(Kind::kVerbal)) {
            const std::string& ending = forms_.entries[k].text;
            verbal = verbal || (base.size() >= ending.size() + 3 && endsWith(base, ending));
        }
        std::u16string b(base.begin(), base.end());
        if (!verbal || !transcribeItalianLearned(b, t_, learned_) || t_.empty()) return false;
        applyConvention(t_);
        return stressedLetter(base, t_, letter, open) && letter < keep;
    }

    // An infinitive's truncation (trovar, svanir): a consonant and one of the "infinitive" endings.
    bool infinitive(std::string_view w) const {
        const auto& kind = forms_.of(Kind::kInfinitive);
        return std::any_of(kind.begin(), kind.end(), [&](uint32_t k) {
            const std::string& e = forms_.entries[k].text;
            return w.size() > e.size() + 2 && endsWith(w, e) && !isVowel(w[w.size() - e.size() - 1]);
        });
    }

    // A word other than a verb that takes clitics (ecco-mi).
    bool host(std::string_view base) const {
        const auto& kind = forms_.of(Kind::kHost);
        return std::any_of(kind.begin(), kind.end(),
                           [&](uint32_t k) { return forms_.entries[k].text == base; });
    }

    // The bases a word with the clitic `clitic` and `rest` before it may have, each with the first letter of
    // what was taken off: the verb itself first (mandate-lo), then its infinitive without the final e
    // (pensar-lo), then without a clitic before this one (portandoglie-lo: portando; sbarazzarme-ne:
    // sbarazzare), which only the "outer" clitics follow.
    std::vector<std::pair<std::string, char>> cliticBases(const std::string& clitic,
                                                          const std::string& rest) const {
        std::vector<std::pair<std::string, char>> bases = {{rest, clitic[0]}, {rest + "e", clitic[0]}};
        const auto& outer = forms_.of(Kind::kOuter);
        const bool second = std::any_of(outer.begin(), outer.end(),
                                        [&](uint32_t k) { return forms_.entries[k].text == clitic; });
        if (!second) return bases;
        for (const uint32_t k : forms_.of(Kind::kInner)) {
            const auto& i = forms_.entries[k];
            if (rest.size() > i.text.size() + 1 && endsWith(rest, i.text)) {
                const std::string inner = rest.substr(0, rest.size() - i.text.size());
                bases.emplace_back(inner, i.text[0]);
                if (inner.back() == 'r') bases.emplace_back(inner + "e", i.text[0]);
                break;
            }
        }
        return bases;
    }

    // The noun or adjective forms of a stem: with each "ending", and with a or o after a hard ch or gh.
    std::vector<std::string> endings(const std::string& stem) const {
        std::vector<std::string> bases;
        for (const uint32_t k : forms_.of(Kind::kEnding)) bases.push_back(stem + forms_.entries[k].text);
        if (stem.ends_with("ch") || stem.ends_with("gh")) {
            const std::string hard = stem.substr(0, stem.size() - 1);
            bases.push_back(hard + "a");
            bases.push_back(hard + "o");
        }
        return bases;
    }

    static bool hasVowel(std::string_view s) { return std::any_of(s.begin(), s.end(), isVowel); }

    const std::string& word_;
    const bool apostrophe_;
    const DerivedForms& forms_;
    const BaseLookup& lookup_;
    const LearnedTables* learned_;
    std::string t_;  // the transcription of the base last looked up
};

}  // namespace

bool transcribeDerived(std::u16string_view word16, const DerivedForms& forms, const BaseLookup& lookup,
                       std::string& out, const LearnedTables* learned) {
    std::string word;
    for (char16_t u : word16) {
        if (u > 0x7F) return false;
        word.push_back(static_cast<char>(u));
    }
    const bool apostrophe = !word.empty() && word.back() == '\'';
    if (apostrophe) word.pop_back();
    if (!plainLetters(word) || word.size() < 3) return false;
    // No Italian word has these letters: nothing to look up.
    if (word.find_first_of("jkwxy") != std::string::npos) return false;

    DerivedSearch search(word, apostrophe, forms, lookup, learned);
    const bool found =
        search.truncated() || (!apostrophe && (search.withClitics(0) || search.withClitics(1) ||
                                               search.prefixed() || search.suffixed() || search.plural()));
    if (!found || !isVowel(word[search.letter])) return false;
    if (!transcribeItalianLearned(withAccent(word, search.letter, search.open), out, learned) || out.empty())
        return false;
    applyConvention(out);
    return true;
}

}  // namespace pronounce
