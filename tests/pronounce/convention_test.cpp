// The one convention: lexicon entries as the host hands them to the module, and the rules' output under it.
#include "pronounce/convention.h"

#include <gtest/gtest.h>

#include "pronounce/italian_rules.h"
#include "transcription_check.h"

namespace {

TEST(Convention, FestivalEntriesAsTheHostHandsThem) {
    struct Case {
        const char* word;
        const char* syllables;
        const char* handed;
    };
    const Case cases[] = {
        {"casa", "(((k a1) 1) ((s a) 0))", "k-a1|s-a"},
        // ng and nf are n.
        {"ancora", "(((a1 ng) 1) ((k o) 0) ((r a) 0))", "a1-n|k-o|r-a"},
        {"inferno", "(((i nf) 0) ((f E1 r) 1) ((n o) 0))", "i-n|f-E1-r|n-o"},
        // Long affricates: the stop closes the syllable before.
        {"pizza", "(((p i1 ts) 1) ((ts a) 0))", "p-i1-t|ts-a"},
        {"mezzo", "(((m E1 dz) 1) ((dz o) 0))", "m-E1-d|dz-o"},
        {"faccia", "(((f a1 tS) 1) ((tS a) 0))", "f-a1-t|tS-a"},
        {"legge", "(((l e1 dZ) 1) ((dZ e) 0))", "l-e1-d|dZ-e"},
        // Other geminates stay as they are.
        {"gatto", "(((g a1 t) 1) ((t o) 0))", "g-a1-t|t-o"},
        // Falling diphthongs: before the end of the word and before a consonant.
        {"mai", "(((m a1) 1) ((i) 0))", "m-a1-j"},
        {"poi", "(((p O1) 1) ((i) 0))", "p-O1-j"},
        {"euro", "(((E1) 1) ((u) 0) ((r o) 0))", "E1-w|r-o"},
        {"acaule", "(((a) 0) ((k a1) 1) ((u) 0) ((l e) 0))", "a|k-a1-w|l-e"},
        // Real hiatus: a stressed i or u, or a vowel after it.
        {"paura", "(((p a) 0) ((u1) 1) ((r a) 0))", "p-a|u1|r-a"},
        {"mio", "(((m i1) 1) ((o) 0))", "m-i1|o"},
        {"acuiamo", "(((a) 0) ((k u) 0) ((i) 0) ((a1) 1) ((m o) 0))", "a|k-u|i|a1|m-o"},
        // A syllable without a vowel joins the one before; a final geminate becomes one consonant.
        {"watt", "(((w a1 t) 1) ((t) 0))", "w-a1-t"},
        {"bluff", "(((b l a1 f) 1) ((f) 0))", "b-l-a1-f"},
        {"sport", "(((s p O1 r) 1) ((t) 0))", "s-p-O1-r-t"},
        {"asteroide", "(((a) 0) ((s t e) 0) ((r O1) 1) ((j) 0) ((d e) 0))", "a|s-t-e|r-O1-j|d-e"},
        // At the start, it joins the one after.
        {"sdraio", "(((z) 0) ((d r a1) 1) ((j o) 0))", "z-d-r-a1|j-o"},
        // Several in one word, each step on its own phones; a joined syllable is no lone i.
        {"razzai", "(((r a ts) 0) ((ts a1) 1) ((i) 0))", "r-a-t|ts-a1-j"},
        {"strozzai", "(((s) 0) ((t r o dz) 0) ((dz a1) 1) ((i) 0))", "s-t-r-o-d|dz-a1-j"},
        {"kait", "(((k a1) 1) ((i) 0) ((t) 0))", "k-a1|i-t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        std::string out;
        ASSERT_TRUE(pronounce::festivalToLookup(c.syllables, out));
        EXPECT_EQ(out, c.handed);
        EXPECT_TRUE(isWellFormed(out));
        // The convention is a fixed point: applied again it changes nothing.
        std::string again = out;
        pronounce::applyConvention(again);
        EXPECT_EQ(again, out);
    }
}

TEST(Convention, MalformedSyllableListsAreRefused) {
    std::string out = "x";
    for (const char* bad : {"", "()", "(((k a1", "(((s) 0))", "((() 1))"}) {
        EXPECT_FALSE(pronounce::festivalToLookup(bad, out)) << bad;
        EXPECT_EQ(out, "");
    }
}

TEST(Convention, TheLookupFormatComesUnderItToo) {
    const std::pair<const char*, const char*> cases[] = {
        {"p-i1-ts|ts-a", "p-i1-t|ts-a"},
        {"m-a1|i", "m-a1-j"},
        {"w-a1-t|t", "w-a1-t"},
        {"a1-ng|k-e", "a1-n|k-e"},
        {"k-a1|s-a", "k-a1|s-a"},
        // Written again, not handed back as they came: stress digits other than 1, empty pieces.
        {"k-a1|s-a0", "k-a1|s-a"},
        {"k-a2|s-a", "k-a1|s-a"},
        {"k-a1||s-a", "k-a1|s-a"},
        {"|k-a1-", "k-a1"},
    };
    for (auto [in, expected] : cases) {
        std::string t = in;
        pronounce::applyConvention(t);
        EXPECT_EQ(t, expected) << in;
    }
    // The rules' output is already under it.
    for (std::u16string_view w : {u"pizza", u"faccia", u"mai", u"euro", u"paura", u"oggi", u"watt"}) {
        std::string t;
        ASSERT_TRUE(pronounce::transcribeItalian(w, t));
        std::string again = t;
        pronounce::applyConvention(again);
        EXPECT_EQ(again, t);
    }
}

}  // namespace
