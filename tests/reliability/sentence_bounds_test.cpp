// nlp-it's tree builder on hostile plain text and SSML leaves, with the real module: every sentence stays
// within its bounds, nothing of the input is lost, and the cut of a long text into pieces never moves a
// sentence boundary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "normalize/normalizer.h"
#include "pronounce/lexicon.h"
#include "report.h"
#include "tree/host_services.h"
#include "tree/module_loader.h"
#include "tree/text_builder.h"
#include "utf8.h"
#include "utils_host.h"

namespace {

struct Sentence {
    std::vector<std::u16string> words;
    std::size_t items = 0;  // in its tree, words included
    std::size_t phones = 0;
};

// Runs token to word on each sentence and keeps its words.
class Collect : public engine::SentenceSink {
  public:
    explicit Collect(LangProcessor* p) : p_(p) {}
    void sentence(Item* root) override {
        EXPECT_GE(p_->token2Word(p_, root), 0);
        Sentence s;
        const char16_t* word = WordTagName();
        for (Item* w = utt_walk_next_tag(root, root, 1, word); w; w = utt_walk_next_tag(w, root, 1, word))
            s.words.emplace_back(item_feat_wstring(w, "name"));
        for (Item* i = utt_walk_next_tag(root, root, 1, nullptr); i;
             i = utt_walk_next_tag(i, root, 1, nullptr))
            ++s.items;
        if (phones) {
            EXPECT_GE(p_->word2Phone(p_, root), 0);
            const char16_t* phone = PhoneTagName();
            for (Item* i = utt_walk_next_tag(root, root, 1, phone); i;
                 i = utt_walk_next_tag(i, root, 1, phone))
                ++s.phones;
        }
        sentences.push_back(std::move(s));
    }
    std::vector<Sentence> sentences;
    bool phones = false;  // run word to phone too, and count the phones

  private:
    LangProcessor* p_;
};

class SentenceBounds : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        services_ = new engine::HostServices(nullptr, false);
        module_ = new engine::LoadedModule(NLP_IT_MODULE_PATH, services_->record());
    }
    static void TearDownTestSuite() {
        delete module_;
        delete services_;
    }

    enum class Feed { Pieces, OnePiece };

    // Plain text as nlp-it reads it (in pieces), or all of it in one piece; with the normalizer when asked.
    std::vector<Sentence> plain(const std::u16string& text, Feed feed = Feed::Pieces,
                                bool normalize = false) {
        Collect sink(module_->processor());
        engine::TreeBuilder builder(module_->processor(), module_->converter(), reporter_, sink, false);
        const auto normalizer = engine::normalize::makeNormalizer({}, module_->converter(), reporter_);
        if (normalize) builder.setNormalizer(normalizer.get());
        if (feed == Feed::Pieces)
            builder.plainText(text);
        else
            builder.text(text);
        builder.finish();
        return sink.sentences;
    }

    template <class Build>
    std::vector<Sentence> ssml(Build&& build, bool phones = false) {
        Collect sink(module_->processor());
        sink.phones = phones;
        engine::TreeBuilder builder(module_->processor(), module_->converter(), reporter_, sink, false);
        build(builder);
        builder.finish();
        return sink.sentences;
    }

    static engine::HostServices* services_;
    static engine::LoadedModule* module_;
    engine::Reporter reporter_{false};
};

engine::HostServices* SentenceBounds::services_ = nullptr;
engine::LoadedModule* SentenceBounds::module_ = nullptr;

std::u16string repeat(std::u16string_view unit, std::size_t n) {
    std::u16string s;
    s.reserve(unit.size() * n);
    for (std::size_t i = 0; i < n; ++i) s += unit;
    return s;
}

std::u16string joined(const std::vector<Sentence>& sentences) {
    std::u16string all;
    for (const Sentence& s : sentences)
        for (const std::u16string& w : s.words) all += w;
    return all;
}

std::size_t wordCount(const std::vector<Sentence>& sentences) {
    std::size_t n = 0;
    for (const Sentence& s : sentences) n += s.words.size();
    return n;
}

constexpr std::size_t kMostUnits =
    engine::kMaxSentenceUnits + engine::kSentenceCutReach + engine::kTokenPieceUnits;

// A unit of text makes at most one word, and a token and its text leaf; no word is longer than a piece.
void expectBounded(const std::vector<Sentence>& sentences) {
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        for (const std::u16string& w : sentences[i].words)
            ASSERT_LE(w.size(), engine::kTokenPieceUnits) << "sentence " << i;
        EXPECT_LE(sentences[i].words.size(), kMostUnits) << "sentence " << i;
        EXPECT_LE(sentences[i].items, 3 * kMostUnits) << "sentence " << i;
    }
}

