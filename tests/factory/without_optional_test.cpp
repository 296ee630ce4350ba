// Guards the builds against a host library without the optional services: the process really runs
// without them, so the module's fallbacks are what the other tests of the binary exercise.
#include <dlfcn.h>

#include <gtest/gtest.h>

TEST(WithoutOptionalServices, TheHostLibraryLacksThem) {
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "item_extensions"), nullptr);
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "item_extensions_size"), nullptr);
    // The library itself is loaded: its required services resolve.
    EXPECT_NE(dlsym(RTLD_DEFAULT, "item_set_wstring"), nullptr);
}
