// Item features: copies, replacement, order, many features, NULL arguments, UTF-8 setting, inherited
// attributes.
#include <gtest/gtest.h>

#include <string>

#include "tree_test_util.h"

using tree_test::add;
using tree_test::Tree;
using tree_test::value;

namespace {

std::string nameAt(Item* item, int i) {
    const char* n = item_feat_name_at(item, i);
    return n != nullptr ? n : "<none>";
}

TEST(TreeFeatures, NamesAndValuesAreCopies) {
    Tree t;
    Item* item = add(t.root);
    // Name and text are writable arrays, so the test can spoil both after the call; an item that
    // kept the caller's pointers would then show "Xolor" and "Xosso".
    char name[] = "color";
    char16_t text[] = u"rosso";
    item_set_wstring(item, name, text);
    name[0] = 'X';
    text[0] = u'X';
    EXPECT_EQ(value(item, "color"), u"rosso");
    EXPECT_EQ(nameAt(item, 0), "color");
    // Compares addresses, not texts: the item must hand out its own block.
    EXPECT_NE(item_feat_wstring(item, "color"), text);
    EXPECT_FALSE(item_feat_present(item, "Xolor"));
}

TEST(TreeFeatures, ReplacingKeepsPlaceAndCount) {
    Tree t;
    Item* item = add(t.root);
    item_set_wstring(item, "a", u"1");
    item_set_wstring(item, "b", u"2");
    item_set_wstring(item, "c", u"3");
    // Serves twice: for the first feature, which later shrinks to one unit, and for the last in
    // the list. Neither change of size may move a feature or touch its neighbours.
    const char16_t* longer = u"a value far longer than any block it started in";
    item_set_wstring(item, "a", longer);  // grows
    item_set_wstring(item, "b", u"");     // empty
    item_set_wstring(item, "a", u"x");    // shrinks again
    item_set_wstring(item, "c", longer);
    // Stops the test on a wrong count, since the reads by index below build strings from pointers
    // that would be null past the end.
    ASSERT_EQ(item_feat_count(item), 3);
    EXPECT_EQ(nameAt(item, 0), "a");
    EXPECT_EQ(nameAt(item, 1), "b");
    EXPECT_EQ(nameAt(item, 2), "c");
    EXPECT_EQ(std::u16string(item_feat_value_at(item, 0)), u"x");
    EXPECT_EQ(std::u16string(item_feat_value_at(item, 1)), u"");
    // An empty value is still a feature; only one that was never set counts as absent.
    EXPECT_TRUE(item_feat_present(item, "b"));
    EXPECT_EQ(std::u16string(item_feat_value_at(item, 2)), longer);
}

// The source pointer here lies inside the item's own storage, so the setter must not overwrite or
// release the old value before it has read the new one.
TEST(TreeFeatures, SettingFromItsOwnValueIsSafe) {
    Tree t;
    Item* item = add(t.root);
    item_set_wstring(item, "name", u"settembre");
    item_set_wstring(item, "name", item_feat_wstring(item, "name"));
    EXPECT_EQ(value(item, "name"), u"settembre");
    // A tail of the current value, copied in place over its own block.
    item_set_wstring(item, "name", item_feat_wstring(item, "name") + 3);
    // Skipping three units of "settembre" leaves "tembre", so source and destination overlap in
    // the same block.
    EXPECT_EQ(value(item, "name"), u"tembre");
    // Another feature's value, long enough to need a new block for the copy.
    item_set_wstring(item, "long", u"una parola piuttosto lunga davvero");
    item_set_wstring(item, "name", item_feat_wstring(item, "long"));
    EXPECT_EQ(value(item, "name"), u"una parola piuttosto lunga davvero");
    // The feature that was copied from must come through unchanged as well.
    EXPECT_EQ(value(item, "long"), u"una parola piuttosto lunga davvero");
}

TEST(TreeFeatures, ManyFeaturesKeepTheOrderOfFirstSetting) {
    Tree t;
    Item* item = add(t.root);
    constexpr int kCount = 300;
    // Index 7 gives 47 times "n" and then "7", index 8 gives "f8". The index at the end keeps all
    // names distinct, so no setting in the first loop replaces another.
    auto nameOf = [](int i) {
        // Some names are far longer than the common ones, to go through the name copies too.
        return (i % 7 == 0 ? std::string(40 + i, 'n') : std::string("f")) + std::to_string(i);
    };
    // For index 3 the value is "aaaa#" in round 0 and "bbbb#" in round 1. The length depends on
    // the index alone, so a replacement differs in content but not in size.
    auto valueOf = [](int i, int round) { return std::u16string(i % 5 + 1, u'a' + round) + u"#"; };
    for (int i = 0; i < kCount; ++i) item_set_wstring(item, nameOf(i).c_str(), valueOf(i, 0).c_str());
    // Replace every third one: order and count stay.
    for (int i = 0; i < kCount; i += 3) item_set_wstring(item, nameOf(i).c_str(), valueOf(i, 1).c_str());
    ASSERT_EQ(item_feat_count(item), kCount);
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        const std::u16string expected = valueOf(i, i % 3 == 0 ? 1 : 0);
        // Each feature is read both by position and by name, so a wrong order and a failed lookup
        // show up separately.
        EXPECT_EQ(nameAt(item, i), nameOf(i));
        EXPECT_EQ(std::u16string(item_feat_value_at(item, i)), expected);
        EXPECT_EQ(value(item, nameOf(i).c_str()), expected);
    }
    // One past the last index and a negative index both give null.
    EXPECT_EQ(item_feat_name_at(item, kCount), nullptr);
    EXPECT_EQ(item_feat_value_at(item, -1), nullptr);
}