// Text that keeps no bound of its own: each case gives every letter back, in sentences and words that
// stay within their bounds.
TEST_F(SentenceBounds, HostileTextKeepsEveryLetterInBoundedSentences) {
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string letters;  // the words' names joined
    };
    const std::u16string word = repeat(u"a", 300000);
    std::vector<Case> cases = {
        {"one long word", word + u".", word},
        {"comma-joined words", repeat(u"parola,", 60000), repeat(u"parola", 60000)},
    };
    // Built by appending: GCC 12 warns wrongly on "literal + string" here (its bug 105329).
    std::u16string apostrophes = u"l";
    apostrophes += repeat(u"'", 100000);
    apostrophes += u'a';
    cases.push_back({"apostrophes", apostrophes, apostrophes});
    for (const char16_t* separator : {u"\u3000", u"\u2003", u"\u2007", u"\u200B", u"\u0085", u"\u2028",
                                      u"\u1680", u"\u205F", u"\u00A0", u"\v", u"\f"})
        cases.push_back({"words joined by a separator", repeat(std::u16string(u"casa") + separator, 30000),
                         repeat(u"casa", 30000)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + engine::toUtf8(c.text.substr(4, 2)));
        const auto sentences = plain(c.text);
        expectBounded(sentences);
        EXPECT_EQ(joined(sentences), c.letters);
        EXPECT_GT(sentences.size(), c.text.size() / kMostUnits);
    }
}

// Every digit is read, one word each, and no piece is read as a number of its own.
TEST_F(SentenceBounds, LongDigitRunsAreReadDigitByDigitInGroups) {
    for (std::size_t n : {13u, 128u, 129u, 140u, 141u, 256u, 257u, 100000u}) {
        SCOPED_TRACE(n);
        std::u16string digits;
        for (std::size_t i = 0; i < n; ++i) digits += static_cast<char16_t>(u'1' + i % 9);
        const auto sentences = plain(digits + u".");
        expectBounded(sentences);
        ASSERT_EQ(wordCount(sentences), n);
        static const std::vector<std::u16string> kDigitWords = {
            u"uno", u"due", u"tre", u"quattro", u"cinque", u"sei", u"sette", u"otto", u"nove"};
        std::size_t k = 0;
        for (const Sentence& s : sentences)
            for (const std::u16string& w : s.words) {
                ASSERT_EQ(w, kDigitWords[k % 9]) << "digit " << k;
                ++k;
            }
    }
}

// A sentence without an end mark or a blank line is still cut, at a space where there is one.
TEST_F(SentenceBounds, LongSentencesAreCutAtASpace) {
    // Long words, few of them: the unit bound, not the token bound, cuts.
    const std::u16string text = repeat(u"precipitevolissimevolmente ", 2000);
    const auto sentences = plain(text);
    expectBounded(sentences);
    EXPECT_EQ(wordCount(sentences), 2000u);
    for (const Sentence& s : sentences)
        for (const std::u16string& w : s.words) ASSERT_EQ(w, u"precipitevolissimevolmente");
    // Ordinary sentences keep their end marks as the only cuts.
    EXPECT_EQ(plain(u"Uno due tre. Quattro cinque sei!").size(), 2u);
}

