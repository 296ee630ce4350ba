#include "normalizer.h"

#include <algorithm>

#include "reader.h"
#include "tables.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

// The kinds of token a class's span can start at. kPunct: a mark other than the ones that close or open
// phrases (closingMark below).
enum Starts : unsigned { kWord = 1, kDigits = 2, kPunct = 4 };

// How a word looks. Most words start no span, so the normalizer passes over a word unless a class that
// starts at words takes its look; passing them over saves about two thirds of the stage's work on
// fortunes-it (callgrind instruction counts of the pipeline benchmark).
enum WordLook : unsigned {
    kCapitalised = 1,   // a capital first letter, or an elision in it ("Dott.", "l'SMS")
    kBeforeDigits = 2,  // three letters, a space and digits: a weekday written short ("lun 3 marzo")
    kBeforeMark = 4,    // a mark stuck to it that addresses and abbreviations have ("www.", "dott.", "http:")
    kPlainWord = 8,     // any other word: a class that reads ordinary lower-case words says so
};
constexpr unsigned kUsualLooks = kCapitalised | kBeforeDigits | kBeforeMark;

struct NamedReader {
    const char* cls;
    Reader read;
    unsigned starts;
    unsigned wordLooks = kUsualLooks;  // with kWord: the looks of the words it may start at
};

// The more particular first: an address holds dots and digits, a date marks between digits, a postcode
// five digits, a phone number digits, a time a colon.
constexpr NamedReader kReaders[] = {
    {"electronic", readElectronic, kWord},
    {"date", readDate, kWord | kDigits},
    {"postcode", readPostcode, kDigits},
    {"telephone", readTelephone, kDigits | kPunct},
    {"time", readTime, kDigits},
    {"version", readVersion, kWord | kDigits},
    {"list", readNumberList, kDigits},
    {"money", readMoney, kWord | kDigits | kPunct},
    {"percent", readPercent, kDigits | kPunct},
    {"fraction", readFraction, kDigits},
    {"range", readRange, kDigits},
    {"measure", readMeasure, kDigits | kPunct},
    {"ordinal", readOrdinal, kDigits},
    {"decimal", readDecimal, kDigits | kPunct},
    {"cardinal", readCardinal, kDigits | kPunct},
    {"year", readYear, kPunct},
    {"abbreviation", readAbbreviation, kWord},
    {"initial", readInitial, kWord},
    {"roman", readRoman, kWord},
    {"alphanumeric", readAlphanumeric, kWord | kDigits},
    {"acronym", readAcronym, kWord},
    {"hashtag", readHashtag, kPunct},
    {"symbol", readSymbol, kDigits | kPunct},
};

// The readers for each kind of token, in the order above, and the word looks any of them takes.
struct ReadersByKind {
    std::vector<const NamedReader*> word, digits, punct;
    unsigned wordLooks = 0;
    ReadersByKind() {
        for (const NamedReader& r : kReaders) {
            if (r.starts & kWord) word.push_back(&r), wordLooks |= r.wordLooks;
            if (r.starts & kDigits) digits.push_back(&r);
            if (r.starts & kPunct) punct.push_back(&r);
        }
    }
    const std::vector<const NamedReader*>& of(RawKind kind) const {
        return kind == RawKind::Word ? word : kind == RawKind::Digits ? digits : punct;
    }
};

const ReadersByKind& readersByKind() {
    static const ReadersByKind byKind;
    return byKind;
}

bool closingMark(char16_t c) {
    return c == u',' || c == u'.' || c == u';' || c == u':' || c == u'!' || c == u'?' || c == u')' ||
           c == u']' || c == u'(' || c == u'[' || c == u'"';
}

unsigned wordLook(const RawTokens& t, std::size_t i) {
    const RawToken& tok = t[i];
    unsigned look = 0;
    if (isUpper(tok.text[0]) || tok.text.find(u'\'') != std::u16string_view::npos) look |= kCapitalised;
    if (tok.text.size() == 3 && i + 2 < t.size() && t[i + 1].kind == RawKind::Space &&
        t[i + 2].kind == RawKind::Digits)
        look |= kBeforeDigits;
    if (i + 1 < t.size() && t[i + 1].kind == RawKind::Punct && t[i + 1].text.size() == 1 &&
        joined(t, i + 1)) {
        const char16_t c = t[i + 1].text[0];
        if (c == u'.' || c == u'@' || c == u'-' || c == u'_' || c == u':') look |= kBeforeMark;
    }
    return look ? look : kPlainWord;
}

