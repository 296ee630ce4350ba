// item_add_tagged_daughter: the item it makes is the one item_add_daughter and two settings make, on every
// path it takes, and one it cannot make leaves the tree as it was.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tree_test_util.h"

using tree_test::add;
using tree_test::Tree;
using tree_test::value;

namespace {

using Features = std::vector<std::pair<std::string, std::u16string>>;

Features featuresOf(Item* item) {
    Features out;
    for (int i = 0; i < item_feat_count(item); ++i)
        out.emplace_back(item_feat_name_at(item, i), item_feat_value_at(item, i));
    return out;
}

int daughterCount(Item* owner) {
    int n = 0;
    for (Item* d = item_daughter(owner); d != nullptr; d = item_next(d)) ++n;
    return n;
}

struct Case {
    const char* what;
    const char16_t* tag;
    const char* name;  // null: the tag alone
    const char16_t* value;
};

// The paths: a tag name's own text or another text that reads like one or not; an interned name or one
// of the caller's own; a value referred to, held in the item or copied.
std::vector<Case> cases() {
    static const char16_t phoneText[] = u"phone";
    return {
        {"one-unit value", PhoneTagName(), item_intern_name("name"), u"a"},
        {"two-unit value", PhoneTagName(), item_intern_name("name"), u"t\u031A"},
        {"copied value", WordTagName(), item_intern_name("name"), u"parola"},
        {"empty value", WordTagName(), item_intern_name("name"), u""},
        {"interned value", TokenTagName(), item_intern_name("type"), item_intern_text(u"text")},
        {"name of the caller's own", SyllableTagName(), "colore", u"rosso"},
        {"the name as plain text", SyllableTagName(), "tone", u"1"},
        {"tag as a text of the caller's", phoneText, item_intern_name("name"), u"e"},
        {"tag of no known kind", u"paragrafo", item_intern_name("name"), u"e"},
        {"tag alone", WordTagName(), nullptr, nullptr},
    };
}

TEST(TaggedDaughter, MakesWhatTheThreeCallsMake) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        Tree made, expected;
        for (Tree* t : {&made, &expected}) add(add(t->root, TokenTagName()), WordTagName());
        Item* owner = item_daughter(made.root);
        Item* item = item_add_tagged_daughter(owner, c.tag, c.name, c.value);
        ASSERT_NE(item, nullptr);
        Item* reference = add(item_daughter(expected.root), c.tag);
        if (c.name != nullptr) item_set_wstring(reference, c.name, c.value);

        EXPECT_EQ(featuresOf(item), featuresOf(reference));
        EXPECT_EQ(std::u16string(item_tag(item)), c.tag);
        EXPECT_EQ(item_parent(item), owner);
        EXPECT_EQ(item_last_daughter(owner), item);
        EXPECT_EQ(item_prev(item), item_daughter(owner));
        // The walks find it by its kind, from the root down.
        EXPECT_EQ(tree_test::walkForward(made.root, c.tag).back(), item);
        EXPECT_EQ(tree_test::walkForward(made.root, c.tag).size(),
                  tree_test::walkForward(expected.root, c.tag).size());
        // Its features are its own: setting them again changes this item only.
        if (c.name != nullptr) {
            item_set_wstring(item, c.name, u"altro");
            EXPECT_EQ(value(item, c.name), u"altro");
        }
    }
}

// An item freed before is made again, from the tree's free list.
TEST(TaggedDaughter, ReusesFreedItems) {
    Tree t;
    Item* word = add(t.root, WordTagName());
    utt_free(item_add_tagged_daughter(word, PhoneTagName(), "name", u"parola"));
    Item* item = item_add_tagged_daughter(word, PhoneTagName(), item_intern_name("name"), u"casa");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(daughterCount(word), 1);
    EXPECT_EQ((Features{{"tag", u"phone"}, {"name", u"casa"}}), featuresOf(item));
}

// With memory failing at each point in turn, a call either makes the whole item or none, and the tree
// keeps its daughters, their features and its walks.
TEST(TaggedDaughter, FailedAllocationLeavesTheTreeAsItWas) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        for (long skip = 0; skip < 4; ++skip) {
            Tree t;
            Item* word = add(t.root, WordTagName());
            Item* first = item_add_tagged_daughter(word, PhoneTagName(), "name", u"a");
            // A tree beyond its first block.
            for (int i = 0; i < 40; ++i)
                item_add_tagged_daughter(add(t.root), SyllableTagName(), "tone", u"0");
            const Features firstWas = featuresOf(first);
            const size_t syllablesWere = tree_test::walkForward(t.root, SyllableTagName()).size();
            utils_fault_arm(UTILS_FAULT_ALLOC, skip, 1);
            Item* item = item_add_tagged_daughter(word, c.tag, c.name, c.value);
            utils_fault_disarm_all();
            if (item == nullptr) {
                EXPECT_EQ(daughterCount(word), 1);
                EXPECT_EQ(item_last_daughter(word), first);
                EXPECT_EQ(item_next(first), nullptr);
            } else {
                EXPECT_EQ(daughterCount(word), 2);
                EXPECT_EQ(item_feat_count(item), c.name != nullptr ? 2 : 1);
                if (c.name != nullptr) {
                    EXPECT_EQ(value(item, c.name), c.value);
                }
            }
            EXPECT_EQ(featuresOf(first), firstWas);
            size_t syllables = 0;
            for (Item* s : tree_test::walkForward(t.root, SyllableTagName())) syllables += s != item ? 1 : 0;
            EXPECT_EQ(syllables, syllablesWere);
        }
    }
}

TEST(TaggedDaughter, NullArgumentsMakeNothing) {
    Tree t;
    EXPECT_EQ(item_add_tagged_daughter(nullptr, WordTagName(), "name", u"x"), nullptr);
    EXPECT_EQ(item_add_tagged_daughter(t.root, nullptr, "name", u"x"), nullptr);
    EXPECT_EQ(item_add_tagged_daughter(t.root, WordTagName(), "name", nullptr), nullptr);
    EXPECT_EQ(item_add_tagged_daughter(t.root, WordTagName(), item_intern_name("name"), nullptr), nullptr);
    EXPECT_EQ(item_daughter(t.root), nullptr);
}

}  // namespace
