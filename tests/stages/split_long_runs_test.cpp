// The one-walk run split against the literal rule: rescan from the first word after every split.
#include <optional>
#include <random>

#include "stage_fixture.h"
#include "stages/split_long_runs.h"

namespace {

struct RowWord {
    std::optional<size_t> nameLength;  // no "name" when absent
    std::optional<std::string> delay;
};

// The rule as written: a fresh scan from the first word after every split, with an unbounded run.
std::vector<std::string> rescan(std::vector<RowWord> row) {
    for (bool split = true; split;) {
        split = false;
        std::vector<size_t> run;
        long long sum = 0;
        for (size_t i = 0; i < row.size(); ++i) {
            if (row[i].delay) {
                run.clear();
                sum = 0;
                continue;
            }
            sum += static_cast<long long>(row[i].nameLength.value_or(0));
            run.push_back(i);
            if (sum > 39) {
                row[run[run.size() / 2]].delay = "short";
                split = true;
                break;
            }
        }
    }
    if (!row.empty() && !row.back().delay) row.back().delay = "long";
    std::vector<std::string> out;
    for (const RowWord& w : row) out.push_back(w.delay.value_or("-"));
    return out;
}

class SplitLongRuns : public StageTest {
  protected:
    // Words in walk order, some below tokens and some directly below the root, with other items between.
    std::vector<std::string> runSplit(const std::vector<RowWord>& row, std::mt19937& random) {
        Tree tree;
        std::vector<Item*> words;
        for (const RowWord& w : row) {
            Item* owner = random() % 3 == 0 ? tree.root() : addToken(tree.root(), u"text", u"x");
            Item* word = addTagged(owner, WordTagName());
            if (w.nameLength) item_set_wstring(word, "name", std::u16string(*w.nameLength, u'n').c_str());
            if (w.delay)
                item_set_wstring(word, "delay", std::u16string(w.delay->begin(), w.delay->end()).c_str());
            if (random() % 5 == 0) addToken(tree.root(), u"punc", u",");
            words.push_back(word);
        }
        nlp_it::splitLongRuns(tree.root());
        std::vector<std::string> out;
        for (Item* word : words) out.push_back(has(word, "delay") ? utf8(feat(word, "delay")) : "-");
        return out;
    }
};

TEST_F(SplitLongRuns, AgreesWithTheRescanOnRandomRows) {
    std::mt19937 random(20240317);
    const char* const presets[] = {"short", "long", "break"};
    for (int round = 0; round < 600; ++round) {
        // Rows of every kind: mostly empty names (runs far beyond 128 words), short names, long names.
        const unsigned emptyShare = random() % 101;
        const size_t size = random() % (round % 10 == 0 ? 1200 : 300);
        const unsigned delayShare = random() % 4 == 0 ? 0 : random() % 15;
        std::vector<RowWord> row(size);
        for (RowWord& w : row) {
            const unsigned pick = random() % 100;
            if (pick < emptyShare) {
                w.nameLength = random() % 8 == 0 ? std::nullopt : std::optional<size_t>(0);
            } else {
                w.nameLength = random() % 20 == 0 ? 40 + random() % 30 : 1 + random() % 12;
            }
            if (random() % 100 < delayShare) w.delay = presets[random() % 3];
        }
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(size) + " words");
        ASSERT_EQ(runSplit(row, random), rescan(row));
    }
}

TEST_F(SplitLongRuns, RunsLongerThanTheWindow) {
    std::mt19937 random(7);
    const struct {
        const char* label;
        size_t empties;
        size_t crossing;
    } cases[] = {
        {"129 empty names then a long one", 129, 40},
        {"300 empty names then a long one", 300, 45},
        {"5000 empty names then one letter too many", 5000, 40},
        {"1000 empty names, no split", 1000, 39},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<RowWord> row(c.empties, RowWord{0, std::nullopt});
        row.push_back(RowWord{c.crossing, std::nullopt});
        row.push_back(RowWord{3, std::nullopt});
        std::vector<std::string> expected = rescan(row);
        ASSERT_EQ(runSplit(row, random), expected);
        // The word at index count / 2 of the first run that crossed.
        if (c.crossing > 39) {
            EXPECT_EQ(expected[(c.empties + 1) / 2], "short");
        }
    }
}

}  // namespace