// The words of one long alias are shared out over sub items, sentence by sentence, all of them kept.
TEST_F(SentenceBounds, LongAliasesAreBoundedAndKeptWhole) {
    struct Case {
        const char* name;
        std::u16string alias;
        std::u16string letters;
    };
    const std::vector<Case> cases = {
        {"many words", repeat(u"via ", 50000), repeat(u"via", 50000)},
        {"one long word", repeat(u"a", 100000), repeat(u"a", 100000)},
        {"words joined by U+3000", repeat(u"via\u3000", 20000), repeat(u"via", 20000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sentences = ssml([&](engine::TreeBuilder& b) {
            b.sub(c.alias, repeat(u"testo ", 20000), "");
            b.text(u".");
        });
        expectBounded(sentences);
        EXPECT_EQ(joined(sentences), c.letters);
    }
}

TEST_F(SentenceBounds, LongSayAsDigitsAndCharactersAreReadWhole) {
    const std::u16string digits = repeat(u"7", 20000);
    auto sentences = ssml([&](engine::TreeBuilder& b) { b.sayAs("digits", digits, "", 1); });
    expectBounded(sentences);
    EXPECT_EQ(joined(sentences), repeat(u"sette", 20000));
    sentences = ssml([&](engine::TreeBuilder& b) { b.sayAs("characters", repeat(u"b", 20000), "", 1); });
    expectBounded(sentences);
    EXPECT_EQ(wordCount(sentences), 20000u);
}

// A pronunciation of many syllables, or one syllable of many phones, is shared out over phoneme items,
// every phone kept.
TEST_F(SentenceBounds, LongPhonemesAreSharedOutWhole) {
    struct Case {
        std::u16string ph;
        std::size_t phones;
    };
    const Case cases[] = {{repeat(u"k-a1|", 20000) + u"k-a1", 40002}, {repeat(u"k-", 20000) + u"a1", 20001}};
    for (const Case& c : cases) {
        const auto sentences = ssml([&](engine::TreeBuilder& b) { b.phoneme(c.ph, u"casa", ""); }, true);
        expectBounded(sentences);
        std::size_t phones = 0;
        for (const Sentence& s : sentences) phones += s.phones;
        EXPECT_EQ(phones, c.phones);
        EXPECT_GT(sentences.size(), 1u);
        ASSERT_FALSE(sentences[0].words.empty());
        EXPECT_EQ(sentences[0].words[0], u"casa");
    }
}

// Every kind of sentence boundary, placed at each unit around the edge of the first piece, gives the
// sentences that one piece gives.
TEST_F(SentenceBounds, PieceEdgesNeverMoveASentenceBoundary) {
    struct Boundary {
        const char* name;
        std::u16string between;
        bool ends;  // a sentence ends there
    };
    const std::vector<Boundary> boundaries = {
        {"blank line", u"\n\n", true},
        {"CR LF blank line", u"\r\n\r\n", true},
        {"CR-only blank line", u"\r\r", true},
        {"line of U+00A0", u"\n\u00A0\n", true},
        {"line of U+2009", u"\n\u2009\n", true},
        {"line of U+202F", u"\n\u202F\n", true},
        {"line of U+3000", u"\n\u3000\n", true},
        {"paragraph separator", u"\u2029", true},
        {"two line separators", u"\u2028\u2028", true},
        {"two NELs", u"\u0085\u0085", true},
        {"full stop", u". ", true},
        {"question mark at a line end", u"?\n", true},
        {"closing quote after a full stop", u".\" ", true},
        {"single line end", u"\n", false},
        {"single CR", u"\r", false},
        {"CR LF", u"\r\n", false},
        {"space", u" ", false},
    };
    constexpr std::size_t kPiece = 1 << 16;
    // Lines of text up to near the edge; the tail of the padding moves the boundary a unit at a time.
    std::u16string lines;
    while (lines.size() < kPiece - 200) lines += u"uno due tre quattro cinque sei sette otto.\n";
    for (const Boundary& b : boundaries) {
        for (std::size_t at = kPiece - 4; at <= kPiece + 1; ++at) {
            SCOPED_TRACE(std::string(b.name) + " at " + std::to_string(at));
            // The boundary starts at `at`.
            std::u16string text = lines;
            text.append(at - text.size() - 6, u'a');
            text += u" prima";
            text += b.between;
            text += u"dopo fine\n";
            const auto pieces = plain(text);
            const auto whole = plain(text, Feed::OnePiece);
            ASSERT_EQ(pieces.size(), whole.size());
            for (std::size_t i = 0; i < pieces.size(); ++i) ASSERT_EQ(pieces[i].words, whole[i].words) << i;
            // The boundary itself: "prima" ends a sentence exactly when the boundary ends one.
            bool primaLast = false;
            for (const Sentence& s : whole)
                if (!s.words.empty() && s.words.back() == u"prima") primaLast = true;
            ASSERT_EQ(primaLast, b.ends);
        }
    }
}

// A paragraph's end is found wherever it falls in a line, whatever lies before it: letters above U+0084
// and tabs, which the search for line breaks stops at too, and words of every length, so that it falls at
// each place of a block of eight units. After one, the text is cut as a text's start is: a comma there is
// passed over, and the sentences are those without it.
TEST_F(SentenceBounds, ParagraphEndsAreFoundAtEveryPlaceInALine) {
    const struct {
        const char* name;
        std::u16string between;
        bool ends;
    } boundaries[] = {
        {"blank line", u"\n\n", true},           {"CR LF blank line", u"\r\n\r\n", true},
        {"line of U+00A0", u"\n\u00A0\n", true}, {"paragraph separator", u"\u2029", true},
        {"two NELs", u"\u0085\u0085", true},     {"two line separators", u"\u2028\u2028", true},
        {"single line end", u"\n", false},       {"tab and line end", u"\t\n", false},
    };
    auto items = [](const std::vector<Sentence>& sentences) {
        std::size_t n = 0;
        for (const Sentence& s : sentences) n += s.items;
        return n;
    };
    for (const auto& b : boundaries) {
        for (std::size_t before = 0; before <= 17; ++before) {
            SCOPED_TRACE(std::string(b.name) + " after " + std::to_string(before) + " letters");
            const std::u16string head =
                u"perché\tcosì " + std::u16string(before, u'a') + u" prima" + b.between;
            const auto withComma = plain(head + u", dopo più fine\n");
            const auto without = plain(head + u"dopo più fine\n");
            EXPECT_EQ(items(withComma) == items(without), b.ends);
            bool primaLast = false;
            for (const Sentence& s : withComma)
                if (!s.words.empty() && s.words.back() == u"prima") primaLast = true;
            EXPECT_EQ(primaLast, b.ends);
        }
    }
}

// Sentences that only the token and unit bounds cut, over several pieces: the counts run on across each
// piece edge, so the cuts fall where one piece puts them.
TEST_F(SentenceBounds, BoundCutsAcrossPieceEdgesMatchOnePiece) {
    const std::vector<std::u16string> texts = {
        repeat(u"uno due tre quattro\n", 12000),                        // the 1000-token cut
        repeat(u"precipitevolissimevolmente,velocemente\n", 6000),      // the unit cut, at a space
        repeat(u"parola,", 40000) + u"\n" + repeat(u"parola,", 40000),  // the unit cut, between tokens
    };
    for (const std::u16string& text : texts) {
        const auto pieces = plain(text);
        const auto whole = plain(text, Feed::OnePiece);
        ASSERT_GT(whole.size(), 10u);
        ASSERT_EQ(pieces.size(), whole.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) ASSERT_EQ(pieces[i].words, whole[i].words) << i;
    }
}

// The spans the normalizer reads over several tokens, and the numbers, come out alike wherever a piece
// edge falls among them: the last tokens of a piece wait for the next.
TEST_F(SentenceBounds, SpansAcrossPieceEdgesMatchOnePiece) {
    constexpr std::size_t kPiece = 1 << 16;
    std::u16string lines;
    while (lines.size() < kPiece - 200) lines += u"uno due tre quattro cinque sei sette otto.\n";
    for (const char16_t* span : {u"sono 10\nkm di strada", u"il 3\nmarzo 2024", u"costa 1.234,50\neuro",
                                 u"Luigi\nXIV re", u"sono le 10:30\n\ndopo"}) {
        for (std::size_t at = kPiece - 12; at <= kPiece + 2; at += 2) {
            SCOPED_TRACE(engine::toUtf8(span) + " at " + std::to_string(at));
            std::u16string text = lines;
            text.append(at - text.size() - 1, u'b');
            text += u'\n';
            text += span;
            text += u".\n";
            const auto pieces = plain(text, Feed::Pieces, true);
            const auto whole = plain(text, Feed::OnePiece, true);
            ASSERT_EQ(pieces.size(), whole.size());
            for (std::size_t i = 0; i < pieces.size(); ++i) ASSERT_EQ(pieces[i].words, whole[i].words) << i;
        }
    }
}

// Line ends of every convention end paragraphs alike.
TEST_F(SentenceBounds, CrOnlyLineEndsEndParagraphs) {
    for (const char16_t* end : {u"\n", u"\r\n", u"\r"}) {
        const std::u16string e(end);
        const auto sentences = plain(u"uno due" + e + e + u"tre quattro" + e + u"cinque" + e);
        ASSERT_EQ(sentences.size(), 2u) << engine::toUtf8(e);
        EXPECT_EQ(sentences[1].words, (std::vector<std::u16string>{u"tre", u"quattro", u"cinque"}));
    }
}

// A module that gives token types outside the enumeration: each such token is "other", never undefined
// behaviour (the sanitizer builds check the enum load).
int32_t strangeToken(LangProcessor*, const char16_t* text, TokenType* type) {
    const int32_t code = text[0] == u'a' ? 99 : -5;
    static_assert(sizeof code == sizeof *type);
    std::memcpy(type, &code, sizeof code);
    return 1;
}

TEST_F(SentenceBounds, InvalidTokenTypesAreOther) {
    LangProcessor strange = *module_->processor();
    strange.getToken = &strangeToken;
    Collect sink(module_->processor());
    engine::TreeBuilder builder(&strange, module_->converter(), reporter_, sink, false);
    builder.plainText(u"ab ba");
    builder.finish();
    ASSERT_EQ(sink.sentences.size(), 1u);
    EXPECT_TRUE(sink.sentences[0].words.empty());
}

}  // namespace