// Whether any class may start at t[i]; `look` is set for a word.
bool mayStart(const RawTokens& t, std::size_t i, unsigned& look) {
    const RawToken& tok = t[i];
    switch (tok.kind) {
        case RawKind::Digits:
            return true;
        case RawKind::Punct:
            return tok.text.size() != 1 || !closingMark(tok.text[0]);
        case RawKind::Word:
            look = wordLook(t, i);
            return (look & readersByKind().wordLooks) != 0;
        default:
            return false;
    }
}

std::string shown(const RawTokens& t, std::size_t i, std::size_t count) {
    std::string s = utf8(textOf(t, i, std::min(t.size(), i + std::max<std::size_t>(count, 1)) - 1));
    constexpr std::size_t kShown = 60;
    if (s.size() > kShown) s = s.substr(0, kShown) + "...";
    return s;
}

}  // namespace

std::unique_ptr<Normalizer> makeNormalizer(const NormalizerConfig& config, HConverter* converter,
                                           const Reporter& reporter, KnownWord known) {
    if (!config.enabled || !converter) return nullptr;
    return std::make_unique<Normalizer>(converter, reporter, std::move(known));
}

Normalizer::Normalizer(HConverter* converter, const Reporter& reporter, KnownWord known)
    : speak_(converter), reporter_(reporter), known_(std::move(known)) {
    (void)tables();
    for (int m = 1; m <= 12 && speak_.available(); ++m) {
        std::string name;
        if (!speak_.run("xmonth", std::to_string(m), name)) break;
        months_.push_back(lower(name));
    }
    speak_.clear();
}

void Normalizer::noteUnread(const RawTokens& t, std::size_t i, const char* cls, const std::string& why) {
    reporter_.note("normalizer: \"" + shown(t, i, 1) + "\" not read as " + cls + " (" + why +
                   "); read as before");
}

std::optional<Reading> Normalizer::read(const RawTokens& t, std::size_t i) {
    if (i >= t.size() || t[i].kind == RawKind::Space || !speak_.available()) return std::nullopt;
    unsigned look = 0;
    if (!mayStart(t, i, look)) return std::nullopt;
    const Context c{t, i, tables(), speak_, months_, refused_, false, {}, known_ ? &known_ : nullptr};
    for (const NamedReader* reader : readersByKind().of(t[i].kind)) {
        const NamedReader& r = *reader;
        if (look && !(r.wordLooks & look)) continue;
        std::optional<Span> span = r.read(c);
        if (span && span->count > 0 && !span->words.empty()) {
            const char* cls = span->cls ? span->cls : r.cls;
            if (reporter_.verbose())
                reporter_.note("normalizer: \"" + shown(t, i, span->count) + "\" " + cls + ": \"" +
                               span->words + "\"");
            speak_.clear();
            return Reading{span->count, cls, std::move(span->words)};
        }
        if (!speak_.failure().empty() || !refused_.empty()) {
            if (reporter_.verbose())
                noteUnread(t, i, r.cls,
                           refused_.empty() ? "converter " + speak_.failure() + " failed" : refused_);
            speak_.clear();
            refused_.clear();
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<Reading> Normalizer::readAs(const std::string& kind, const RawTokens& t,
                                          const std::string& format) {
    static const struct {
        const char* kind;
        const char* cls;
        Reader read;
    } kSayAs[] = {{"date", "date", readDateAs},
                  {"time", "time", readTime},
                  {"telephone", "telephone", readTelephone},
                  {"currency", "money", readMoney},
                  {"measure", "measure", readMeasure},
                  {"fraction", "fraction", readFraction},
                  {"address", "electronic", readElectronic},
                  {"electronic", "electronic", readElectronic}};
    std::size_t first = 0;
    while (first < t.size() && t[first].kind == RawKind::Space) ++first;
    std::size_t last = t.size();
    while (last > first && t[last - 1].kind == RawKind::Space) --last;
    if (first >= last || !speak_.available()) return std::nullopt;
    for (const auto& k : kSayAs) {
        if (kind != k.kind) continue;
        const Context c{t, first, tables(), speak_, months_, refused_, true, format};
        std::optional<Span> span = k.read(c);
        speak_.clear();
        refused_.clear();
        if (span && first + span->count == last && !span->words.empty()) {
            if (reporter_.verbose())
                reporter_.note("normalizer: say-as " + kind + " \"" + shown(t, first, span->count) + "\" " +
                               k.cls + ": \"" + span->words + "\"");
            return Reading{span->count, k.cls, std::move(span->words)};
        }
        if (reporter_.verbose()) noteUnread(t, first, k.cls, "say-as " + kind + " does not cover the text");
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace engine::normalize
