// Where the host pauses: never inside one token or sub item, nor after an article or preposition; the
// pause goes to the nearest boundary outside, and the tree keeps the module's delays.
#include "tree/pause_placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_tree.h"
#include "pronounce/pronunciation_data.h"
#include "utf8.h"

namespace {

// A sentence written as groups of words, each group one owner (a token or sub item); "word/short",
// "word/long" give the module's delay.
struct Sentence {
    explicit Sentence(const std::vector<std::vector<std::string>>& groups) : root(utt_create()) {
        for (const auto& group : groups) {
            Item* owner = item_add_daughter(root, nullptr);
            item_set_wstring(owner, "tag", group.size() > 1 ? SubTagName() : TokenTagName());
            for (const std::string& written : group) {
                Item* w = item_add_daughter(owner, nullptr);
                item_set_wstring(w, "tag", WordTagName());
                const std::size_t slash = written.find('/');
                item_set_string(w, "name", written.substr(0, slash).c_str());
                if (slash != std::string::npos)
                    item_set_string(w, "delay", written.substr(slash + 1).c_str());
            }
        }
    }
    ~Sentence() { utt_free(root); }
    // The words with " |" or " ‖" after those the host pauses after.
    std::string placed() {
        engine::PausePlacement p;
        p.place(root);
        std::string out;
        std::size_t k = 0;
        for (Item* w = utt_walk_next_tag(root, root, 1, WordTagName()); w;
             w = utt_walk_next_tag(w, root, 1, WordTagName()), ++k) {
            if (!out.empty()) out += ' ';
            out += engine::toUtf8(item_feat_wstring(w, "name"));
            const int pause = p.pauseAfter(w, k);
            out += pause == 1 ? " |" : pause == 2 ? " \u2016" : "";
        }
        return out;
    }
    Item* root;
};

TEST(PausePlacement, APauseInsideAGroupOrAfterAProcliticMovesToTheNearestBoundary) {
    const struct {
        std::vector<std::vector<std::string>> groups;
        const char* placed;
    } cases[] = {
        // Nothing to move.
        {{{"casa/short"}, {"bella/long"}}, "casa | bella \u2016"},
        // Inside a number: nearer its end than its start.
        {{{"costa"}, {"due", "mila/short", "ventiquattro"}, {"euro/long"}},
         "costa due mila ventiquattro | euro \u2016"},
        // Nearer its start: before the amount, after the word before it.
        {{{"costa"}, {"mille", "due/short", "cento", "trenta", "euro", "e", "cinquanta"}, {"fine/long"}},
         "costa | mille due cento trenta euro e cinquanta fine \u2016"},
        // A tie goes before the group.
        {{{"costa"}, {"venti/short", "euro"}, {"fine/long"}}, "costa | venti euro fine \u2016"},
        // The group opens the sentence: only its end is a boundary.
        {{{"due/short", "mila"}, {"anni/long"}}, "due mila | anni \u2016"},
        // The boundary outside already has a pause: the two are one.
        {{{"costa/short"}, {"due/short", "mila"}, {"fine/long"}}, "costa | due mila fine \u2016"},
        {{{"costa/long"}, {"due/short", "mila"}, {"anni"}}, "costa \u2016 due mila anni"},
        // A pause at the group's end is outside it.
        {{{"costa"}, {"due", "mila/short"}, {"anni/long"}}, "costa due mila | anni \u2016"},
        // After an article or preposition, in any case: before it, past any proclitic before it too.
        {{{"ho"}, {"visto"}, {"il/short"}, {"gatto/long"}}, "ho visto | il gatto \u2016"},
        {{{"ho"}, {"visto"}, {"Per/short"}, {"la/short"}, {"strada/long"}},
         "ho visto | Per la strada \u2016"},
        {{{"vado"}, {"nella/short"}, {"casa"}, {"grande/long"}}, "vado | nella casa grande \u2016"},
        // A conjunction or any other word is a boundary; so is a long pause after a preposition
        // (punctuation).
        {{{"pane"}, {"e/short"}, {"vino/long"}}, "pane e | vino \u2016"},
        {{{"pane"}, {"di/long"}, {"vino/long"}}, "pane di \u2016 vino \u2016"},
        // A long pause inside a group goes out of it too.
        {{{"ore"}, {"dieci/long", "e", "trenta"}, {"fine/long"}}, "ore \u2016 dieci e trenta fine \u2016"},
    };
    for (const auto& c : cases) {
        Sentence s(c.groups);
        EXPECT_EQ(s.placed(), c.placed);
    }
}

TEST(PausePlacement, TheTreeKeepsTheModulesDelays) {
    Sentence s({{"costa"}, {"due", "mila/short", "ventiquattro"}});
    engine::PausePlacement p;
    p.place(s.root);
    Item* mila = utt_walk_next_tag(s.root, s.root, 1, WordTagName());
    mila = utt_walk_next_tag(utt_walk_next_tag(mila, s.root, 1, WordTagName()), s.root, 1, WordTagName());
    EXPECT_EQ(std::u16string(item_feat_wstring(mila, "delay")), u"short");
    EXPECT_EQ(p.pauseAfter(mila, 2), 0);
    // A word asked for out of the walk's order has its own delay.
    EXPECT_EQ(p.pauseAfter(mila, 0), 1);
}

// Only the whole values count: a value that begins or ends like one is no pause.
TEST(PausePlacement, ADelayIsReadByItsWholeValue) {
    const struct {
        const char* delay;
        int level;
    } cases[] = {
        {"short", 1},   {"long", 2}, {"break", 2},  {"none", 0},   {"", 0},      {"shor", 0},
        {"shorter", 0}, {"lon", 0},  {"longer", 0}, {"breaks", 0}, {"Short", 0}, {"b", 0},
    };
    engine::PausePlacement p;
    for (const auto& c : cases) {
        Sentence s({{std::string("parola/") + c.delay}});
        EXPECT_EQ(p.delayOf(utt_walk_next_tag(s.root, s.root, 1, WordTagName())), c.level) << c.delay;
    }
}

// Every article and preposition of the function words holds its short pause back, in any case; a word
// that only begins like one, or another word, keeps it.
TEST(PausePlacement, EveryArticleAndPrepositionOfTheTableGovernsTheNextWord) {
    std::size_t governing = 0;
    for (const auto& [word, kind] : pronounce::builtinFunctionWords().words) {
        if (kind != "article" && kind != "preposition" && kind != "articulated") continue;
        ++governing;
        const std::string lower(word.begin(), word.end());
        std::string upper = lower;
        for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
        for (const std::string& written : {lower, upper}) {
            Sentence s({{"ho"}, {written + "/short"}, {"casa/long"}});
            EXPECT_EQ(s.placed(), "ho | " + written + " casa \u2016");
        }
    }
    EXPECT_GT(governing, 0u);
    const char* const others[] = {"dallera", "dellarobbia", "d\u00E0", "dell\u2019", "ilo", "e"};
    for (const char* written : others) {
        Sentence s({{"ho"}, {std::string(written) + "/short"}, {"casa/long"}});
        EXPECT_EQ(s.placed(), std::string("ho ") + written + " | casa \u2016");
    }
}

}  // namespace
