// Reusing a cleared tree, walks that pass over subtrees without the wanted kind, and feature names
// that the tree interns.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tree_test_util.h"

using tree_test::add;
using tree_test::value;
using tree_test::walkBackward;
using tree_test::walkForward;
using Items = std::vector<Item*>;

namespace {

class TreeReuse : public ::testing::Test {
  protected:
    size_t baseline = 0;
    void SetUp() override { baseline = utils_live_blocks(); }
    void TearDown() override {
        utils_fault_disarm_all();
        EXPECT_EQ(utils_live_blocks(), baseline);
    }
};

// A sentence's worth of items, some with values too long for the pool's pieces.
void fill(Item* root, int tokens, bool huge) {
    item_set_wstring(root, "xml:lang", u"it-IT");
    for (int i = 0; i < tokens; ++i) {
        Item* tok = add(root, TokenTagName());
        item_set_wstring(tok, "type", u"text");
        item_set_wstring(add(tok), "text", u"parola");
        Item* word = add(tok, WordTagName());
        item_set_wstring(word, "name", u"parola");
        item_set_wstring(word, "a-name-of-the-host", u"v");
        if (huge && i % 50 == 0) item_set_wstring(word, "big", std::u16string(5000, u'b').c_str());
        CreatePhonemeWord(word, u"p-a|r-O1|l-a");
    }
}

TEST_F(TreeReuse, ClearedRootIsEmptyAndTakesNewContent) {
    Item* root = utt_create();
    fill(root, 300, true);
    ASSERT_EQ(utt_clear(root), 0);
    EXPECT_EQ(item_daughter(root), nullptr);
    EXPECT_EQ(item_last_daughter(root), nullptr);
    EXPECT_EQ(item_feat_count(root), 0);
    EXPECT_EQ(item_feat_wstring(root, "xml:lang"), nullptr);
    // Kinds that were below the root before are gone from the walks.
    for (const char16_t* tag : {TokenTagName(), WordTagName(), SyllableTagName(), PhoneTagName()})
        EXPECT_EQ(utt_walk_next_tag(root, root, 1, tag), nullptr);
    EXPECT_EQ(utt_walk_next_tag(root, root, 1, nullptr), nullptr);

    Item* tok = add(root, TokenTagName());
    Item* word = add(tok, WordTagName());
    item_set_wstring(word, "name", u"casa");
    EXPECT_EQ(walkForward(root, nullptr), (Items{tok, word}));
    EXPECT_EQ(item_parent(word), tok);
    EXPECT_EQ(value(word, "name"), u"casa");
    EXPECT_EQ(utt_walk_prev_tag(word, root, 1, TokenTagName()), tok);
    utt_free(root);
}

TEST_F(TreeReuse, RoundsAfterTheFirstNeedNoNewMemory) {
    Item* root = utt_create();
    fill(root, 400, false);
    utt_clear(root);
    const size_t afterFirst = utils_live_blocks();
    for (int round = 0; round < 20; ++round) {
        fill(root, 400, false);
        EXPECT_EQ(walkForward(root, WordTagName()).size(), 400u);
        utt_clear(root);
        EXPECT_EQ(utils_live_blocks(), afterFirst);
    }
    // Blocks of their own (values beyond the pool's pieces) go back at each clear.
    fill(root, 400, true);
    EXPECT_GT(utils_live_blocks(), afterFirst);
    utt_clear(root);
    EXPECT_EQ(utils_live_blocks(), afterFirst);
    utt_free(root);
}

TEST_F(TreeReuse, AVeryLargeTreeGivesMostOfItsMemoryBack) {
    Item* root = utt_create();
    fill(root, 200, false);
    utt_clear(root);
    const size_t small = utils_live_blocks();
    fill(root, 40000, false);  // tens of MiB
    const size_t large = utils_live_blocks();
    utt_clear(root);
    EXPECT_LT(utils_live_blocks(), large);
    EXPECT_LE(utils_live_blocks(), small + 4);  // what is kept is a few chunks at most
    utt_free(root);
}

TEST_F(TreeReuse, ClearTakesOnlyRoots) {
    EXPECT_EQ(utt_clear(nullptr), UTILS_BAD_ARGUMENT);
    tree_test::Tree t;
    Item* tok = add(t.root, TokenTagName());
    Item* word = add(tok, WordTagName());
    EXPECT_EQ(utt_clear(tok), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(item_daughter(tok), word);
    EXPECT_EQ(item_daughter(t.root), tok);
}

TEST_F(TreeReuse, InjectedFailuresReachMemoryAClearedTreeKept) {
    Item* root = utt_create();
    fill(root, 300, false);
    utt_clear(root);
    // Every piece now comes from kept memory; each one is still a call of the failure point.
    utils_fault_arm(UTILS_FAULT_ALLOC, 0, 1);
    EXPECT_EQ(item_add_daughter(root, nullptr), nullptr);
    item_set_wstring(root, "name", u"parola");
    EXPECT_EQ(item_feat_present(root, "name"), 0);
    utils_fault_disarm_all();

    // A fresh tree and a cleared one ask the failure point equally often for the same content.
    utt_clear(root);
    utils_fault_arm(UTILS_FAULT_ALLOC, 1L << 40, 0);
    fill(root, 300, false);
    const long reused = utils_fault_calls(UTILS_FAULT_ALLOC);
    utils_fault_arm(UTILS_FAULT_ALLOC, 1L << 40, 0);
    Item* fresh = utt_create();
    fill(fresh, 300, false);
    const long made = utils_fault_calls(UTILS_FAULT_ALLOC);
    utils_fault_disarm_all();
    EXPECT_EQ(made, reused + 1);  // the fresh tree's own block
    utt_free(fresh);
    utt_free(root);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(TreeReuseSanitizer, ContentOfAClearedTreeIsPoisoned) {
    Item* root = utt_create();
    Item* word = add(root, WordTagName());
    item_set_wstring(word, "name", u"parola");
    const char16_t* name = item_feat_wstring(word, "name");
    utt_clear(root);
    EXPECT_DEATH((void)item_daughter(word), "use-after-poison");
    EXPECT_DEATH((void)*static_cast<const volatile char16_t*>(name), "use-after-poison");
    utt_free(root);
}
#endif

// Walks pass over subtrees that hold none of the wanted kind. Whatever a host does to a tree
// (adding, retagging, tagging with texts of its own, freeing subtrees), they must find exactly what
// a plain pre-order scan finds.
class WalkCrossCheck : public ::testing::Test {
  protected:
    uint64_t state = 0x9E3779B97F4A7C15u;
    uint32_t next(uint32_t bound) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        return static_cast<uint32_t>(state % bound);
    }

    static Items preOrder(Item* root) {
        Items all;
        Item* cur = item_daughter(root);
        while (cur != nullptr) {
            all.push_back(cur);
            if (Item* first = item_daughter(cur)) {
                cur = first;
                continue;
            }
            while (cur != root && item_next(cur) == nullptr) cur = item_parent(cur);
            cur = cur == root ? nullptr : item_next(cur);
        }
        return all;
    }

    static bool tagged(Item* item, const char16_t* tag) {
        const char16_t* own = item_feat_wstring(item, "tag");
        return tag == nullptr || (own != nullptr && std::u16string(own) == tag);
    }

    static void check(Item* root, const char16_t* tag) {
        Items expected;
        for (Item* item : preOrder(root))
            if (tagged(item, tag)) expected.push_back(item);
        ASSERT_EQ(walkForward(root, tag), expected);
        Items backward(expected.rbegin(), expected.rend());
        // From a last daughter chain's end, everything before it comes back.
        Item* end = root;
        while (item_last_daughter(end) != nullptr) end = item_last_daughter(end);
        if (end == root) return;
        if (tagged(end, tag)) backward.erase(backward.begin());
        ASSERT_EQ(walkBackward(end, root, tag), backward);
    }
};

TEST_F(WalkCrossCheck, RandomTreesAndEdits) {
    const char16_t* const tags[] = {
        TokenTagName(), WordTagName(), SyllableTagName(), PhoneTagName(), PhonemeTagName(),
        BreakTagName(), SubTagName(),  u"word",           u"ssml:voice",  u"",
        nullptr};
    constexpr int kTags = sizeof(tags) / sizeof(tags[0]);
    const char16_t* const queries[] = {TokenTagName(), WordTagName(),    SyllableTagName(),
                                       PhoneTagName(), PhonemeTagName(), BreakTagName(),
                                       SubTagName(),   u"ssml:voice",    u"",
                                       u"syllable",    nullptr};
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        tree_test::Tree t;
        Items items{t.root};
        for (int step = 0; step < 300; ++step) {
            const uint32_t what = next(10);
            Item* at = items[next(static_cast<uint32_t>(items.size()))];
            if (what < 6 || items.size() < 4) {
                Item* made = add(at);
                const char16_t* tag = tags[next(kTags)];
                if (tag != nullptr) item_set_wstring(made, "tag", tag);
                items.push_back(made);
            } else if (what < 9) {
                if (at != t.root) item_set_wstring(at, "tag", tags[next(kTags - 1)]);
            } else if (at != t.root) {
                utt_free(at);
                items = preOrder(t.root);
                items.insert(items.begin(), t.root);
            }
        }
        for (const char16_t* query : queries) check(t.root, query);
        // Bounded by an inner item, as the stages test "a word lies below".
        for (Item* inner : items) {
            Items below;
            for (Item* item : preOrder(inner))
                if (tagged(item, WordTagName())) below.push_back(item);
            ASSERT_EQ(utt_walk_next_tag(inner, inner, 1, WordTagName()), below.empty() ? nullptr : below[0]);
            // And backwards, from the end of the inner item's last daughter chain.
            Item* end = inner;
            while (item_last_daughter(end) != nullptr) end = item_last_daughter(end);
            if (end == inner) continue;
            Items back(below.rbegin(), below.rend());
            if (tagged(end, WordTagName())) back.erase(back.begin());
            ASSERT_EQ(walkBackward(end, inner, WordTagName()), back);
        }
    }
}

// Names the tree keeps in a table of its own, and names one character away from them, are all
// features of their own.
TEST(TreeNames, NearNamesAreDistinctFeatures) {
    const char* const names[] = {"tag",   "name",     "type",  "text",     "alias", "ph",      "tone",
                                 "delay", "time",     "break", "xml:lang", "ta",    "tags",    "nam",
                                 "names", "typ",      "texts", "alia",     "p",     "phh",     "ton",
                                 "tones", "dela",     "times", "brea",     "t",     "xml:lan", "xml:langs",
                                 "Tag",   "xml-lang", "",      "ti",       "te",    "breaks"};
    tree_test::Tree t;
    Item* item = add(t.root);
    int i = 0;
    for (const char* n : names)
        item_set_wstring(item, n, std::u16string(1, static_cast<char16_t>(u'A' + i++)).c_str());
    ASSERT_EQ(item_feat_count(item), static_cast<int>(std::size(names)));
    i = 0;
    for (const char* n : names) {
        SCOPED_TRACE(n);
        EXPECT_EQ(value(item, n), std::u16string(1, static_cast<char16_t>(u'A' + i)));
        EXPECT_EQ(std::string(item_feat_name_at(item, i)), n);
        ++i;
    }
    // Names given in buffers of the caller's, changed after the call, are still found by text.
    char buffer[] = "delay";
    EXPECT_EQ(value(item, buffer), u"H");
    buffer[0] = 'r';
    EXPECT_EQ(value(item, buffer), u"<absent>");
    // The tag set under its interned name is the one the walks see.
    EXPECT_EQ(walkForward(t.root, u"A"), Items{item});
}

TEST(TreeNames, InheritedAttributeUnderAnyName) {
    tree_test::Tree t;
    Item* outer = add(t.root);
    item_set_wstring(outer, "xml:lang", u"en-US");
    item_set_wstring(outer, "lang", u"it-IT");
    Item* inner = add(add(outer));
    EXPECT_EQ(IsHasInheritAtt(inner, "xml:lang", u"it-IT"), 0);
    EXPECT_NE(IsHasInheritAtt(inner, "lang", u"it-IT"), 0);
    EXPECT_NE(IsHasInheritAtt(inner, "xml:lang", u"en-US"), 0);
    item_set_wstring(item_parent(inner), "xml:lang", u"it-IT");
    EXPECT_NE(IsHasInheritAtt(inner, "xml:lang", u"it-IT"), 0);

    // A name set by its text and interned only later: the interned copy still finds what was set before.
    Item* early = add(t.root);
    item_set_wstring(early, "marked-before-interning", u"x");
    Item* below = add(add(early));
    const char* late = item_intern_name("marked-before-interning");
    EXPECT_EQ(IsHasInheritAtt(below, late, u"y"), 0);
    EXPECT_NE(IsHasInheritAtt(below, late, u"x"), 0);
    item_set_wstring(item_parent(below), late, u"y");  // nearer, under the interned copy
    EXPECT_NE(IsHasInheritAtt(below, late, u"y"), 0);
}

// One-unit texts below U+0370 (phones, tones, marks) are kept as static copies: setting one needs no
// memory, and reading it back gives the same text whatever was there before.
TEST(TreeValues, OneUnitTextsNeedNoBlock) {
    tree_test::Tree t;
    Item* phone = add(t.root, PhoneTagName());
    Item* other = add(t.root);
    item_set_wstring(other, "name", u"a longer value first");
    utils_fault_arm(UTILS_FAULT_ALLOC, 0, 1);
    item_set_wstring(phone, "name", u"\u0283");
    item_set_wstring(phone, "tone", u"1");
    item_set_wstring(other, "name", u"t");
    item_set_wstring(other, "time", u"\u4E2D\u6587\u5B57\u5E55");  // no static copy, too long for the item
    utils_fault_disarm_all();
    EXPECT_EQ(value(phone, "name"), u"\u0283");
    EXPECT_EQ(value(phone, "tone"), u"1");
    EXPECT_EQ(value(other, "name"), u"t");
    EXPECT_FALSE(item_feat_present(other, "time"));

    char16_t buffer[] = u"x";
    item_set_wstring(other, "text", buffer);
    buffer[0] = u'y';
    EXPECT_EQ(value(other, "text"), u"x");
    item_set_wstring(other, "text", u"\u4E2D");
    item_set_wstring(other, "name", u"t\u031A");
    EXPECT_EQ(value(other, "text"), u"\u4E2D");
    EXPECT_EQ(value(other, "name"), u"t\u031A");
    item_set_wstring(other, "name", u"\u036F");
    EXPECT_EQ(value(other, "name"), u"\u036F");
}

// Interned names: one copy per text, found by address or by text, the same feature either way; a name
// interned after an item got it under its text still finds that feature. The tag accessor gives what the
// "tag" feature holds.
// A short value under an interned name in one of an item's first slots lives in the item: it needs no
// memory, and it stays a copy of its own through replacement, setting from itself and growth.
TEST(TreeValues, ShortValuesLiveInTheItem) {
    const char* name = item_intern_name("name");
    const char* text = item_intern_name("text");
    const char* type = item_intern_name("type");
    tree_test::Tree t;
    Item* item = add(t.root);
    char16_t buffer[] = u"t\u031A";
    utils_fault_arm(UTILS_FAULT_ALLOC, 0, 1);
    EXPECT_EQ(item_set_wstring_checked(item, name, buffer), 0);
    item_set_wstring_n(item, text, u"ts\u02D0 and more", 3);
    utils_fault_disarm_all();
    buffer[0] = u'd';
    EXPECT_EQ(value(item, "name"), u"t\u031A");
    ASSERT_EQ(value(item, "text"), u"ts\u02D0");

    item_set_wstring(item, type, item_feat_wstring(item, text) + 1);  // from another's short value
    item_set_wstring(item, name, u"a value far too long for the item");
    item_set_wstring(item, text, item_feat_wstring(item, text) + 1);  // from its own
    for (int i = 0; i < 20; ++i) item_set_wstring(item, ("more" + std::to_string(i)).c_str(), u"xy");
    EXPECT_EQ(value(item, "type"), u"s\u02D0");
    EXPECT_EQ(value(item, "name"), u"a value far too long for the item");
    EXPECT_EQ(value(item, "text"), u"s\u02D0");
    EXPECT_EQ(value(item, "more19"), u"xy");
    item_set_wstring(item, name, u"ab");
    EXPECT_EQ(value(item, "name"), u"ab");
    EXPECT_EQ(item_feat_count(item), 23);
}

TEST(TreeNames, InternedCopiesAndTheTagAccessor) {
    const char* const names[] = {"tag",   "name", "type",  "text",     "alias",  "ph",         "tone",
                                 "delay", "time", "break", "xml:lang", "colour", "a-host-name"};
    tree_test::Tree t;
    Item* item = add(t.root);
    for (const char* n : names) {
        SCOPED_TRACE(n);
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%s", n);
        const char* interned = item_intern_name(buffer);
        ASSERT_NE(interned, buffer);
        EXPECT_STREQ(interned, n);
        EXPECT_EQ(item_intern_name(n), interned);
        EXPECT_EQ(item_intern_name(interned), interned);
        item_set_wstring(item, interned, u"valore");
        EXPECT_EQ(value(item, buffer), u"valore");
        item_set_wstring(item, buffer, u"altro");
        EXPECT_EQ(value(item, interned), u"altro");
    }
    EXPECT_EQ(item_feat_count(item), static_cast<int>(std::size(names)));
    EXPECT_EQ(item_intern_name(nullptr), nullptr);
    // A pointer inside an interned copy is a text like any other.
    const char* inside = item_intern_name("xml:lang") + 4;
    item_set_wstring(item, inside, u"x");
    EXPECT_EQ(value(item, "lang"), u"x");

    Item* early = add(t.root);
    item_set_wstring(early, "interned-later", u"prima");
    const char* later = item_intern_name("interned-later");
    EXPECT_EQ(value(early, later), u"prima");
    item_set_wstring(early, later, u"dopo");
    EXPECT_EQ(value(early, "interned-later"), u"dopo");
    EXPECT_EQ(item_feat_count(early), 1);
    EXPECT_EQ(item_feat_present(early, later), 1);
    EXPECT_EQ(item_feat_present(early, "never-set"), 0);

    Item* plain = add(t.root);
    EXPECT_EQ(item_tag(plain), nullptr);
    EXPECT_EQ(item_tag(nullptr), nullptr);
    item_set_wstring(plain, "tag", u"word");
    EXPECT_EQ(item_tag(plain), WordTagName());
    item_set_wstring(plain, "tag", u"phrase");
    EXPECT_EQ(item_tag(plain), item_feat_wstring(plain, "tag"));
    EXPECT_EQ(value(plain, "tag"), u"phrase");
}

// Token types that hosts set on every token are kept as static copies, read back whatever happens to
// the caller's text.
TEST(TreeValues, CommonTokenTypes) {
    tree_test::Tree t;
    for (const char16_t* type : {u"text", u"digit", u"punc", u"texts", u"pun", u"other"}) {
        std::u16string buffer = type;
        Item* token = add(t.root, TokenTagName());
        item_set_wstring(token, "type", buffer.c_str());
        buffer.assign(buffer.size(), u'x');
        EXPECT_EQ(value(token, "type"), type);
    }
}

// Setting from a counted run of units: only those units are copied, whatever follows them.
TEST(TreeValues, CountedUnits) {
    tree_test::Tree t;
    const char16_t text[] = u"wordsmith";
    Item* item = add(t.root);
    item_set_wstring_n(item, "name", text, 4);
    item_set_wstring_n(item, "text", text + 4, 1);
    item_set_wstring_n(item, "alias", nullptr, 0);
    item_set_wstring_n(item, "a-name-of-the-host", text + 2, 3);
    item_set_wstring_n(item, "tag", text, 4);  // reads as the tag name "word"
    EXPECT_EQ(value(item, "name"), u"word");
    EXPECT_EQ(value(item, "text"), u"s");
    EXPECT_EQ(value(item, "alias"), u"");
    EXPECT_EQ(value(item, "a-name-of-the-host"), u"rds");
    EXPECT_EQ(item_tag(item), WordTagName());
    EXPECT_EQ(tree_test::walkForward(t.root, WordTagName()), Items{item});
    item_set_wstring_n(item, "name", text, 9);     // replaces, in order
    item_set_wstring_n(item, "name", nullptr, 3);  // no units: nothing changes
    EXPECT_EQ(value(item, "name"), u"wordsmith");
    EXPECT_STREQ(item_feat_name_at(item, 0), "name");
    EXPECT_EQ(item_feat_count(item), 5);
}

// Interned texts: one address per text however it is asked for, stored by that address; the tag names,
// the empty text and the one-unit texts are the library's static ones.
TEST(TreeValues, InternedTexts) {
    tree_test::Tree t;
    Item* item = add(t.root);
    for (const char16_t* text :
         {u"text", u"digit", u"number", u"parola", u"word", u"", u"a", u"\u0254", u"\u4E2D"}) {
        std::u16string buffer = text;
        const char16_t* kept = item_intern_text(buffer.c_str());
        SCOPED_TRACE(std::string(buffer.begin(), buffer.end()));
        ASSERT_NE(kept, buffer.c_str());
        EXPECT_EQ(std::u16string(kept), text);
        EXPECT_EQ(item_intern_text(text), kept);
        EXPECT_EQ(item_intern_text(kept), kept);
        item_set_wstring(item, "type", kept);
        EXPECT_EQ(item_feat_wstring(item, "type"), kept);
        item_set_wstring_n(item, "name", kept, buffer.size());
        EXPECT_EQ(item_feat_wstring(item, "name"), kept);
    }
    EXPECT_EQ(item_intern_text(u"word"), WordTagName());
    EXPECT_EQ(item_intern_text(nullptr), nullptr);
    // A prefix of an interned text is not terminated where it ends: it is copied.
    const char16_t* parola = item_intern_text(u"parola");
    item_set_wstring_n(item, "name", parola, 3);
    EXPECT_EQ(value(item, "name"), u"par");
    EXPECT_NE(item_feat_wstring(item, "name"), parola);
}

}  // namespace
