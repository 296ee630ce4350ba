// The setting the other tests of this binary run in: the executable defines the contract's functions, and
// this project's libUtils, with its extensions, is loaded beside it, where the module's weak import finds
// it. Its own tree is not the one the module is bound to.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "through_module.h"
#include "utils_host.h"

TEST(InterposingHost, TheContractIsTheExecutablesAndTheExtensionsAnotherLibrarys) {
    const ItemExtensions* (*extensions)() =
        reinterpret_cast<const ItemExtensions* (*)()>(dlsym(through_module::handle(), "item_extensions"));
    ASSERT_NE(extensions, nullptr) << "libUtils is not loaded beside the executable";
    Dl_info own{}, other{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&item_set_wstring), &own), 0);
    ASSERT_NE(dladdr(reinterpret_cast<void*>(extensions), &other), 0);
    EXPECT_NE(std::string(own.dli_fname), std::string(other.dli_fname));
    EXPECT_NE(extensions()->ownSetWstring, &item_set_wstring);
}
