// The tree builder's side of the normalizer: a span it reads becomes a sub item whose "alias" holds the
// reading and whose "class" names it; its tokens stand below it and make no words of their own.
#include "normalize/normalizer.h"
#include "text/text_cutter.h"
#include "text/typography.h"
#include "text_builder.h"
#include "utf8.h"

namespace engine {

namespace {

// Longer say-as text is no single span of a class; the module's kinds read it.
constexpr std::size_t kMaxSayAsUnits = 512;

// A reading is the converters' and the tables' words: UTF-8 unless one of them is faulty, and then the span
// is read as plain tokens, said in a warning rather than dropped unseen.
bool decodeReading(const normalize::Reading& reading, std::u16string& alias, const Reporter& reporter) {
    const std::optional<Utf8Error> error = decodeUtf8(reading.words, alias);
    if (!error) return true;
    reporter.warn(std::string("normalizer: the ") + reading.cls + " reading is malformed UTF-8 (" +
                  error->reason + "); the text is read as it is");
    return false;
}

}  // namespace

bool TreeBuilder::emitNormalized(const RawTokens& t, std::size_t& i, unsigned offers) {
    std::optional<normalize::Reading> reading = normalizer_->read(t, i, offers);
    if (!reading) return false;
    std::u16string alias;
    if (!decodeReading(*reading, alias, reporter_)) return false;
    emitSub(alias, RawTokens(t.begin() + i, t.begin() + i + reading->count), nullptr, u"number", {},
            reading->cls);
    i += reading->count;
    return true;
}

bool TreeBuilder::sayAsNormalized(const std::string& kind, const std::string& format,
                                  std::u16string_view content, const std::string& lang, long line) {
    if (content.size() > kMaxSayAsUnits) return false;
    const std::u16string covered = raw_ ? std::u16string(content) : mapTypography(content);
    RawTokens tokens;
    TextCutter cutter(processor_, reporter_, covered, true, line);
    while (cutter.next(tokens, tokens.size() + kMaxSayAsUnits)) {
    }
    std::optional<normalize::Reading> reading = normalizer_->readAs(kind, tokens, format);
    if (!reading) return false;
    std::u16string alias;
    if (!decodeReading(*reading, alias, reporter_)) return false;
    emitSub(alias, std::move(tokens), nullptr, u"number", lang, reading->cls);
    return true;
}

}  // namespace engine
