/*
 * Checks how engine::parseSsml turns a document into a flat list of events and a list of warnings,
 * or into an EngineError. Most tests parse a short literal, compare the shape of the events
 * through picture(), then index into `doc.events` for the fields that picture() leaves out.
 * Documents that must fail go through parseError(), which hands back the message. Warnings are
 * compared as whole lists, so their order and number count too. The last test covers the language
 * tag and detection helpers, which work on strings alone.
 */
#include "text/ssml.h"

#include <gtest/gtest.h>

#include "errors.h"
#include "utf8.h"

namespace {

using engine::SsmlDocument;
using engine::SsmlEventKind;

// Gives the error's message, or an empty string when the document parses, so that a comparison
// with an expected message then fails. The exit code is checked here once for all callers. An
// exception of another type is not caught and fails the test.
std::string parseError(const std::string& text) {
    try {
        engine::parseSsml(text);
    } catch (const engine::EngineError& e) {
        EXPECT_EQ(e.code(), engine::kExitInput);
        return e.what();
    }
    return "";
}

// A compact picture of the events: one word per event.
std::string picture(const SsmlDocument& doc) {
    std::string s;
    for (const auto& e : doc.events) {
        if (!s.empty()) s += ' ';
        switch (e.kind) {
            case SsmlEventKind::Open:
                s += "<" + e.name + (e.lang.empty() ? "" : "@" + e.lang) + ">";
                break;
            case SsmlEventKind::Close:
                s += "</" + e.name + ">";
                break;
            case SsmlEventKind::Text:
                s += "text";
                break;
            case SsmlEventKind::Leaf:
                s += e.name;
                // Only these two show their value; for other leaves, such as sub and phoneme, the
                // tests look at `value` and `text` directly.
                if (e.name == "say-as" || e.name == "break") s += ":" + engine::toUtf8(e.value);
                break;
        }
    }
    return s;
}

TEST(Ssml, ReadsTheSupportedElementsInDocumentOrder) {
    SsmlDocument doc = engine::parseSsml(
        "<?xml version=\"1.0\"?>\n"
        "<speak version=\"1.1\" xmlns=\"http://www.w3.org/2001/10/synthesis\" xml:lang=\"it\">\n"
        "<p><s>Il <say-as interpret-as=\"ordinal\">3</say-as> <sub alias=\"Organizzazione\">ONU</sub>"
        "<break time=\"1.5s\"/></s>"
        "<s xml:lang=\"EN-us\"><phoneme ph=\"x\">ciao <!-- c --><b>bello</b></phoneme></s></p>"
        "<lang xml:lang=\"fr-FR\">oui</lang>"
        "</speak>");
    // White space between elements is text as well: event 1 is the line break after the speak tag,
    // and event 6 the single space between say-as and sub. The indexes used below count these.
    EXPECT_EQ(
        picture(doc),
        "<speak@it-IT> text <p> <s> text say-as:ordinal text sub break:1500ms </s> <s@en-US> phoneme </s> "
        "</p> <lang@fr-FR> text </lang> </speak>");
    ASSERT_EQ(doc.events.size(), 18u);
    EXPECT_EQ(doc.events[5].text, u"3");
    EXPECT_EQ(doc.events[7].value, u"Organizzazione");
    EXPECT_EQ(doc.events[7].text, u"ONU");
    EXPECT_TRUE(doc.events[2].sentence);
    EXPECT_FALSE(doc.events[0].sentence);
    // The phoneme keeps all the text below it; the element inside it is reported.
    EXPECT_EQ(doc.events[11].value, u"x");
    EXPECT_EQ(doc.events[11].text, u"ciao bello");
    ASSERT_EQ(doc.warnings.size(), 1u);
    EXPECT_EQ(doc.warnings[0], "SSML line 3: element <b> inside <phoneme> is ignored; its text is kept");
    EXPECT_EQ(doc.events[11].line, 3);
}

TEST(Ssml, UnknownElementsAndMissingAttributesAreReportedAndTheirTextKept) {
    SsmlDocument doc = engine::parseSsml(
        "<speak>\n<voice name=\"x\">uno</voice>\n<sub>due</sub><say-as>tre</say-as><phoneme>quattro</phoneme>"
        "<x:y xmlns:x=\"urn:other\">cinque</x:y></speak>");
    // Without its required attribute, an element that would be a single leaf becomes an open and
    // close pair around ordinary text. A prefixed element such as x:y goes by its local name, y.
    EXPECT_EQ(
        picture(doc),
        "<speak> text <voice> text </voice> text <sub> text </sub> <say-as> text </say-as> <phoneme> text "
        "</phoneme> <y> text </y> </speak>");
    const std::vector<std::string> expected = {
        "SSML line 2: element <voice> is not supported; its text is spoken",
        "SSML line 3: <sub> without alias",
        "SSML line 3: <say-as> without interpret-as",
        "SSML line 3: <phoneme> without ph",
        "SSML line 3: element <y> is not supported; its text is spoken",
    };
    EXPECT_EQ(doc.warnings, expected);
}

TEST(Ssml, BreakTimesAndStrengths) {
    struct Case {
        const char* attributes;
        const char* events;
    };
    // A break with no attributes lasts 500 ms, and so does one whose time or strength cannot be
    // understood.
    const Case cases[] = {
        {"", "break:500ms"},
        {"time=\"250ms\"", "break:250ms"},
        {"time=\"2s\"", "break:2000ms"},
        {"time=\"0.25s\"", "break:250ms"},
        {"strength=\"x-weak\"", "break:100ms"},
        {"strength=\"strong\"", "break:750ms"},
        {"strength=\"x-strong\" time=\"20ms\"", "break:20ms"},  // time wins
        {"strength=\"none\"", ""},                              // no pause, no item
        {"time=\"0ms\"", ""},
        {"time=\"soon\"", "break:500ms"},  // reported; medium
        {"strength=\"huge\"", "break:500ms"},
    };
    for (const Case& c : cases) {
        SsmlDocument doc = engine::parseSsml(std::string("<speak><break ") + c.attributes + "/></speak>");
        std::string p = picture(doc);
        // An empty `events` means the break leaves no event at all; the conditional then also
        // drops the separating space, giving "<speak> </speak>".
        EXPECT_EQ(p, std::string("<speak> ") + (*c.events ? std::string(c.events) + " " : "") + "</speak>")
            << c.attributes;
    }
    EXPECT_EQ(engine::parseBreakTime("1.5s"), 1500);
    EXPECT_EQ(engine::parseBreakTime(" 40ms "), 40);
    // Blanks around the time are accepted, but not inside it. A number needs a unit, and signs,
    // exponents and a second decimal point are refused with -1, which cannot be mistaken for a
    // real duration.
    for (const char* bad : {"", "ms", "s", "1.2.3s", "-5ms", "5", "5 m s", "1e3ms"})
        EXPECT_EQ(engine::parseBreakTime(bad), -1) << bad;
}

TEST(Ssml, MalformedDocumentsGiveLineAndColumn) {
    // The column is the place where the parser stopped, not where the faulty markup began: on the
    // line "ciao <p>x</speak>", 17 characters long, the mismatch is reported at column 18. The
    // words after the position come from libxml2, except for the root element check, which gives a
    // line only.
    EXPECT_EQ(parseError("<speak>\nciao <p>x</speak>"),
              "SSML line 2, column 18: Opening and ending tag mismatch: p line 2 and speak");
    EXPECT_EQ(parseError("<speak>\n\n  <break time=\"1s\">"),
              "SSML line 3, column 20: Premature end of data in tag break line 3");
    EXPECT_EQ(parseError("<speak>a &amp b</speak>"), "SSML line 1, column 14: EntityRef: expecting ';'");
    EXPECT_EQ(parseError(""), "SSML line 1, column 1: Document is empty");
    EXPECT_EQ(parseError("<?xml version=\"1.0\"?>\n<p>ciao</p>"),
              "SSML line 2: the root element must be <speak>, not <p>");
}

TEST(Ssml, DeepNestingIsAClearErrorNotAStackOverflow) {
    std::string deep = "<speak>";
    for (int i = 0; i < 100000; ++i) deep += "<s>";
    deep += "ciao";
    for (int i = 0; i < 100000; ++i) deep += "</s>";
    deep += "</speak>";
    const std::string message = parseError(deep);
    // Only the start and the middle of the message are checked here; the exact column is worked
    // out in AttributeAndDepthBounds.
    EXPECT_NE(message.find("elements nested too deeply"), std::string::npos) << message;
    EXPECT_EQ(message.rfind("SSML line 1, column ", 0), 0u) << message;

    // Below the limit the walk needs no stack of its own.
    std::string nested = "<speak>";
    for (int i = 0; i < 200; ++i) nested += "<lang xml:lang=\"it\">";
    nested += "ciao";
    for (int i = 0; i < 200; ++i) nested += "</lang>";
    nested += "</speak>";
    SsmlDocument doc = engine::parseSsml(nested);
    // Two events for speak, an open and a close for each of the 200 lang elements, and one text.
    // The text follows the 201 opening events, so its index is 201.
    EXPECT_EQ(doc.events.size(), 2u + 400u + 1u);
    EXPECT_EQ(doc.events[201].kind, SsmlEventKind::Text);
}

TEST(Ssml, CommentsJoinTheTextAroundThem) {
    struct Case {
        const char* body;
        const char* events;
        const char16_t* firstText;
    };
    // If a comment, processing instruction or CDATA section split the text, the picture would show
    // "text text" instead of one "text".
    const Case cases[] = {
        {"Ci<!-- x -->ao", "text", u"Ciao"},
        {"Ci<?pi x?>ao", "text", u"Ciao"},
        {"Ci<![CDATA[a]]>o", "text", u"Ciao"},
        {"Ci<!-- a --><!-- b -->ao mondo", "text", u"Ciao mondo"},
        // An element between two texts still parts them.
        {"Ci<s/>ao", "text <s> </s> text", u"Ci"},
        {"Ci<break/>ao", "text break:500ms text", u"Ci"},
    };
    for (const Case& c : cases) {
        SsmlDocument doc = engine::parseSsml(std::string("<speak>") + c.body + "</speak>");
        EXPECT_EQ(picture(doc), std::string("<speak> ") + c.events + " </speak>") << c.body;
        // Event 0 is the opening speak, so the first text is event 1; the assertion stops the test
        // before an index past the end.
        ASSERT_GE(doc.events.size(), 2u);
        EXPECT_EQ(doc.events[1].text, c.firstText) << c.body;
    }
}

TEST(Ssml, ElementsWithoutSpeechAreSilent) {
    SsmlDocument doc = engine::parseSsml(
        "<speak><metadata><rdf>segreto</rdf></metadata>uno <meta name=\"a\" content=\"b\"/>"
        "<mark name=\"m\"/>due<lexicon uri=\"x.pls\"/><desc>descrizione</desc></speak>");
    // The texts inside metadata and desc are dropped with their elements. "uno " and "due" remain
    // two events because silent elements stand between them. Only lexicon gives a warning.
    EXPECT_EQ(picture(doc), "<speak> text text </speak>");
    EXPECT_EQ(doc.events[1].text, u"uno ");
    EXPECT_EQ(doc.events[2].text, u"due");
    const std::vector<std::string> expected = {
        "SSML line 1: <lexicon> is not read; give pronunciations with --lexicon"};
    EXPECT_EQ(doc.warnings, expected);
}

TEST(Ssml, EntityReferencesAreNeverExpanded) {
    SsmlDocument doc = engine::parseSsml(
        "<!DOCTYPE speak [<!ENTITY e \"grande\">]>\n"
        "<speak>a&e;b <sub alias=\"x&e;y&e;\">ONU</sub> &amp;&#233;</speak>");
    // The reference in the text leaves nothing behind but still parts it into "a" and "b ". In the
    // attribute the pieces close up: "x&e;y&e;" gives "xy", with one warning for its two
    // references.
    EXPECT_EQ(picture(doc), "<speak> text text sub text </speak>");
    EXPECT_EQ(doc.events[1].text, u"a");
    EXPECT_EQ(doc.events[2].text, u"b ");
    EXPECT_EQ(doc.events[3].value, u"xy");
    // Predefined entities and character references are characters, not references.
    EXPECT_EQ(doc.events[4].text, u" &\u00E9");
    const std::vector<std::string> expected = {
        "SSML line 2: entity &e; is not expanded",
        "SSML line 2: entity references in attribute alias (&e; ...) are not expanded"};
    EXPECT_EQ(doc.warnings, expected);
}

TEST(Ssml, AttributeAndDepthBounds) {
    // The names are numbered because a repeated attribute is itself an XML error, which would hide
    // the bound being tested.
    auto attributes = [](int n) {
        std::string s = "<speak><s";
        for (int i = 0; i < n; ++i) s += " a" + std::to_string(i) + "='1'";
        return s + ">x</s></speak>";
    };
    // `depth` counts the speak element too, so nested(256) is one speak and 255 s elements,
    // exactly at the limit.
    auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += i == 0 ? "<speak>" : "<s>";
        s += "x";
        for (int i = depth - 1; i >= 0; --i) s += i == 0 ? "</speak>" : "</s>";
        return s;
    };
    EXPECT_NO_THROW(engine::parseSsml(attributes(64)));
    EXPECT_EQ(parseError(attributes(65)), "SSML line 1: more than 64 attributes on one element");
    EXPECT_NO_THROW(engine::parseSsml(nested(256)));
    // "<speak>" and 255 times "<s>": the next start tag is the 257th level.
    EXPECT_EQ(parseError(nested(257)),
              "SSML line 1, column 773: elements nested too deeply (the limit is 256 levels)");
    // Empty elements and end tags give their level back.
    std::string siblings = "<speak>";
    // These are 600 elements, well above 256 if they were merely counted, yet the depth never
    // passes 2.
    for (int i = 0; i < 300; ++i) siblings += "<break/><s>x</s>";
    EXPECT_NO_THROW(engine::parseSsml(siblings + "</speak>"));
    // What is not a start tag is not counted: quoted values, comments, CDATA, the document type.
    std::string many;
    // A hundred "a=b " pairs exceed the 64 allowed, so mistaking any of these places for a tag's
    // attributes would make the parse fail.
    for (int i = 0; i < 100; ++i) many += "a=b ";
    const std::string quiet = "<!DOCTYPE speak [<!ENTITY e '" + many + "'> <!-- " + many +
                              " -->]>\n<speak x='" + many + "'><!-- " + many + " --><![CDATA[" + many +
                              "]]><?pi " + many + "?>" + many + "</speak>";
    EXPECT_NO_THROW(engine::parseSsml(quiet));
}

