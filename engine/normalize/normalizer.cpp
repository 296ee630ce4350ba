#include "normalizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "reader.h"
#include "tables.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

// What a token offers the classes that may start at it, found once per token. A class is asked only at a
// token that offers one of the things it needs; these are what its reader checks first, so a token that
// offers none of them is one it would pass. Most tokens are plain words or marks that no class reads, so
// the stage costs little more than this look at each: the pipeline (nlp-it --format ipa on the first 200 KB
// of fortunes-it) ran 459 M instructions with a look at words alone, 449 M with these (callgrind).
enum Offers : unsigned {
    kDigitRun = 1,          // digits: any class that starts at digits may read them
    kAbbreviationHead = 2,  // a word before a full stop that may start an abbreviation ("dott.", "Sig.")
    kNumberAfter = 4,       // a word, one space and digits ("lun 3 marzo", "ISO 9001")
    kLettersDigits = 8,     // a word with digits right after it ("A3", "M5S")
    kCapitals = 16,         // a word whose first letter after any elision is a capital, and the next one too
                            // if there is one ("BBC", "l'SMS", "XIV", "I", "EUR")
    kMarkDigits = 32,       // a mark with digits right after it ("-5", "+39", "'68")
    kCurrencySign = 64,     // a mark a currency of currencies.tsv starts with ("€", "$")
    kSymbolSign = 128,      // a mark a symbol of symbols.tsv starts with, or "<" before an address
    kHashSign = 256,        // "#"
    // A word with . @ - _ or : right after it, told apart by what the classes need besides: most such
    // words end a sentence, where only an abbreviation may end. The pipeline over the whole of
    // fortunes-it ran 2017 M instructions with one offer for them all, 2009 M with these two and the
    // abbreviation's; 2005.8 M to 2002.3 M with the abbreviation's told by its first part (callgrind).
    kCapitalMarkAfter = 512,  // its first letter after any elision is a capital ("Sig.", "A.", "ISO.")
    kCurrencyWord = 2048,     // a currency of currencies.tsv written in capitals ("EUR"), a narrower form
                              // of kCapitals for the amounts
    kMarkThenMore = 1024,     // more is joined after the mark ("www.rai.it", "lun.-ven.", "A-4"), or the
                              // word starts an address ("www.")
};

struct NamedReader {
    const char* cls;
    Reader read;
    unsigned needs;  // Offers: the reader is asked at a token that offers one of them
};

// The more particular first: an address holds dots and digits, a date marks between digits, a postcode
// five digits, a phone number digits, a time a colon.
constexpr NamedReader kReaders[] = {
    {"electronic", readElectronic, kMarkThenMore},
    {"date", readDate, kDigitRun | kMarkThenMore | kNumberAfter},
    {"postcode", readPostcode, kDigitRun},
    {"telephone", readTelephone, kDigitRun | kMarkDigits},
    {"time", readTime, kDigitRun},
    {"version", readVersion, kDigitRun | kCapitalMarkAfter | kNumberAfter},
    {"list", readNumberList, kDigitRun},
    {"money", readMoney, kDigitRun | kCurrencyWord | kCurrencySign},
    {"percent", readPercent, kDigitRun | kMarkDigits},
    {"fraction", readFraction, kDigitRun},
    {"range", readRange, kDigitRun},
    {"measure", readMeasure, kDigitRun | kMarkDigits},
    {"ordinal", readOrdinal, kDigitRun},
    {"decimal", readDecimal, kDigitRun | kMarkDigits},
    {"cardinal", readCardinal, kDigitRun | kMarkDigits},
    {"year", readYear, kMarkDigits},
    {"abbreviation", readAbbreviation, kAbbreviationHead},
    {"initial", readInitial, kCapitalMarkAfter},
    {"roman", readRoman, kCapitals},
    {"alphanumeric", readAlphanumeric, kDigitRun | kMarkThenMore | kLettersDigits},
    {"acronym", readAcronym, kCapitalMarkAfter | kCapitals},
    {"hashtag", readHashtag, kHashSign},
    {"symbol", readSymbol, kDigitRun | kSymbolSign},
};

constexpr std::size_t kOfferBits = 12;
static_assert(std::size(kReaders) <= 32 && (1u << kOfferBits) > kCurrencyWord);

