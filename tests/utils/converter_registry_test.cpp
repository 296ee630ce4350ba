// HConverter: registration, replacement, look-up, running, the say-as hook, and failure paths.
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace {

// Appends to out rather than replacing its text, so "12" after "a" gives "a[12]". The result is
// that of the last append.
int bracket(const char* text, CStr* out) {
    if (text == nullptr || out == nullptr) return UTILS_BAD_ARGUMENT;
    CStrAppendC(out, '[');
    CStrAppend(out, text);
    return CStrAppendC(out, ']');
}

// Only ASCII a to z change, by subtracting 32 ('o' is 111 and becomes 79, 'O'); other bytes are
// appended as they are. The text must not be null.
int shout(const char* text, CStr* out) {
    for (const char* p = text; *p; ++p) CStrAppendC(out, *p >= 'a' && *p <= 'z' ? *p - 32 : *p);
    return 0;
}

// Leaves out untouched and returns a value of its own, so a test can see that HConverter_run hands
// a converter's result back unchanged.
int refuse(const char*, CStr*) {
    return -5;
}

// The strings are copies, so they can be checked after the hook has returned. out is kept only to
// compare its address.
struct SayAsCall {
    std::string text, kind, decimalSep, groupSep;
    CStr* out = nullptr;
};
// Each thread has its own record, and a later call on that thread overwrites it.
thread_local SayAsCall lastSayAs;

// A std::string cannot be built from a null pointer, so null separators are recorded as "(null)",
// which also keeps them apart from empty ones. text and kind must not be null.
int recordSayAs(const char* text, CStr* out, const char* kind, const char* decimalSep, const char* groupSep) {
    lastSayAs =
        SayAsCall{text, kind, decimalSep ? decimalSep : "(null)", groupSep ? groupSep : "(null)", out};
    return 7;
}

class ConverterRegistryTest : public LeakCheckedTest {};

// Lets a unique_ptr release the registry through HConverter_delete, also when a failed ASSERT
// leaves the test early.
struct RegistryDeleter {
    void operator()(HConverter* r) const { HConverter_delete(r); }
};
using RegistryPtr = std::unique_ptr<HConverter, RegistryDeleter>;

TEST_F(ConverterRegistryTest, KeepsACopyOfTheLocale) {
    char locale[] = "it-IT";
    RegistryPtr reg(HConverter_create(locale));
    ASSERT_NE(reg, nullptr);
    // A registry that had kept the caller's pointer would now report "Xt-IT".
    locale[0] = 'X';
    EXPECT_STREQ(HConverter_locale(reg.get()), "it-IT");
    RegistryPtr unnamed(HConverter_create(nullptr));
    ASSERT_NE(unnamed, nullptr);
    // A registry made without a locale reports empty text; null is the answer for a missing
    // registry only.
    EXPECT_STREQ(HConverter_locale(unnamed.get()), "");
    EXPECT_EQ(HConverter_locale(nullptr), nullptr);
}

TEST_F(ConverterRegistryTest, FindsAndRunsConvertersInRegistrationOrder) {
    RegistryPtr reg(HConverter_create("it-IT"));
    char name[] = "xnd";
    ASSERT_EQ(HConverter_add(reg.get(), name, bracket), 0);
    name[1] = 'Q';  // the registry keeps its own copy of the name
    ASSERT_EQ(HConverter_add(reg.get(), "xn", shout), 0);
    ASSERT_EQ(HConverter_add(reg.get(), "xord", refuse), 0);
    ASSERT_EQ(HConverter_count(reg.get()), 3);
    EXPECT_STREQ(HConverter_nameAt(reg.get(), 0), "xnd");
    EXPECT_STREQ(HConverter_nameAt(reg.get(), 1), "xn");
    EXPECT_STREQ(HConverter_nameAt(reg.get(), 2), "xord");
    // Index 3 equals the count, so it is the first one past the end.
    EXPECT_EQ(HConverter_nameAt(reg.get(), 3), nullptr);
    EXPECT_EQ(HConverter_nameAt(reg.get(), -1), nullptr);

    EXPECT_EQ(HConverter_find(reg.get(), "xnd"), bracket);
    EXPECT_EQ(HConverter_find(reg.get(), "xn"), shout);  // a prefix of "xnd" must not be confused with it
    EXPECT_EQ(HConverter_find(reg.get(), "x"), nullptr);
    EXPECT_EQ(HConverter_find(reg.get(), "XN"), nullptr);
    // This is what the caller's buffer holds now; finding it would mean the registry had kept the
    // pointer instead of a copy.
    EXPECT_EQ(HConverter_find(reg.get(), "xQd"), nullptr);
    EXPECT_EQ(HConverter_find(reg.get(), nullptr), nullptr);

    // Starting with "a" shows that the converters add to the text already there: "a", then "[12]",
    // then "OK".
    CStrPtr out = makeCStr("a");
    EXPECT_EQ(HConverter_run(reg.get(), "xnd", "12", out.get()), 0);
    EXPECT_EQ(HConverter_run(reg.get(), "xn", "ok", out.get()), 0);
    EXPECT_EQ(text(out.get()), "a[12]OK");
    EXPECT_EQ(HConverter_run(reg.get(), "xord", "1", out.get()), -5);  // the converter's own result
    EXPECT_EQ(HConverter_run(reg.get(), "xnd", nullptr, out.get()), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(HConverter_run(reg.get(), "xmonth", "1", out.get()), UTILS_UNKNOWN_CONVERTER);
    EXPECT_EQ(HConverter_run(nullptr, "xn", "1", out.get()), UTILS_BAD_ARGUMENT);
    // None of the four calls since the last check may have written anything.
    EXPECT_EQ(text(out.get()), "a[12]OK");
}

// Converters told apart by their result.
template <int N>
int resultIs(const char*, CStr*) {
    return N;
}

TEST_F(ConverterRegistryTest, NamesAroundEightBytesAndHighBytesStayApart) {
    // Short names are compared packed into one word, longer ones byte by byte: both sides of that line,
    // names that share their first eight bytes, and bytes above 127 that must not spill into others.
    struct Named {
        const char* name;
        ConverterFn fn;
    };
    // The "\xff" literals are split because a hex escape takes in every hex digit that follows,
    // and a, b and c are hex digits.
    const Named named[] = {
        {"abcdefg", resultIs<100>},
        {"abcdefgh", resultIs<101>},
        {"abcdefghi", resultIs<102>},
        {"abcdefghj", resultIs<103>},
        {"abcdefgh-long-name", resultIs<104>},
        {"\xff"
         "a",
         resultIs<105>},
        {"\xff"
         "b",
         resultIs<106>},
        {"a\xff", resultIs<107>},
        {"b\xff", resultIs<108>},
        {"\xe8\xe8\xe8\xe8\xe8\xe8\xe8\xe8", resultIs<109>},
    };
    RegistryPtr reg(HConverter_create("it-IT"));
    for (const Named& n : named) ASSERT_EQ(HConverter_add(reg.get(), n.name, n.fn), 0);
    // A name mistaken for an earlier one would have replaced it and left the count short.
    ASSERT_EQ(HConverter_count(reg.get()), static_cast<int>(std::size(named)));
    CStrPtr out = makeCStr();
    for (const Named& n : named) {
        EXPECT_EQ(HConverter_find(reg.get(), n.name), n.fn) << n.name;
        // The expected number comes from calling the function directly; the null out is fine
        // because resultIs ignores its arguments.
        EXPECT_EQ(HConverter_run(reg.get(), n.name, "", out.get()), n.fn("", nullptr)) << n.name;
    }
    // Near misses: names one byte short of a registered one, or equal to one except for the last
    // byte.
    for (const char* missing : {"abcdef", "abcdefghk", "abcdefgh-long-nam", "\xff",
                                "\xff"
                                "c",
                                "\xe8\xe8\xe8\xe8\xe8\xe8\xe8"})
        EXPECT_EQ(HConverter_find(reg.get(), missing), nullptr) << missing;
}

TEST_F(ConverterRegistryTest, AddingANameAgainReplacesItInPlace) {
    RegistryPtr reg(HConverter_create("it-IT"));
    HConverter_add(reg.get(), "a", bracket);
    HConverter_add(reg.get(), "b", bracket);
    // The second "a" takes over slot 0, so the count stays at 2 and only the function changes.
    EXPECT_EQ(HConverter_add(reg.get(), "a", shout), 0);
    EXPECT_EQ(HConverter_count(reg.get()), 2);
    EXPECT_STREQ(HConverter_nameAt(reg.get(), 0), "a");
    EXPECT_EQ(HConverter_find(reg.get(), "a"), shout);
    EXPECT_EQ(HConverter_find(reg.get(), "b"), bracket);
}

TEST_F(ConverterRegistryTest, ManyConvertersKeepTheirOrder) {
    RegistryPtr reg(HConverter_create("it-IT"));
    // Each name lives in a temporary string that is gone after the statement, so the later checks
    // rely on the registry's copies.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(HConverter_add(reg.get(), ("c" + std::to_string(i)).c_str(), shout), 0);
    ASSERT_EQ(HConverter_count(reg.get()), 100);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(HConverter_nameAt(reg.get(), i), "c" + std::to_string(i));
    EXPECT_EQ(HConverter_find(reg.get(), "c99"), shout);
}

TEST_F(ConverterRegistryTest, RefusesBadArguments) {
    RegistryPtr reg(HConverter_create("it-IT"));
    EXPECT_EQ(HConverter_add(nullptr, "xn", shout), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(HConverter_add(reg.get(), nullptr, shout), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(HConverter_add(reg.get(), "", shout), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(HConverter_add(reg.get(), "xn", nullptr), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(HConverter_setSayAs(nullptr, recordSayAs), UTILS_BAD_ARGUMENT);
    // The refused calls must not have left a partial entry behind.
    EXPECT_EQ(HConverter_count(reg.get()), 0);
    EXPECT_EQ(HConverter_count(nullptr), 0);
    EXPECT_EQ(HConverter_nameAt(nullptr, 0), nullptr);
    EXPECT_EQ(HConverter_find(nullptr, "xn"), nullptr);
    HConverter_delete(nullptr);
}

TEST_F(ConverterRegistryTest, SayAsHookPassesEverythingThrough) {
    RegistryPtr reg(HConverter_create("it-IT"));
    CStrPtr out = makeCStr();
    EXPECT_EQ(HConverter_sayAsHook(reg.get()), nullptr);
    EXPECT_EQ(HConverter_sayAs(reg.get(), "12", out.get(), "cardinal", ",", "."), UTILS_UNKNOWN_CONVERTER);

    ASSERT_EQ(HConverter_setSayAs(reg.get(), recordSayAs), 0);
    EXPECT_EQ(HConverter_sayAsHook(reg.get()), recordSayAs);
    // The null separator must reach the hook as null, not as empty text, and the hook's 7 must
    // come back as the result.
    EXPECT_EQ(HConverter_sayAs(reg.get(), "1,5", out.get(), "ordinal", nullptr, " "), 7);
    EXPECT_EQ(lastSayAs.text, "1,5");
    EXPECT_EQ(lastSayAs.kind, "ordinal");
    EXPECT_EQ(lastSayAs.decimalSep, "(null)");
    EXPECT_EQ(lastSayAs.groupSep, " ");
    EXPECT_EQ(lastSayAs.out, out.get());

    // A null function is valid here, unlike in HConverter_add, and brings back the result seen
    // before a hook was set.
    EXPECT_EQ(HConverter_setSayAs(reg.get(), nullptr), 0);  // removes the hook
    EXPECT_EQ(HConverter_sayAs(reg.get(), "12", out.get(), "cardinal", ",", "."), UTILS_UNKNOWN_CONVERTER);
    EXPECT_EQ(HConverter_sayAs(nullptr, "12", out.get(), "cardinal", ",", "."), UTILS_BAD_ARGUMENT);
    EXPECT_EQ(HConverter_sayAsHook(nullptr), nullptr);
}

TEST_F(ConverterRegistryTest, InjectedCreateFailureGivesNull) {
    // The first 0 lets no call through before the failure, and the second makes it fail once only.
    utils_fault_arm(UTILS_FAULT_CONVERTER_CREATE, 0, 0);
    EXPECT_EQ(HConverter_create("it-IT"), nullptr);
    EXPECT_TRUE(utils_fault_fired(UTILS_FAULT_CONVERTER_CREATE));
}

TEST_F(ConverterRegistryTest, EveryAllocationMayFailWithoutLeakOrDamage) {
    // Fail the k-th allocation of creating and filling a registry, for every k until one run gets through.
    const char* names[] = {"xnd", "xn", "xord", "xmonth", "a", "b", "c", "d", "e", "f"};
    bool completed = false;
    // k is the number of allocations that succeed before the one that fails. The limit of 100
    // keeps the loop finite if no run ever completes, which the last check then reports.
    for (long k = 0; !completed && k < 100; ++k) {
        utils_fault_arm(UTILS_FAULT_ALLOC, k, 0);
        HConverter* reg = HConverter_create("it-IT");
        // Creation itself hit the failure, so there is nothing to fill or delete, and the next
        // round arms the fault with a larger k.
        if (reg == nullptr) continue;
        int added = 0;
        for (const char* name : names) {
            // The fault fires once, so names after a refused one can still go in; added therefore
            // counts successes and is not a position in names.
            int rc = HConverter_add(reg, name, shout);
            if (rc == 0) {
                ++added;
            } else {
                EXPECT_EQ(rc, UTILS_NO_MEMORY);
            }
        }
        // If k was not reached, the fault is still armed and could hit an allocation made after
        // this point.
        utils_fault_disarm_all();
        // Whatever failed, the registry holds exactly what was added, in order, and still works.
        EXPECT_EQ(HConverter_count(reg), added);
        for (int i = 0; i < added; ++i) EXPECT_NE(HConverter_find(reg, HConverter_nameAt(reg, i)), nullptr);
        // All ten names went in, so no add met the failure and larger values of k have nothing new
        // to test.
        completed = added == static_cast<int>(std::size(names));
        HConverter_delete(reg);
    }
    EXPECT_TRUE(completed);
}

TEST_F(ConverterRegistryTest, ServesManyThreadsAtOnce) {
    // Both converters are registered before the threads start; after that the threads only look up
    // and run them.
    RegistryPtr reg(HConverter_create("it-IT"));
    HConverter_add(reg.get(), "xnd", bracket);
    HConverter_add(reg.get(), "xn", shout);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                // A fresh string per round keeps one result from being appended to the last, and
                // no thread shares its output.
                CStrPtr out = makeCStr();
                // Odd rounds run shout and expect "AB"; even rounds run bracket and expect "[ab]".
                if (HConverter_run(reg.get(), i % 2 ? "xn" : "xnd", "ab", out.get()) != 0 ||
                    text(out.get()) != (i % 2 ? "AB" : "[ab]"))
                    ++wrong;
            }
        });
    }
    // The threads use reg and wrong by reference, so they must end before the total is read and
    // the registry is deleted.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