TEST(Ssml, LanguageTagsAndDetection) {
    struct Case {
        const char* tag;
        const char* normal;
    };
    // A bare "it" gains the region IT, while "de" stays without one. Case is set by the part:
    // language in lower case, script with a capital, region in upper case; an underscore counts as
    // a hyphen.
    const Case cases[] = {
        {"it", "it-IT"},       {"IT", "it-IT"}, {"it-it", "it-IT"}, {"it_IT", "it-IT"},
        {"en-us", "en-US"},    {"de", "de"},    {"it-CH", "it-CH"}, {"zh-hant-tw", "zh-Hant-TW"},
        {"sr-latn", "sr-Latn"}};
    for (const Case& c : cases) EXPECT_EQ(engine::normaliseLang(c.tag), c.normal) << c.tag;

    EXPECT_TRUE(engine::looksLikeSsml("<speak>ciao</speak>"));
    // A byte order mark and white space may come before the first tag.
    EXPECT_TRUE(engine::looksLikeSsml("\xEF\xBB\xBF \n\t<speak version=\"1.1\">"));
    EXPECT_TRUE(engine::looksLikeSsml("<?xml version=\"1.0\"?><speak/>"));
    EXPECT_FALSE(engine::looksLikeSsml("ciao <speak>"));
    // Another start tag opens a document too, which then fails on its root; "<" alone is text.
    EXPECT_TRUE(engine::looksLikeSsml("<p>ciao</p>"));
    EXPECT_TRUE(engine::looksLikeSsml("<speek xml:lang=\"it\">ciao</speek>"));
    EXPECT_FALSE(engine::looksLikeSsml("<3 ciao"));
    // To count as a start tag, the "<" and name must reach a ">" with no other "<" on the way;
    // here a second one comes first, and in the next case there is no ">" at all.
    EXPECT_FALSE(engine::looksLikeSsml("<ciao <b>"));
    EXPECT_FALSE(engine::looksLikeSsml("<ciao"));
    EXPECT_FALSE(engine::looksLikeSsml(""));
}

}  // namespace
