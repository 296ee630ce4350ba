// IT_createConverter: the registry it fills, and what a host gets when the registry cannot be made.
#include "nlp_it.h"
#include "verbalize_fixture.h"

namespace {

using ConverterFactoryTest = VerbalizeTest;

TEST_F(ConverterFactoryTest, RegistersFourConvertersInOrderAndTheSayAsHook) {
    HConverter* reg = IT_createConverter("it-IT");
    ASSERT_NE(reg, nullptr);
    EXPECT_STREQ(HConverter_locale(reg), "it-IT");

    struct Entry {
        const char* name;
        ConverterFn fn;
    };
    // The table is in registration order, because row i is compared with HConverter_nameAt(reg,
    // i); a converter added in the factory needs its row at the same position.
    const Entry expected[] = {{"xnd", nlp_it::convertDigits},
                              {"xn", nlp_it::convertCardinal},
                              {"xord", nlp_it::convertOrdinal},
                              {"xmonth", nlp_it::convertMonth}};
    // Fatal on a mismatch, since the loop below asks the registry for indexes 0 to 3.
    ASSERT_EQ(HConverter_count(reg), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(HConverter_nameAt(reg, i), expected[i].name);
        EXPECT_EQ(HConverter_find(reg, expected[i].name), expected[i].fn) << expected[i].name;
    }
    EXPECT_EQ(HConverter_sayAsHook(reg), static_cast<SayAsFn>(nlp_it::sayAs));
    HConverter_delete(reg);
}

TEST_F(ConverterFactoryTest, HostRunsTheConvertersByName) {
    HConverter* reg = IT_createConverter("it-IT");
    ASSERT_NE(reg, nullptr);
    struct Row {
        const char* name;
        const char* text;
        const char* expected;
    };
    // One text for all four names, so a lookup that ran the wrong converter shows as a different
    // reading.
    const Row rows[] = {{"xnd", "10", "uno zero"},
                        {"xn", "10", "dieci"},
                        {"xord", "10", "decimo"},
                        {"xmonth", "10", "ottobre"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Converters append to what the output holds, so without this the second row would be
        // compared with the first row's words still in front.
        setOutput("");
        EXPECT_EQ(HConverter_run(reg, r.name, r.text, out_), 0);
        EXPECT_EQ(output(), r.expected);
    }
    setOutput("");
    EXPECT_EQ(HConverter_sayAs(reg, "-3,5", out_, "cardinal", nullptr, nullptr), 0);
    EXPECT_EQ(output(), "meno tre virgola cinque");
    HConverter_delete(reg);
}

TEST_F(ConverterFactoryTest, NoRegistryFromTheHostGivesNull) {
    utils_fault_arm(UTILS_FAULT_CONVERTER_CREATE, 0, 0);
    EXPECT_EQ(IT_createConverter("it-IT"), nullptr);
    EXPECT_TRUE(utils_fault_fired(UTILS_FAULT_CONVERTER_CREATE));
}

TEST_F(ConverterFactoryTest, AllocationFailureAtAnyPointLeaksNothing) {
    // Fails allocation 0, then 1, and so on; the loop has no upper bound and ends at the first k
    // that creation does not reach.
    for (long k = 0;; ++k) {
        SCOPED_TRACE(k);
        utils_fault_arm(UTILS_FAULT_ALLOC, k, 0);
        HConverter* reg = IT_createConverter("it-IT");
        bool fired = utils_fault_fired(UTILS_FAULT_ALLOC);
        // Disarmed before the lookups and the delete, so that an unfired fault cannot hit them
        // instead of the creation.
        utils_fault_disarm_all();
        if (reg != nullptr) {
            // Whatever the host managed to register is found under its own name.
            for (int i = 0; i < HConverter_count(reg); ++i) {
                EXPECT_NE(HConverter_find(reg, HConverter_nameAt(reg, i)), nullptr);
            }
            HConverter_delete(reg);
        }
        EXPECT_EQ(utils_live_blocks(), liveAtStart_ + 1);  // only the fixture's output string
        // Creation made no more than k allocations, so it ran undisturbed and must have produced a
        // registry.
        if (!fired) {
            EXPECT_NE(reg, nullptr);
            break;
        }
    }
}

}  // namespace
