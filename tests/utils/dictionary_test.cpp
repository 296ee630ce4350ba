// NLPDIC: keeps the host's argument without reading it.
#include "test_support.h"

namespace {

class DictionaryTest : public LeakCheckedTest {};

TEST_F(DictionaryTest, KeepsTheArgumentUnread) {
    // An address that must never be dereferenced: a sanitizer build would report any read.
    const void* opaque = reinterpret_cast<const void*>(0x10);
    NLPDIC* d = NLPDIC_Create(opaque);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(NLPDIC_Argument(d), opaque);
    NLPDIC_Destroy(d);

    NLPDIC* empty = NLPDIC_Create(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(NLPDIC_Argument(empty), nullptr);
    NLPDIC_Destroy(empty);

    NLPDIC_Destroy(nullptr);
    EXPECT_EQ(NLPDIC_Argument(nullptr), nullptr);
}

TEST_F(DictionaryTest, CreateFailsAtEitherFaultPoint) {
    for (UtilsFault fault : {UTILS_FAULT_DIC_CREATE, UTILS_FAULT_ALLOC}) {
        utils_fault_arm(fault, 0, 0);
        EXPECT_EQ(NLPDIC_Create("x"), nullptr) << fault;
        EXPECT_TRUE(utils_fault_fired(fault));
    }
}

}  // namespace
