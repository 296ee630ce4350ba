// SSML say-as kinds read by the normalizer's classes: date formats, time, telephone, currency, measure,
// fraction, address; a text a kind cannot read falls back as before.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "run_command.h"

namespace {

// cls is the normalizer's own class, which can differ from the say-as kind: "currency" gives
// "money" and "address" gives "electronic".
struct SayAs {
    const char* element;
    const char* alias;  // empty: not read by the normalizer
    const char* cls;
};

// The first sub item's alias and class, and the warnings.
std::pair<std::string, std::string> firstSub(const std::string& element, std::string& err) {
    // The element is wrapped in <speak> here so that a case holds only the tag under test. JSON is
    // asked for because it shows an item's tag, alias and class.
    const CommandResult r =
        runCommand({NLP_IT_COMMAND, "--no-rules", "--format", "json"}, "<speak>" + element + "</speak>");
    err = r.err;
    // err is already filled at this point, so after a failed run the caller gets two empty strings
    // but can still print the message.
    if (r.exitCode != 0) return {};
    const auto doc = nlohmann::json::parse(r.out);
    // Only the direct daughters of the first sentence are searched, and the first sub item found
    // wins.
    for (const auto& item : doc["sentences"][0]["daughters"]) {
        const auto& f = item["features"];
        // A missing feature is read as "", so a sub item without a class still returns its alias.
        // The telephone fallback below depends on this.
        if (f.value("tag", "") == "sub") return {f.value("alias", ""), f.value("class", "")};
    }
    return {};
}

}  // namespace

// The format decides which number is the day: 25/12/2023 as "dmy" and 12/25/2023 as "mdy" must be
// heard alike. The kind also lifts limits that hold in plain text: 3/16 becomes "tre sedicesimi"
// instead of three separate pieces, and "9.15" is a time without a word of time before it.
TEST(SsmlSayAs, KindsReadByTheNormalizer) {
    const SayAs cases[] = {
        {R"(<say-as interpret-as="date" format="dmy">25/12/2023</say-as>)",
         "venticinque dicembre due mila ventitre", "date"},
        {R"(<say-as interpret-as="date">25/12/2023</say-as>)", "venticinque dicembre due mila ventitre",
         "date"},
        {R"(<say-as interpret-as="date" format="mdy">12/25/2023</say-as>)",
         "venticinque dicembre due mila ventitre", "date"},
        {R"(<say-as interpret-as="date" format="ymd">2023-12-01</say-as>)",
         "primo dicembre due mila ventitre", "date"},
        {R"(<say-as interpret-as="date" format="dm">1/5</say-as>)", "primo maggio", "date"},
        {R"(<say-as interpret-as="date" format="md">5/1</say-as>)", "primo maggio", "date"},
        {R"(<say-as interpret-as="date" format="my">12/2023</say-as>)", "dicembre due mila ventitre", "date"},
        {R"(<say-as interpret-as="date" format="ym">2023.12</say-as>)", "dicembre due mila ventitre", "date"},
        {R"(<say-as interpret-as="date" format="dmy">3 marzo 2024</say-as>)",
         "tre marzo due mila ventiquattro", "date"},
        {R"(<say-as interpret-as="date" format="y">1848</say-as>)", "mille otto cento quarantotto", "date"},
        {R"(<say-as interpret-as="time">9:15</say-as>)", "nove e quindici", "time"},
        {R"(<say-as interpret-as="time">9.15</say-as>)", "nove e quindici", "time"},
        {R"(<say-as interpret-as="time">13</say-as>)", "tredici", "time"},
        {R"(<say-as interpret-as="telephone">+39 06 5551234</say-as>)",
         "più trentanove zero sei cinque cinque cinque uno due tre quattro", "telephone"},
        {R"(<say-as interpret-as="currency">€ 7,20</say-as>)", "sette euro e venti", "money"},
        {R"(<say-as interpret-as="currency">1 £</say-as>)", "una sterlina", "money"},
        {R"(<say-as interpret-as="measure">18 km</say-as>)", "diciotto chilometri", "measure"},
        {R"(<say-as interpret-as="fraction">3/16</say-as>)", "tre sedicesimi", "fraction"},
        {R"(<say-as interpret-as="fraction">1/2</say-as>)", "un mezzo", "fraction"},
        {R"(<say-as interpret-as="address">www.rai.it</say-as>)", "vu vu vu punto rai punto it",
         "electronic"},
        {R"(<say-as interpret-as="electronic">mario@rossi</say-as>)", "mario chiocciola rossi", "electronic"},
    };
    for (const SayAs& c : cases) {
        SCOPED_TRACE(c.element);
        std::string err;
        const auto [alias, cls] = firstSub(c.element, err);
        EXPECT_EQ(alias, c.alias) << err;
        EXPECT_EQ(cls, c.cls);
        // A case with the right words still fails if the command prints a warning.
        EXPECT_EQ(err, "");
    }
}

TEST(SsmlSayAs, TextAKindCannotReadFallsBack) {
    std::string err;
    // Not a date: reported, and its text spoken as plain text.
    auto [alias, cls] = firstSub(R"(<say-as interpret-as="date" format="dmy">32/13/2023</say-as>)", err);
    // Day 32 and month 13 are both out of range, so no date may be made, and the message checked
    // next must name the kind.
    EXPECT_EQ(cls, "");
    EXPECT_NE(err.find("say-as \"date\" is not supported"), std::string::npos) << err;
    // A telephone kind on digits the class does not take: the module reads them digit by digit.
    std::tie(alias, cls) = firstSub(R"(<say-as interpret-as="telephone">12 34</say-as>)", err);
    // The alias alone cannot show who read the digits, since a sub item exists here too. The empty
    // class is what tells this reading from one by the normalizer.
    EXPECT_EQ(alias, "uno due tre quattro");
    EXPECT_EQ(cls, "");
    // --no-normalize: the kinds are unsupported, as before the stage.
    const CommandResult r = runCommand({NLP_IT_COMMAND, "--no-rules", "--no-normalize", "--format", "ipa"},
                                       R"(<speak><say-as interpret-as="time">9:15</say-as></speak>)");
    // The same element is read as "nove e quindici" when the normalizer is on. The command is run
    // directly because firstSub() has no way to pass --no-normalize.
    EXPECT_NE(r.err.find("say-as \"time\" is not supported"), std::string::npos) << r.err;
}
