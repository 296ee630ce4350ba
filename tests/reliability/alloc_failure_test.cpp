// Every allocation and handle creation of LangCreate, of each stage and of each converter made to fail in
// turn (k = 0, 1, ... until the fault no longer fires): no crash, every block given back, and a result
// that says what happened.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "reliability_support.h"

namespace {

using reliability::Module;

// A fault armed for the lifetime of the object; end() disarms it and tells whether it fired.
class Injection {
  public:
    // Arms the fault at once, so whatever the test must not disturb has to be set up before the
    // object is made. k counts from 0; with persistent set, the failures go on from the k-th call
    // instead of stopping after it.
    Injection(UtilsFault fault, long k, bool persistent) : fault_(fault) {
        utils_fault_arm(fault, k, persistent);
    }
    // Covers a scope left without end(). After end() it disarms a second time. Disarming applies
    // to all faults, so two of these objects must not overlap: the first to finish would switch
    // off the other's fault too.
    ~Injection() { utils_fault_disarm_all(); }
    // A copy would disarm the fault when it was destroyed, while the original was still meant to
    // hold it.
    Injection(const Injection&) = delete;
    Injection& operator=(const Injection&) = delete;
    bool end() {
        // The flag is read before disarming, while the state of this run is still in place.
        bool fired = utils_fault_fired(fault_) != 0;
        utils_fault_disarm_all();
        return fired;
    }

  private:
    UtilsFault fault_;
};

// Calls attempt(k) for k = 0, 1, ... while it reports that the fault fired; returns how many runs failed.
long failInTurn(const std::function<bool(long)>& attempt) {
    // Bounds the loop in case a fault fires at every k, which would otherwise hang the test.
    // Reaching the bound is reported as a failure.
    constexpr long kMaxRuns = 20000;
    long k = 0;
    while (attempt(k)) {
        if (++k == kMaxRuns) {
            ADD_FAILURE() << "the fault still fires after " << kMaxRuns << " runs";
            break;
        }
    }
    // The first k that did not fire equals the number of failing runs: with four calls to fail, k
    // = 0 to 3 fire, k = 4 does not, and 4 is returned.
    return k;
}

// ---- LangCreate
// --------------------------------------------------------------------------------------------

constexpr char kRules[] = "\\d km => {xn} chilometri\nn. => numero\n";

// What a creation produced, reduced to values that can be compared between runs, since the
// pointers themselves differ each time. The defaults describe a creation that returned null.
struct Shape {
    bool made = false;
    int processors = 0;
    bool dictionary = false, converter = false, replacer = false;
    int converters = 0;
    bool sayAs = false;
    int rules = 0;

