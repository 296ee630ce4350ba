// Hostile SSML run through the built command under an address-space limit: each document must give its
// complete output or a clear input error, never an out-of-memory end, and never the quadratic time that
// would run into the test's timeout.
#include <gtest/gtest.h>

#include <string>

#include "run_command.h"

namespace {

const std::string kCommand = NLP_IT_COMMAND;
constexpr unsigned long kMiB = 1024 * 1024;

CommandResult runLimited(const std::vector<std::string>& args, const std::string& input,
                         unsigned long limit) {
    std::vector<std::string> argv = {kCommand, "--no-rules", "--no-system-lexicon"};
    argv.insert(argv.end(), args.begin(), args.end());
    return runCommand(argv, input, "", addressSpaceLimitsWork() ? limit : 0);
}

// 26 KB: an entity of 20,000 bytes referenced 2,000 times, which expanded would be 40 MB per read of the
// attribute (and was read many times over).
std::string entityBomb(const std::string& element, const std::string& attribute) {
    std::string value;
    for (int i = 0; i < 2000; ++i) value += "&e;";
    std::string big;
    for (int i = 0; i < 5000; ++i) big += "a x ";
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE speak [<!ENTITY e \"" + big + "\">]>\n<speak>uno <" + element +
           " " + attribute + "=\"" + value + "\">ciao</" + element + "> due</speak>";
}

TEST(SsmlLimits, EntitiesInAttributesAreNotExpanded) {
    for (const auto& [element, attribute] :
         {std::pair{"sub", "alias"}, {"phoneme", "ph"}, {"say-as", "interpret-as"}}) {
        SCOPED_TRACE(element);
        CommandResult r = runLimited({"--transcribe"}, entityBomb(element, attribute), 256 * kMiB);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find(std::string("entity references in attribute ") + attribute +
                             " (&e; ...) are not expanded"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.out.find("x\t"), std::string::npos) << "the entity's text was spoken";
        EXPECT_NE(r.out.find("uno\t"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("due\t"), std::string::npos) << r.out;
    }
}

// "A billion laughs": `levels` levels of ten references each, the last one named "top".
std::string laughs(int levels) {
    std::string dtd = "<!ENTITY l0 \"aaaaaaaaaa\">";
    for (int level = 1; level <= levels; ++level) {
        std::string refs;
        for (int i = 0; i < 10; ++i) refs += "&l" + std::to_string(level - 1) + ";";
        dtd += "<!ENTITY " + (level == levels ? std::string("top") : "l" + std::to_string(level)) + " \"" +
               refs + "\">";
    }
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE speak [" + dtd + "]>\n";
}

TEST(SsmlLimits, NestedEntitiesInTextAreLeftOutAndInAttributesRefused) {
    // The references stay unexpanded in the tree, but libxml2 expands them once to check them, so its
    // amplification guard must stay on (it was lifted with the 10 MB text limit): an 800-byte document
    // with nine levels referenced from an attribute took minutes and gigabytes. One level still reads.
    struct Case {
        int levels;
        std::string body;
        int exitCode;
        std::string message;
    } cases[] = {
        {1, "<speak>uno &top; due</speak>", 0, "entity &top; is not expanded"},
        {9, "<speak>uno &top; due</speak>", 2, "Detected an entity reference loop"},
        {9, "<speak>uno <sub alias=\"&top;\">x</sub> due</speak>", 2, "Detected an entity reference loop"},
        {10, "<speak>uno <sub alias=\"&top;\">x</sub> due</speak>", 2, "Detected an entity reference loop"},
        {9, "<speak>uno <lang xml:lang=\"&top;\">due</lang></speak>", 2, "Detected an entity reference loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        CommandResult r = runLimited({"--transcribe"}, laughs(c.levels) + c.body, 256 * kMiB);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        if (c.exitCode == 0) {
            EXPECT_NE(r.out.find("due\t"), std::string::npos) << r.out;
        }
    }
}

TEST(SsmlLimits, ManyAttributesOnOneElementAreRefused) {
    std::string doc = "<speak>\n<s";
    for (int i = 0; i < 200000; ++i) doc += " a" + std::to_string(i) + "=\"1\"";
    doc += ">ciao</s></speak>";
    CommandResult r = runLimited({}, doc, 256 * kMiB);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "nlp-it: error: SSML line 2: more than 64 attributes on one element\n");
    EXPECT_EQ(r.out, "");

    // A comment in the document type's internal subset is skipped as a comment: its "[" opens nothing, and
    // the bounds still hold for the document after it.
    std::string typed = "<?xml version=\"1.0\"?>\n<!DOCTYPE speak [ <!-- [ --> ]>\n<speak>\n<s";
    for (int i = 0; i < 100; ++i) typed += " a" + std::to_string(i) + "=\"1\"";
    typed += ">ciao</s></speak>";
    r = runLimited({}, typed, 256 * kMiB);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "nlp-it: error: SSML line 4: more than 64 attributes on one element\n");
}

TEST(SsmlLimits, ATextAboveTenMegabytesIsRead) {
    // libxml2 alone refuses one text node above 10 MB ("Huge input lookup").
    const std::string doc = "<speak>ciao" + std::string(10500000, ' ') + "mondo</speak>";
    CommandResult r = runLimited({"--transcribe"}, doc, 1024 * kMiB);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "ciao\t\nmondo\t\n");
}

}  // namespace
