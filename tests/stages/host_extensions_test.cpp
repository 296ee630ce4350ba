// The module takes the host library's extensions whenever that library also holds the tree it calls, as
// it does for a host linked to libUtils: the fast paths stay on. (Against a host that brings its own tree,
// see the interposing host tests.)
#include <gtest/gtest.h>

#include <cstddef>

#include "module/feature_names.h"

TEST(HostExtensions, TakenFromTheLibraryThatHoldsTheTree) {
    // Null only in the build against a host library without them.
    const bool offered = &item_extensions != nullptr && item_extensions() != nullptr;
    EXPECT_EQ(nlp_it::trustedExtensions() != nullptr, offered);
}

// A library of before the tagged-daughter entry has a table of seven entries and no item_extensions_size:
// the module must not read past them. One that has the function answers for its own table only.
TEST(HostExtensions, TaggedDaughterOnlyWhereTheTableHoldsIt) {
    static const ItemExtensions table{};
    static ItemExtensions full{};
    full.addTaggedDaughter = [](Item*, const char16_t*, const char*, const char16_t*) -> Item* {
        return nullptr;
    };
    struct Case {
        const char* what;
        const ItemExtensions* ext;
        nlp_it::ExtensionsSize sizeOf;
        bool taken;
    };
    const Case cases[] = {
        {"no table", nullptr, [](const ItemExtensions*) { return sizeof(ItemExtensions); }, false},
        {"an older library", &full, nullptr, false},
        {"a table of seven entries", &full,
         [](const ItemExtensions*) { return offsetof(ItemExtensions, addTaggedDaughter); }, false},
        {"another library's table", &full, [](const ItemExtensions*) -> size_t { return 0; }, false},
        {"a table that holds it", &full, [](const ItemExtensions*) { return sizeof(ItemExtensions); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nlp_it::taggedDaughterMaker(c.ext, c.sizeOf), c.taken ? full.addTaggedDaughter : nullptr);
    }

    if (&item_extensions == nullptr) {
        EXPECT_EQ(nlp_it::taggedDaughterMaker(nlp_it::trustedExtensions()), nullptr);
        return;
    }
    ASSERT_NE(&item_extensions_size, nullptr);
    EXPECT_EQ(item_extensions_size(item_extensions()), sizeof(ItemExtensions));
    EXPECT_EQ(item_extensions_size(&table), 0u);
    const ItemExtensions copy = *item_extensions();
    EXPECT_EQ(item_extensions_size(&copy), 0u);
    EXPECT_EQ(nlp_it::taggedDaughterMaker(nlp_it::trustedExtensions()), item_extensions()->addTaggedDaughter);
}

// The subtree's language answer came after the tagged daughter: a table of eight entries lacks it.
TEST(HostExtensions, SubtreeLanguageOnlyWhereTheTableHoldsIt) {
    static ItemExtensions full{};
    full.subtreeInheritAtt = [](Item*, const char*, const char16_t*) { return 1; };
    struct Case {
        const char* what;
        const ItemExtensions* ext;
        nlp_it::ExtensionsSize sizeOf;
        bool taken;
    };
    const Case cases[] = {
        {"no table", nullptr, [](const ItemExtensions*) { return sizeof(ItemExtensions); }, false},
        {"an older library", &full, nullptr, false},
        {"a table of eight entries", &full,
         [](const ItemExtensions*) { return offsetof(ItemExtensions, subtreeInheritAtt); }, false},
        {"another library's table", &full, [](const ItemExtensions*) -> size_t { return 0; }, false},
        {"a table that holds it", &full, [](const ItemExtensions*) { return sizeof(ItemExtensions); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nlp_it::subtreeInheritAtt(c.ext, c.sizeOf), c.taken ? full.subtreeInheritAtt : nullptr);
    }
    const ItemExtensions* trusted = nlp_it::trustedExtensions();
    EXPECT_EQ(nlp_it::subtreeInheritAtt(trusted), trusted != nullptr ? trusted->subtreeInheritAtt : nullptr);
}