    // The defaulted comparison covers every field, so a field added here is compared without
    // further work. It must then also be filled in shapeOf() and printed in describe().
    bool operator==(const Shape&) const = default;
};

Shape shapeOf(const Lang* lang) {
    Shape s;
    if (lang == nullptr) return s;
    s.made = true;
    s.processors = lang->processorCount;
    s.dictionary = lang->dictionary != nullptr;
    s.converter = lang->converter != nullptr;
    s.replacer = lang->replacer != nullptr;
    // Counts and the hook are read only when their handle exists. A missing handle leaves 0 or
    // false, which already differs from the full shape.
    s.converters = s.converter ? HConverter_count(lang->converter) : 0;
    s.sayAs = s.converter && HConverter_sayAsHook(lang->converter) != nullptr;
    s.rules = s.replacer ? HReplacer_ruleCount(lang->replacer) : 0;
    return s;
}

// gtest would print a Shape as raw bytes, so the failure messages use this text instead.
std::string describe(const Shape& s) {
    return "made=" + std::to_string(s.made) + " processors=" + std::to_string(s.processors) +
           " dictionary=" + std::to_string(s.dictionary) + " converter=" + std::to_string(s.converter) +
           " replacer=" + std::to_string(s.replacer) + " converters=" + std::to_string(s.converters) +
           " sayAs=" + std::to_string(s.sayAs) + " rules=" + std::to_string(s.rules);
}

struct CreateCase {
    UtilsFault fault;
    bool persistent;
    const char* name;
    // True where this fault must make LangCreate return null. Otherwise a failed handle creation
    // still yields a language object that lacks that handle.
    bool refusesRegistration = false;
};

class LangCreateFailure : public ::testing::TestWithParam<CreateCase> {};

// A run without faults gives the reference shape. Each later run fails one call further on, and
// the run in which the fault no longer fires must match the reference exactly, which also shows
// that the failed runs left nothing behind that affects the next one.
TEST_P(LangCreateFailure, EveryFailureShowsAndNothingLeaks) {
    const CreateCase& c = GetParam();
    fuzz::Pronouncer refHost;
    Lang* ref = LangCreate(refHost.host(), nullptr, kRules);
    const Shape full = shapeOf(ref);
    ref->destroy(ref);
    // The reference itself is checked first, because comparing every run with an incomplete
    // language would prove little.
    ASSERT_EQ(full.processors, 1);
    ASSERT_EQ(full.converters, 4);
    ASSERT_GT(full.rules, 0);

    long failed = failInTurn([&](long k) {
        SCOPED_TRACE("k = " + std::to_string(k));
        // Taken before the host is made, and the host still exists at the final comparison, so it
        // may not hold a counted block either.
        const size_t baseline = utils_live_blocks();
        fuzz::Pronouncer host;
        Injection injection(c.fault, k, c.persistent);
        Lang* lang = LangCreate(host.host(), nullptr, kRules);
        // Disarmed before anything is inspected, so that the checks and destroy() run without
        // faults.
        const bool fired = injection.end();
        const Shape got = shapeOf(lang);
        if (!fired) {
            EXPECT_EQ(got, full) << describe(got);
        } else {
            // A failure is never silent: the object, the processor or a handle is missing, and a handle
            // that is there holds all it should (a refused registration fails the whole creation).
            EXPECT_FALSE(got == full) << describe(got);
            // A failed allocation can hit the language object or a smaller part, so whether the
            // object exists is left open for that fault. For the others the case says which
            // outcome is right.
            if (c.fault != UTILS_FAULT_ALLOC) {
                EXPECT_EQ(got.made, !c.refusesRegistration) << describe(got);
            }
            // A registry may be missing but never half filled: if it is there, it holds all four
            // converters and the say-as hook. The same goes for the rules of the replacer below.
            if (got.converter) {
                EXPECT_EQ(got.converters, full.converters);
                EXPECT_TRUE(got.sayAs);
            }
            if (got.replacer) {
                EXPECT_EQ(got.rules, full.rules);
            }
            if (c.fault == UTILS_FAULT_DIC_CREATE) {
                EXPECT_FALSE(got.dictionary);
            }
            if (c.fault == UTILS_FAULT_CONVERTER_CREATE) {
                EXPECT_FALSE(got.converter);
            }
            if (c.fault == UTILS_FAULT_REPLACER_CREATE) {
                EXPECT_FALSE(got.replacer);
            }
            // The processor has to carry the same handles as the language, null ones included, so
            // that a stage sees the same missing parts as the language object.
            if (got.processors == 1) {
                LangProcessor* p = lang->processors[0];
                EXPECT_EQ(p->converter, lang->converter);
                EXPECT_EQ(p->replacer, lang->replacer);
                EXPECT_EQ(p->dictionary, lang->dictionary);
            }
        }
        // A language with missing parts must still be destroyed without error, and the block count
        // that follows shows that it released whatever it had.
        if (lang != nullptr) {
            EXPECT_EQ(lang->destroy(lang), 0);
        }
        EXPECT_EQ(utils_live_blocks(), baseline);
        return fired;
    });
    // The language object, the processor, the registry and its entries at the least.
    if (c.fault == UTILS_FAULT_ALLOC) {
        EXPECT_GE(failed, 4);
    } else if (c.fault == UTILS_FAULT_CONVERTER_ADD) {
        EXPECT_EQ(failed, 4);  // one for each converter
    } else {
        // Each remaining fault sits at a call made once per creation, so only k = 0 fires and the
        // second run is already complete.
        EXPECT_EQ(failed, 1);
    }
}

// The name of each case becomes the end of the test's name, so it has to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(, LangCreateFailure,
                         ::testing::Values(CreateCase{UTILS_FAULT_ALLOC, false, "alloc"},
                                           CreateCase{UTILS_FAULT_ALLOC, true, "allocFromK"},
                                           CreateCase{UTILS_FAULT_DIC_CREATE, false, "dictionary"},
                                           // Without a registry the rules' {xn} cannot be bound.
                                           CreateCase{UTILS_FAULT_CONVERTER_CREATE, false, "registry", true},
                                           CreateCase{UTILS_FAULT_REPLACER_CREATE, false, "replacer"},
                                           CreateCase{UTILS_FAULT_CONVERTER_ADD, false, "converterAdd", true},
                                           CreateCase{UTILS_FAULT_SAYAS_HOOK, false, "sayAsHook", true},
                                           CreateCase{UTILS_FAULT_RULESET_ADD, false, "ruleSet", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- stages
// ------------------------------------------------------------------------------------------------

enum class Stage { Token2Word, Word2Phone, Word2Phrase };

// Calls the stage through the processor's function pointers and passes its return code on: 0, or
// UTILS_NO_MEMORY when an allocation failed.
int runStage(LangProcessor* p, Item* root, Stage s) {
    return s == Stage::Token2Word   ? p->token2Word(p, root)
           : s == Stage::Word2Phone ? p->word2Phone(p, root)
                                    : p->word2Phrase(p, root);
}

struct StageCase {
    Stage stage;
    bool persistent;
    const char* name;
};

class StageFailure : public ::testing::TestWithParam<StageCase> {};

// The stage under failure runs on the tree the earlier stages made; the later stages then run on whatever
// it left. The first run in which no allocation failed must give the tree of a clean run.
TEST_P(StageFailure, EachAllocationFailsInTurn) {
    const StageCase& c = GetParam();
    Module module;
    LangProcessor* p = module.processor();
    ASSERT_NE(p, nullptr);
    // The expected tree is recorded as text and the tree freed before the loop, so it takes no
    // part in the block counts of the runs.
    Item* clean = reliability::sampleTree();
    reliability::runStages(p, clean);
    const std::string expected = fuzz::dumpTree(clean);
    utt_free(clean);

    long failed = failInTurn([&](long k) {
        SCOPED_TRACE("k = " + std::to_string(k));
        // The module already exists here, so its blocks belong to the baseline and only the tree
        // and the stage's work are measured.
        const size_t baseline = utils_live_blocks();
        Item* root = reliability::sampleTree();
        // Stops at the stage under test: nothing runs beforehand for Token2Word, one stage for
        // Word2Phone and both for Word2Phrase. These runs happen before the fault is armed and
        // have to succeed.
        for (Stage s : {Stage::Token2Word, Stage::Word2Phone}) {
            if (s == c.stage) break;
            EXPECT_EQ(runStage(p, root, s), 0);
        }
        const std::string before = fuzz::dumpTree(root);
        // Declared outside the block so that it outlives the injection, whose reach is limited to
        // the one stage.
        bool fired;
        {
            Injection injection(UTILS_FAULT_ALLOC, k, c.persistent);
            const int rc = runStage(p, root, c.stage);
            fired = injection.end();
            // A failed allocation loses work, and the stage says so.
            EXPECT_EQ(rc, fired ? UTILS_NO_MEMORY : 0);
        }
        // Word to phone's first buffer needs no allocation, but every item does: with all of them failing
        // it adds nothing.
        if (c.stage == Stage::Word2Phone && c.persistent && k == 0) {
            EXPECT_EQ(fuzz::dumpTree(root), before);
        }
        // The comparison relies on the enumerators standing in the order in which the stages run.
        // The later stages must return 0 even on a tree that lacks words or phones.
        for (Stage s : {Stage::Word2Phone, Stage::Word2Phrase})
            if (static_cast<int>(s) > static_cast<int>(c.stage)) {
                EXPECT_EQ(runStage(p, root, s), 0);
            }
        if (!fired) {
            EXPECT_EQ(fuzz::dumpTree(root), expected);
        }
        utt_free(root);
        EXPECT_EQ(utils_live_blocks(), baseline);
        return fired;
    });
    // If no run fired, the loop ended at k = 0 and tested no failure at all.
    EXPECT_GT(failed, 0) << "the stage allocated nothing";
}

INSTANTIATE_TEST_SUITE_P(, StageFailure,
                         ::testing::Values(StageCase{Stage::Token2Word, false, "token2Word"},
                                           StageCase{Stage::Token2Word, true, "token2WordFromK"},
                                           StageCase{Stage::Word2Phone, false, "word2Phone"},
                                           StageCase{Stage::Word2Phone, true, "word2PhoneFromK"},
                                           StageCase{Stage::Word2Phrase, false, "word2Phrase"},
                                           StageCase{Stage::Word2Phrase, true, "word2PhraseFromK"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- converters and say-as
// ----------------------------------------------------------------------------------

struct ConverterCase {
    const char* name;  // converter name, or the say-as kind
    bool sayAs;
    const char* text;
};

// Numbers with and without separators, of more than 12 digits and with a sign or a decimal comma
// are mixed on purpose, because the test below expects different failure points for them.
constexpr ConverterCase kConverterCases[] = {
    {"xn", false, "1.234.567"}, {"xn", false, "1000000000000"}, {"xnd", false, "007"},
    {"xord", false, "21000"},   {"xord", false, "13"},          {"xord", false, "21.000"},
    {"xmonth", false, "3"},     {"cardinal", true, "-3,14"},    {"cardinal", true, "+1000"},
    {"ordinal", true, "21"},    {"digits", true, "2024"},       {"characters", true, "a1 b"},
};

constexpr UtilsFault kConverterFaults[] = {UTILS_FAULT_ALLOC, UTILS_FAULT_CSTR_CREATE,
                                           UTILS_FAULT_CSTR_APPEND, UTILS_FAULT_SAYAS_CARDINAL};
// Stands in the output before each call, so that a failing converter can be seen to leave earlier
// text alone.
constexpr char kPrefix[] = "il";

// For say-as the name is the kind and comes after the output, while for a converter it comes
// before the text. Both forms append to out and return 0 on success.
int call(const HConverter* reg, const ConverterCase& c, CStr* out) {
    return c.sayAs ? HConverter_sayAs(reg, c.text, out, c.name, nullptr, nullptr)
                   : HConverter_run(reg, c.name, c.text, out);
}

// Runs each case without a fault for the expected text, then with each fault, once as a single
// failure and once as a lasting one. The number of failing runs is checked as well, since it tells
// which conversions reach that failure point.
TEST(ConverterFailure, EachFailurePointFailsInTurn) {
    Module module;
    const HConverter* reg = module.converter();
    ASSERT_NE(reg, nullptr);
    for (const ConverterCase& c : kConverterCases) {
        CStr* cleanOut = CStrCreate(256);
        CStrAppend(cleanOut, kPrefix);
        ASSERT_EQ(call(reg, c, cleanOut), 0) << c.name;
        const std::string expected = CStrStr(cleanOut);
        CStrDestroy(cleanOut);
        const std::string kind = c.name;
        // Only these create strings of their own; only these check their appends. A plain number that is
        // read by groups is read where it lies.
        const std::string text = c.text;
        // For example 21000 is plain, 21.000 is not because of the dot, and 1000000000000 is not
        // because it has 13 digits.
        const bool plainNumber =
            text.size() <= 12 && text.find_first_not_of("0123456789") == std::string::npos;
        // A cardinal creates strings whatever its text, xn, xord and ordinal only when the number
        // is not plain, and the remaining kinds not at all. A converter that starts or stops using
        // strings of its own needs this condition changed.
        const bool ownStrings =
            kind == "cardinal" || ((kind == "xn" || kind == "xord" || kind == "ordinal") && !plainNumber);

        for (UtilsFault fault : kConverterFaults) {
            for (bool persistent : {false, true}) {
                long failed = failInTurn([&](long k) {
                    SCOPED_TRACE(kind + " \"" + c.text + "\" fault " + std::to_string(fault) +
                                 " k = " + std::to_string(k) + (persistent ? " persistent" : ""));
                    const size_t baseline = utils_live_blocks();
                    // The output and its prefix are made before the fault is armed. Otherwise k =
                    // 0 could hit the test's own string instead of the converter.
                    CStr* out = CStrCreate(256);
                    CStrAppend(out, kPrefix);
                    Injection injection(fault, k, persistent);
                    int rc = call(reg, c, out);
                    const bool fired = injection.end();
                    const std::string got = CStrStr(out);
                    if (!fired) {
                        EXPECT_EQ(rc, 0);
                        EXPECT_EQ(got, expected);
                    } else if (fault == UTILS_FAULT_SAYAS_CARDINAL) {
                        EXPECT_EQ(rc, UTILS_INJECTED_FAILURE);
                        EXPECT_EQ(got, kPrefix);
                    } else if (fault == UTILS_FAULT_CSTR_CREATE) {
                        // The converter's own string: -9, and nothing of it reaches the output.
                        EXPECT_EQ(rc, -9);
                        // For say-as the output is held to the bare prefix only for k = 0 to 2.
                        // From the fourth creation on, the return code and the surviving prefix
                        // are what is checked.
                        if (!c.sayAs || k < 3) {
                            EXPECT_EQ(got, kPrefix);
                        }
                    } else if (fault == UTILS_FAULT_CSTR_APPEND) {
                        // A failing append is passed on, never a cut reading with success.
                        EXPECT_EQ(rc, UTILS_INJECTED_FAILURE);
                    } else {
                        EXPECT_EQ(rc, -9);
                    }
                    // The prefix must survive a failure of any kind, though the output may hold
                    // part of a reading after it. The characters kind is left out of this check.
                    // The array's size includes the closing zero, hence the 1 taken off: 3 - 1 = 2
                    // characters.
                    if (kind != "characters") {
                        EXPECT_EQ(got.compare(0, sizeof kPrefix - 1, kPrefix), 0) << got;
                    }
                    CStrDestroy(out);
                    EXPECT_EQ(utils_live_blocks(), baseline);
                    return fired;
                });
                // Checks both directions: a conversion with strings of its own must reach this
                // fault, and one without them must never do so.
                if (fault == UTILS_FAULT_CSTR_CREATE) {
                    EXPECT_EQ(failed > 0, ownStrings) << kind;
                }
                if (fault == UTILS_FAULT_SAYAS_CARDINAL) {
                    EXPECT_EQ(failed > 0, kind == "cardinal") << kind;
                }
                // Every conversion writes its result by appending, so this fault has to fire for
                // all of them.
                if (fault == UTILS_FAULT_CSTR_APPEND) {
                    EXPECT_GT(failed, 0) << kind;
                }
            }
        }
    }
}

// Covers the factory on its own, where a registry with missing entries may be returned, unlike in
// LangCreate, where a registry that is there must be complete.
TEST(ConverterFailure, FactoryFailureLeavesNothing) {
    for (UtilsFault fault : {UTILS_FAULT_ALLOC, UTILS_FAULT_CONVERTER_CREATE}) {
        long failed = failInTurn([&](long k) {
            SCOPED_TRACE("fault " + std::to_string(fault) + " k = " + std::to_string(k));
            const size_t baseline = utils_live_blocks();
            Injection injection(fault, k, false);
            HConverter* reg = IT_createConverter("it-IT");
            const bool fired = injection.end();
            // The first allocation is the registry itself, so losing it must give null, as must a
            // failed handle creation. A later allocation may fail and still leave a registry,
            // which the checks below then examine.
            if (fault == UTILS_FAULT_CONVERTER_CREATE || k == 0) {
                EXPECT_EQ(reg == nullptr, fired);
            }
            if (!fired) {
                EXPECT_EQ(HConverter_count(reg), 4);
                EXPECT_NE(HConverter_sayAsHook(reg), nullptr);
            } else if (reg != nullptr) {
                // A registry that lost an entry shows it.
                EXPECT_LT(HConverter_count(reg), 4);
            }
            // Also reached with null when the creation failed, so the delete function has to
            // accept that. After a partial creation it must release the entries that were added.
            HConverter_delete(reg);
            EXPECT_EQ(utils_live_blocks(), baseline);
            return fired;
        });
        EXPECT_GT(failed, 0);
    }
}

}  // namespace