// With no memory to be had, a setting that needs some reports it (the checked form) and leaves the item as
// it was, whichever way it takes; one that needs none still succeeds.
TEST(TreeFeatures, FailedAllocationLeavesTheItemAsItWas) {
    // Interned before the fault is armed, so that making the name cannot be the allocation that
    // fails.
    const char* interned = item_intern_name("name");
    struct Case {
        const char* what;
        int before;  // features f0, f1... the item holds first
        const char* name;
        const char16_t* value;
        int expected;
    };
    // Each failing row names what needs memory. Values of one or two units fit in the item, one of
    // four does not. The fourth feature has a one-unit value and an interned name, which leaves
    // the growing list as the only need.
    const Case cases[] = {
        {"a copied value under an interned name", 0, interned, u"parola", UTILS_NO_MEMORY},
        {"a two-unit value is held in the item", 0, interned, u"t\u031A", 0},
        {"a four-unit value is not", 0, interned, u"casa", UTILS_NO_MEMORY},
        {"a one-unit value needs no memory", 0, interned, u"a", 0},
        {"a name of the caller's own", 0, "colore", u"rosso", UTILS_NO_MEMORY},
        {"a fourth feature grows the item's list", 3, interned, u"a", UTILS_NO_MEMORY},
        {"a longer value for a feature it holds", 1, "f0", u"a value longer than the first", UTILS_NO_MEMORY},
    };
    for (const bool counted : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (counted ? ", counted units" : ""));
            Tree t;
            Item* item = add(t.root);
            // These settings run before the fault is armed, so the starting features are really
            // there.
            for (int i = 0; i < c.before; ++i)
                item_set_wstring(item, ("f" + std::to_string(i)).c_str(), u"ab");
            const std::u16string was = value(item, c.name);
            // The checked form returns its own code. For the counted form the outcome is read back
            // from the item, which works because no case starts out with the value it is about to
            // set.
            const auto set = [&] {
                if (!counted) return item_set_wstring_checked(item, c.name, c.value);
                item_set_wstring_n(item, c.name, c.value, std::u16string(c.value).size());
                return value(item, c.name) == c.value ? 0 : UTILS_NO_MEMORY;
            };
            utils_fault_arm(UTILS_FAULT_ALLOC, 0, 1);
            const int rc = set();
            // Disarmed before the checks, so that only set() runs under the fault.
            utils_fault_disarm_all();
            EXPECT_EQ(rc, c.expected);
            if (rc != 0) {
                EXPECT_EQ(item_feat_count(item), c.before);
                EXPECT_EQ(value(item, c.name), was);
            }
            // The same setting now goes through, which shows that the failure left the item
            // usable. Where it succeeded the first time, this repeats it and must change nothing.
            EXPECT_EQ(set(), 0);
            EXPECT_EQ(value(item, c.name), c.value);
        }
    }
}

