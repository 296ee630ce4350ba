// The module takes the host library's extensions whenever that library also holds the tree it calls, as
// it does for a host linked to libUtils: the fast paths stay on. (Against a host that brings its own tree,
// see the interposing host tests.)
#include <gtest/gtest.h>

#include "module/feature_names.h"

TEST(HostExtensions, TakenFromTheLibraryThatHoldsTheTree) {
    // Null only in the build against a host library without them.
    const bool offered = &item_extensions != nullptr && item_extensions() != nullptr;
    EXPECT_EQ(nlp_it::trustedExtensions() != nullptr, offered);
}
