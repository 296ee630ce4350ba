#include "normalizer.h"

#include <algorithm>

#include "reader.h"
#include "tables.h"
#include "token_scan.h"

namespace engine::normalize {

namespace {

struct NamedReader {
    const char* cls;
    Reader read;
};

// The more particular first: an address holds dots and digits, a phone number digits, a time a colon.
constexpr NamedReader kReaders[] = {
    {"electronic", readElectronic},
    {"telephone", readTelephone},
    {"time", readTime},
    {"money", readMoney},
    {"percent", readPercent},
    {"date", readDate},
    {"fraction", readFraction},
    {"range", readRange},
    {"measure", readMeasure},
    {"ordinal", readOrdinal},
    {"cardinal", readCardinal},
    {"year", readYear},
    {"abbreviation", readAbbreviation},
    {"initial", readInitial},
    {"roman", readRoman},
    {"alphanumeric", readAlphanumeric},
    {"acronym", readAcronym},
    {"symbol", readSymbol},
};

std::string shown(const RawTokens& t, std::size_t i, std::size_t count) {
    std::string s = utf8(textOf(t, i, std::min(t.size(), i + std::max<std::size_t>(count, 1)) - 1));
    constexpr std::size_t kShown = 60;
    if (s.size() > kShown) s = s.substr(0, kShown) + "...";
    return s;
}

}  // namespace

std::vector<std::string> classNames() {
    std::vector<std::string> names;
    for (const NamedReader& r : kReaders) names.emplace_back(r.cls);
    return names;
}

std::unique_ptr<Normalizer> makeNormalizer(const NormalizerConfig& config, HConverter* converter,
                                           const Reporter& reporter) {
    if (!config.enabled || !converter) return nullptr;
    return std::make_unique<Normalizer>(converter, reporter);
}

Normalizer::Normalizer(HConverter* converter, const Reporter& reporter)
    : speak_(converter), reporter_(reporter) {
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
    const Context c{t, i, tables(), speak_, months_, refused_};
    for (const NamedReader& r : kReaders) {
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