TEST(TreeFeatures, NullArgumentsDoNothing) {
    Tree t;
    Item* item = add(t.root);
    item_set_wstring(item, "name", u"casa");
    item_set_wstring(item, "name", nullptr);  // no removal
    item_set_wstring(item, nullptr, u"x");
    item_set_string(item, "name", nullptr);
    item_set_string(item, nullptr, "x");
    item_set_wstring(nullptr, "name", u"x");
    item_set_string(nullptr, "name", "x");
    // The checked form reports a null argument with a code of its own, distinct from the one for
    // lack of memory.
    EXPECT_EQ(item_set_wstring_checked(item, nullptr, u"x"), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(item_set_wstring_checked(item, "name", nullptr), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(item_set_wstring_checked(nullptr, "name", u"x"), UTILS_BAD_ARGUMENT);
    // After all the refused calls the item still holds just the one feature, with its first value.
    EXPECT_EQ(item_feat_count(item), 1);
    EXPECT_EQ(value(item, "name"), u"casa");
    EXPECT_EQ(item_feat_wstring(item, nullptr), nullptr);
    EXPECT_EQ(item_feat_present(item, nullptr), 0);
    EXPECT_EQ(item_feat_wstring(nullptr, "name"), nullptr);
    EXPECT_EQ(item_feat_present(nullptr, "name"), 0);
    EXPECT_EQ(item_feat_count(nullptr), 0);
    EXPECT_EQ(item_feat_name_at(nullptr, 0), nullptr);
    EXPECT_EQ(item_feat_value_at(nullptr, 0), nullptr);
    EXPECT_EQ(item_add_daughter(nullptr, nullptr), nullptr);
    EXPECT_EQ(item_parent(nullptr), nullptr);
    EXPECT_EQ(item_daughter(nullptr), nullptr);
    EXPECT_EQ(item_last_daughter(nullptr), nullptr);
    EXPECT_EQ(item_next(nullptr), nullptr);
    EXPECT_EQ(item_prev(nullptr), nullptr);
    // Nothing to compare here: the call only has to return.
    utt_free(nullptr);
}

TEST(TreeFeatures, Utf8ToUtf16) {
    struct Case {
        const char* utf8;
        std::u16string expected;
    };
    // A sequence that starts well but is cut short becomes one U+FFFD: E2 82 before "z" gives one.
    // Where the next byte can't follow at all, each byte is replaced alone: A0 may not follow ED,
    // so ED A0 80 gives three. In the literals, no hex digit may come right after an escape, as \x
    // would swallow it.
    const Case cases[] = {
        {"casa", u"casa"},
        {"", u""},
        {"perch\xC3\xA9", u"perch\u00E9"},
        {"\xE2\x82\xAC 5", u"\u20AC 5"},
        {"\xF0\x9F\x98\x80!", u"\U0001F600!"},              // surrogate pair
        {"a\x80z", u"a\uFFFDz"},                            // lone continuation byte
        {"\xC0\x80", u"\uFFFD\uFFFD"},                      // overlong
        {"\xE2\x82z", u"\uFFFDz"},                          // cut sequence: one replacement
        {"x\xE2\x82", u"x\uFFFD"},                          // cut at the end of the text
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xFF\xFE", u"\uFFFD\uFFFD"},
    };
    Tree t;
    Item* item = add(t.root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        // All cases write to the same feature, so each must fully replace the one before, the
        // empty text included; the count of 1 at the end confirms it.
        item_set_string(item, "text", c.utf8);
        EXPECT_EQ(value(item, "text"), c.expected);
    }
    EXPECT_EQ(item_feat_count(item), 1);
}

TEST(TreeFeatures, TagSetAsTextIsFoundByTagName) {
    Tree t;
    Item* fromUtf8 = add(t.root);
    item_set_string(fromUtf8, "tag", "word");
    Item* fromBuffer = add(t.root);
    // A local array has the text of the tag but not the address that WordTagName() returns, so a
    // search by pointer alone would miss it unless setting the tag maps the text to the shared
    // name.
    char16_t buffer[] = u"word";
    item_set_wstring(fromBuffer, "tag", buffer);
    Item* retagged = add(t.root, u"token");
    item_set_wstring(retagged, "tag", u"word");
    // The third item counts under its new tag, not the "token" it was created with, and the result
    // follows the order of the daughters.
    EXPECT_EQ(tree_test::walkForward(t.root, WordTagName()),
              (std::vector<Item*>{fromUtf8, fromBuffer, retagged}));
    EXPECT_EQ(value(fromBuffer, "tag"), u"word");
}

TEST(TreeFeatures, InheritedAttribute) {
    Tree t;
    Item* outer = add(t.root);
    item_set_wstring(outer, "xml:lang", u"it-IT");
    Item* middle = add(outer);
    Item* inner = add(middle);
    Item* foreign = add(outer);
    item_set_wstring(foreign, "xml:lang", u"en-US");
    Item* underForeign = add(foreign);
    Item* unmarked = add(t.root);
    Item* unmarkedChild = add(unmarked);
    // The value matches but the name does not, so this path still has no "xml:lang" at all.
    item_set_wstring(unmarkedChild, "other", u"it-IT");

    struct Case {
        const char* what;
        Item* item;
        // 1 stands for a match and also for a path where no item has the attribute.
        int expected;
    };
    const Case cases[] = {
        {"own value", outer, 1},
        {"from the grandparent", inner, 1},
        {"nearer value overrides", foreign, 0},
        {"inherits the overriding value", underForeign, 0},
        {"nobody on the path has it", unmarkedChild, 1},
        {"the root without it", t.root, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsHasInheritAtt(c.item, "xml:lang", u"it-IT") != 0, c.expected != 0);
    }
    // The overriding value has to match too, so the 0 above comes from the nearer language and not
    // from a failed climb.
    EXPECT_EQ(IsHasInheritAtt(underForeign, "xml:lang", u"en-US") != 0, true);
    EXPECT_EQ(IsHasInheritAtt(inner, "xml:lang", u"it"), 0);  // whole values only
    // Null arguments answer 0, unlike a missing attribute, which answers 1.
    EXPECT_EQ(IsHasInheritAtt(nullptr, "xml:lang", u"it-IT"), 0);
    EXPECT_EQ(IsHasInheritAtt(inner, nullptr, u"it-IT"), 0);
    EXPECT_EQ(IsHasInheritAtt(inner, "xml:lang", nullptr), 0);
}

// The subtree's answer must never differ from the item's own climb: once any item below the top has
// "xml:lang", however it was set, the top has none to give.
TEST(TreeFeatures, SubtreeInheritedLanguage) {
    using Marker = Item* (*)(Item * owner);  // a new daughter of owner with xml:lang en-US
    struct Case {
        const char* how;
        Marker mark;
    };
    // Each case sets the attribute by a different way into the item, since every one of them has
    // to make the items above notice.
    const Case cases[] = {
        {"by the name's text",
         [](Item* o) {
             Item* i = add(o);
             item_set_wstring(i, "xml:lang", u"en-US");
             return i;
         }},
        {"by the interned name",
         [](Item* o) {
             Item* i = add(o, WordTagName());
             item_set_wstring(i, item_intern_name("xml:lang"), u"en-US");
             return i;
         }},
        {"checked",
         [](Item* o) {
             Item* i = add(o);
             item_set_wstring_checked(i, "xml:lang", u"en-US");
             return i;
         }},
        {"from UTF-8",
         [](Item* o) {
             Item* i = add(o);
             item_set_string(i, "xml:lang", "en-US");
             return i;
         }},
        {"after three other features",
         [](Item* o) {
             // With the tag, "name" and "other" in place, the language is the fourth feature, the
             // one for which the item's list has to grow.
             Item* i = add(o, TokenTagName());
             item_set_wstring(i, item_intern_name("name"), u"x");
             item_set_wstring(i, "other", u"y");
             item_set_wstring(i, "xml:lang", u"en-US");
             return i;
         }},
        {"with its tag in one call",
         [](Item* o) {
             return item_add_tagged_daughter(o, WordTagName(), item_intern_name("xml:lang"), u"en-US");
         }},
        {"with its tag in one call, a one-unit value",
         [](Item* o) {
             // A one-unit value is held without a separate allocation, so it may take another way
             // than "en-US".
             return item_add_tagged_daughter(o, WordTagName(), item_intern_name("xml:lang"), u"e");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // One branch runs from the root through sentence, token and word and will get the mark;
        // the other stays unmarked for comparison.
        Tree t;
        Item* sentence = add(t.root);
        Item* token = add(sentence, TokenTagName());
        Item* word = add(token, WordTagName());
        Item* other = add(t.root);
        Item* otherWord = add(add(other), WordTagName());
        EXPECT_EQ(item_subtree_inherit_att(t.root, "xml:lang", u"it-IT"), 1) << "nothing marked";
        // A language on the top item itself still leaves one answer for its whole subtree; only a
        // mark further down takes that away.
        item_set_wstring(t.root, "xml:lang", u"it-IT");
        EXPECT_EQ(item_subtree_inherit_att(t.root, "xml:lang", u"it-IT"), 1);
        EXPECT_EQ(item_subtree_inherit_att(t.root, "xml:lang", u"en-US"), 0);

        Item* marked = c.mark(word);
        ASSERT_NE(marked, nullptr);
        // An unmarked daughter inherits from the marked item, so its own climb gives the expected
        // answer for that subtree.
        Item* below = add(marked);
        // From the root down to the word, the subtree now holds two languages, so each of these
        // must give -1, meaning no single answer.
        for (Item* top : {t.root, sentence, token, word})
            EXPECT_EQ(item_subtree_inherit_att(top, "xml:lang", u"it-IT"), -1) << "above the marked item";
        for (const char16_t* language : {u"en-US", u"it-IT"})
            EXPECT_EQ(item_subtree_inherit_att(marked, "xml:lang", language),
                      IsHasInheritAtt(below, "xml:lang", language))
                << "the marked item's own";
        // The mark may only affect the items above it. These two lie outside that path and still
        // find it-IT on the root.
        for (Item* top : {other, otherWord})
            EXPECT_EQ(item_subtree_inherit_att(top, "xml:lang", u"it-IT"), 1) << "beside the marked item";
        EXPECT_EQ(IsHasInheritAtt(otherWord, "xml:lang", u"it-IT"), 1);
    }
    Tree t;
    EXPECT_EQ(item_subtree_inherit_att(t.root, "other", u"x"), -1);  // no record for other names
    EXPECT_EQ(item_subtree_inherit_att(nullptr, "xml:lang", u"it-IT"), -1);
    EXPECT_EQ(item_subtree_inherit_att(t.root, nullptr, u"it-IT"), -1);
    EXPECT_EQ(item_subtree_inherit_att(t.root, "xml:lang", nullptr), -1);
}

TEST(TreeTagNames, TextsAreStableAndDistinct) {
    const struct {
        const char16_t* (*fn)();
        std::u16string text;
    } tags[] = {
        {TokenTagName, u"token"}, {WordTagName, u"word"},       {SyllableTagName, u"syllable"},
        {PhoneTagName, u"phone"}, {PhonemeTagName, u"phoneme"}, {BreakTagName, u"break"},
        {SubTagName, u"sub"},
    };
    for (const auto& tag : tags) {
        SCOPED_TRACE(std::string(tag.text.begin(), tag.text.end()));
        // Stops before a string is built from a null pointer.
        ASSERT_NE(tag.fn(), nullptr);
        EXPECT_EQ(std::u16string(tag.fn()), tag.text);
        // Compares the pointers: repeated calls must return the same address, not just equal text.
        EXPECT_EQ(tag.fn(), tag.fn());
    }
}

}  // namespace