// For each thing a token may offer, the readers that need it, as bits in the order of kReaders: a token
// is then asked only by those, not by a look at each of them (the pipeline over the whole of fortunes-it
// 2008.7 M to 2005.8 M instructions, the first 200 KB 305.0 M to 304.5 M, callgrind).
constexpr std::array<std::uint32_t, kOfferBits> kReadersByOffer = [] {
    std::array<std::uint32_t, kOfferBits> byOffer{};
    for (std::size_t bit = 0; bit < kOfferBits; ++bit)
        for (std::size_t r = 0; r < std::size(kReaders); ++r)
            if (kReaders[r].needs & (1u << bit)) byOffer[bit] |= std::uint32_t{1} << r;
    return byOffer;
}();

bool isAsciiCapital(char16_t u) {
    return u >= u'A' && u <= u'Z';
}

// What a word that passed Normalizer::mayOfferAsWord offers.
unsigned wordOffers(const RawTokens& t, std::size_t i) {
    const std::u16string_view text = t[i].text;
    const std::size_t apostrophe = text.rfind(u'\'');
    const bool joinedMark =
        i + 1 < t.size() && t[i + 1].kind == RawKind::Punct && t[i + 1].text.size() == 1 && joined(t, i + 1);
    unsigned offers = 0;
    const std::u16string_view w = apostrophe == text.npos ? text : text.substr(apostrophe + 1);
    if (!w.empty() && isAsciiCapital(w[0]) && (w.size() == 1 || isAsciiCapital(w[1]))) {
        offers |= kCapitals;
        const auto& currencies = tables().capitalCurrencies;
        if (isAsciiUpperWord(text) && currencies.find(text) != currencies.end()) offers |= kCurrencyWord;
    }
    if (joinedMark) {
        const char16_t c = t[i + 1].text[0];
        if (markAfterWord(c)) {
            if (c == u'.' && tables().mayHeadAbbreviation(w)) offers |= kAbbreviationHead;
            if (!w.empty() && isUpper(w[0])) offers |= kCapitalMarkAfter;
            if ((i + 2 < t.size() && t[i + 2].kind != RawKind::Space && joined(t, i + 2)) ||
                tables().startsAddress(text))
                offers |= kMarkThenMore;
        }
    } else if (kindAt(t, i + 1, RawKind::Digits) && joined(t, i + 1)) {
        offers |= kLettersDigits;
    }
    if (blankAt(t, i + 1) && kindAt(t, i + 2, RawKind::Digits)) offers |= kNumberAfter;
    return offers;
}

}  // namespace

unsigned Normalizer::offersAt(const RawTokens& t, std::size_t i) {
    const RawToken& tok = t[i];
    switch (tok.kind) {
        case RawKind::Digits:
            return kDigitRun;
        case RawKind::Word:
            return wordOffers(t, i);
        case RawKind::Punct: {
            const char16_t c = tok.text[0];
            unsigned offers =
                kindAt(t, i + 1, RawKind::Digits) && joined(t, i + 1) ? unsigned{kMarkDigits} : 0;
            const Tables& data = this->data();
            if (data.currencyStarts.has(c)) offers |= kCurrencySign;
            if (c == u'<' || (data.symbolStarts.has(c) &&
                              (!data.bracketedSymbols.has(c) || (joined(t, i) && openingAt(t, i - 1)))))
                offers |= kSymbolSign;
            if (c == u'#') offers |= kHashSign;
            return offers;
        }
        default:
            return 0;
    }
}

namespace {

std::string shown(const RawTokens& t, std::size_t i, std::size_t count) {
    // textOf takes the index of the last token, hence the -1. A count of 0 still shows one token,
    // and a count past the end is cut to the text.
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

std::optional<Reading> Normalizer::readOffered(const RawTokens& t, std::size_t i, unsigned offers) {
    const Context c{t, i, data(), speak_, months_, refused_, false, {}, known_ ? &known_ : nullptr};
    std::uint32_t asked = 0;
    for (unsigned rest = offers; rest != 0; rest &= rest - 1)
        asked |= kReadersByOffer[std::countr_zero(rest)];
    for (; asked != 0; asked &= asked - 1) {
        const NamedReader& r = kReaders[std::countr_zero(asked)];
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
        const Context c{t, first, data(), speak_, months_, refused_, true, format};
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
