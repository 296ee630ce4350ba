// LangCreate and destroy: the record it fills, registration, the replacer, and every failure on the way.
#include <gtest/gtest.h>

#include <string>

#include "module_host.h"

namespace {

// The comment line is not a rule, so a replacer made from this text holds exactly one.
const char kRules[] = "# test rules\nkm => chilometri\n";

class LangCreateTest : public ::testing::Test {
  protected:
    void SetUp() override { startBlocks = utils_live_blocks(); }
    void TearDown() override {
        // A test that stops early on an ASSERT may leave a fault armed, and the next test would
        // run into it.
        utils_fault_disarm_all();
        EXPECT_EQ(utils_live_blocks(), startBlocks);
    }
    TestHost host;
    size_t startBlocks = 0;
};

TEST_F(LangCreateTest, FillsTheRecordAndListsItInSlotZero) {
    // Only the address matters: the dictionary must hand back the same pointer it was given.
    int dictionaryArgument = 42;
    // Differs from the default of TestHost, so the lexicon id checked below can only come from
    // this registration.
    host.registrationResult = 3;
    Lang* lang = module().create(&host.record, &dictionaryArgument, nullptr);
    ASSERT_NE(lang, nullptr);
    ASSERT_EQ(host.registrations.size(), 1u);
    EXPECT_EQ(host.registrations[0], std::make_pair(6, 601));
    EXPECT_EQ(std::u16string(lang->langCode), u"it");
    ASSERT_EQ(lang->processorCount, 1);
    // Slots past the count must be null, not left with stray values.
    for (int i = 1; i < NLP_IT_MAX_PROCESSORS; ++i) EXPECT_EQ(lang->processors[i], nullptr) << i;
    EXPECT_NE(lang->dictionary, nullptr);
    EXPECT_EQ(NLPDIC_Argument(lang->dictionary), &dictionaryArgument);
    EXPECT_NE(lang->converter, nullptr);
    // No rules were passed, so there is no replacer, and the processor's own pointer is null as
    // well.
    EXPECT_EQ(lang->replacer, nullptr);

    LangProcessor* p = lang->processors[0];
    EXPECT_EQ(p->host, &host.record);
    EXPECT_EQ(p->lexiconId, 3);
    EXPECT_EQ(std::u16string(p->locale), u"it-IT");
    // The processor holds the same handles as the Lang rather than handles of its own.
    EXPECT_EQ(p->dictionary, lang->dictionary);
    EXPECT_EQ(p->replacer, lang->replacer);
    EXPECT_EQ(p->converter, lang->converter);
    for (void* slot : {(void*)p->destroy, (void*)p->getLegalLen, (void*)p->getToken, (void*)p->token2Word,
                       (void*)p->word2Phrase, (void*)p->word2Phone})
        EXPECT_NE(slot, nullptr);
    // The pointers in the record must be the very functions the module exports under these names,
    // so a host can reach them either way.
    EXPECT_EQ(reinterpret_cast<void*>(p->getLegalLen), dlsymOf("IT_GetLegalLen"));
    EXPECT_EQ(reinterpret_cast<void*>(p->getToken), dlsymOf("IT_GetToken"));
    EXPECT_EQ(reinterpret_cast<void*>(p->token2Word), dlsymOf("IT_Token2Word"));
    EXPECT_EQ(reinterpret_cast<void*>(p->word2Phrase), dlsymOf("IT_Word2Phrase"));
    EXPECT_EQ(reinterpret_cast<void*>(p->word2Phone), dlsymOf("IT_Word2Phone"));
    EXPECT_EQ(std::u16string(p->digits), u"0123456789");
    EXPECT_EQ(std::u16string(p->spaces), u" \t\r\n");
    EXPECT_EQ(std::u16string(p->pauseMarks), u"\n!,.;?");

    // The registry holds the four converters and the say-as hook.
    EXPECT_EQ(HConverter_count(lang->converter), 4);
    EXPECT_NE(HConverter_sayAsHook(lang->converter), nullptr);
    EXPECT_EQ(lang->destroy(lang), 0);
}

TEST_F(LangCreateTest, RegistrationResultZeroIsAcceptedAndNegativeRefused) {
    // Zero is a valid lexicon id; only the negative result below counts as a refusal.
    host.registrationResult = 0;
    Lang* accepted = module().create(&host.record, nullptr, kRules);
    ASSERT_NE(accepted, nullptr);
    ASSERT_EQ(accepted->processorCount, 1);
    EXPECT_EQ(accepted->processors[0]->lexiconId, 0);
    EXPECT_EQ(accepted->destroy(accepted), 0);

    host.registrationResult = -1;
    Lang* refused = module().create(&host.record, nullptr, kRules);
    ASSERT_NE(refused, nullptr);
    // A refusal does not make create fail: the Lang comes back with its handles but with no
    // processor listed.
    EXPECT_EQ(refused->processorCount, 0);
    EXPECT_EQ(refused->processors[0], nullptr);
    // The handles still exist and destroy frees them (the fixture checks the live blocks).
    EXPECT_NE(refused->dictionary, nullptr);
    EXPECT_NE(refused->converter, nullptr);
    EXPECT_NE(refused->replacer, nullptr);
    EXPECT_EQ(refused->destroy(refused), 0);
    // Two calls in all show that the host was asked in the refused case too.
    EXPECT_EQ(host.registrations.size(), 2u);
}

TEST_F(LangCreateTest, RulesMakeAReplacerThatHoldsThem) {
    Lang* lang = module().create(&host.record, nullptr, kRules);
    ASSERT_NE(lang, nullptr);
    ASSERT_NE(lang->replacer, nullptr);
    EXPECT_EQ(lang->processors[0]->replacer, lang->replacer);
    EXPECT_EQ(HReplacer_ruleCount(lang->replacer), 1);
    EXPECT_EQ(lang->destroy(lang), 0);
}

TEST_F(LangCreateTest, DestroyIsNullSafe) {
    Lang* lang = module().create(&host.record, nullptr, nullptr);
    ASSERT_NE(lang, nullptr);
    // Fetched first, because both destroy functions are called with null while the Lang is still
    // alive.
    LangProcessor* p = lang->processors[0];
    EXPECT_EQ(p->destroy(nullptr), 0);
    EXPECT_EQ(lang->destroy(nullptr), 0);
    EXPECT_EQ(lang->destroy(lang), 0);
}

TEST_F(LangCreateTest, AMissingHostRecordRefusesTheProcessor) {
    // With no host record there is nobody to register with, so the result looks like a refusal: a
    // Lang with a count of zero.
    Lang* lang = module().create(nullptr, nullptr, nullptr);
    ASSERT_NE(lang, nullptr);
    EXPECT_EQ(lang->processorCount, 0);
    EXPECT_EQ(lang->destroy(lang), 0);
}

// Each handle creation that fails is stored as null and creation goes on.
TEST_F(LangCreateTest, FailedHandlesAreStoredAsNull) {
    // The three flags say which handles should still exist when the given creation fails.
    struct Case {
        UtilsFault fault;
        bool dictionary, converter, replacer;
    } cases[] = {{UTILS_FAULT_DIC_CREATE, false, true, true},
                 {UTILS_FAULT_CONVERTER_CREATE, true, false, true},
                 {UTILS_FAULT_REPLACER_CREATE, true, true, false}};
    for (const Case& c : cases) {
        utils_fault_arm(c.fault, 0, 0);
        Lang* lang = module().create(&host.record, nullptr, kRules);
        // Makes sure the fault was really hit; otherwise the checks below would prove nothing
        // about a failed creation.
        EXPECT_TRUE(utils_fault_fired(c.fault));
        utils_fault_disarm_all();
        ASSERT_NE(lang, nullptr);
        EXPECT_EQ(lang->dictionary != nullptr, c.dictionary) << c.fault;
        EXPECT_EQ(lang->converter != nullptr, c.converter) << c.fault;
        EXPECT_EQ(lang->replacer != nullptr, c.replacer) << c.fault;
        // A missing handle does not keep the processor from being registered; it just carries the
        // same null as the Lang.
        ASSERT_EQ(lang->processorCount, 1) << c.fault;
        EXPECT_EQ(lang->processors[0]->dictionary, lang->dictionary);
        EXPECT_EQ(lang->processors[0]->converter, lang->converter);
        EXPECT_EQ(lang->processors[0]->replacer, lang->replacer);
        EXPECT_EQ(lang->destroy(lang), 0);
    }
}

// A converter, the say-as hook or the rule set that the host refuses to register fails the creation: no
// object that silently lacks them, nothing left behind, and the host is never asked to register.
TEST_F(LangCreateTest, ARefusedRegistrationFailsTheCreation) {
    struct Case {
        UtilsFault fault;
        long skip;
        const char* rules;
    } cases[] = {{UTILS_FAULT_CONVERTER_ADD, 0, nullptr},
                 {UTILS_FAULT_CONVERTER_ADD, 3, nullptr},
                 {UTILS_FAULT_SAYAS_HOOK, 0, nullptr},
                 {UTILS_FAULT_RULESET_ADD, 0, kRules}};
    for (const Case& c : cases) {
        for (int code : {UTILS_INJECTED_FAILURE, 1}) {
            SCOPED_TRACE(std::to_string(c.fault) + " after " + std::to_string(c.skip) + ", code " +
                         std::to_string(code));
            host.registrations.clear();
            utils_fault_arm(c.fault, c.skip, 0);
            utils_fault_set_code(code);
            Lang* lang = module().create(&host.record, nullptr, c.rules);
            EXPECT_TRUE(utils_fault_fired(c.fault));
            utils_fault_disarm_all();
            EXPECT_EQ(lang, nullptr);
            EXPECT_TRUE(host.registrations.empty());
            EXPECT_EQ(utils_live_blocks(), startBlocks);
        }
    }
    // A rule text the replacer rejects is a refused rule set too.
    EXPECT_EQ(module().create(&host.record, nullptr, "no arrow here\n"), nullptr);
    // IT_createConverter gives no registry rather than one without its converters.
    auto createConverter = reinterpret_cast<HConverter* (*)(const char*)>(dlsymOf("IT_createConverter"));
    utils_fault_arm(UTILS_FAULT_CONVERTER_ADD, 1, 0);
    EXPECT_EQ(createConverter("it-IT"), nullptr);
    EXPECT_TRUE(utils_fault_fired(UTILS_FAULT_CONVERTER_ADD));
}

// Every allocation LangCreate makes, directly or inside the host library, fails in turn.
TEST_F(LangCreateTest, EveryAllocationFailingInTurnLeavesNoLeak) {
    for (const char* rules : {static_cast<const char*>(nullptr), kRules}) {
        long failures = 0;
        for (long k = 0;; ++k) {
            host.registrations.clear();
            utils_fault_arm(UTILS_FAULT_ALLOC, k, 0);
            Lang* lang = module().create(&host.record, nullptr, rules);
            bool fired = utils_fault_fired(UTILS_FAULT_ALLOC);
            utils_fault_disarm_all();
            if (!fired) {
                ASSERT_NE(lang, nullptr);
                EXPECT_EQ(lang->processorCount, 1);
                lang->destroy(lang);
                break;
            }
            ++failures;
            if (k == 0) {
                EXPECT_EQ(lang, nullptr);
                EXPECT_TRUE(host.registrations.empty());
                continue;
            }
            // A registration that ran out of memory fails the creation: nothing is left, the host was not
            // asked. An object that was made lacks no converter or rule.
            if (lang == nullptr) {
                EXPECT_TRUE(host.registrations.empty()) << k;
                EXPECT_EQ(utils_live_blocks(), startBlocks) << "after failing allocation " << k;
                continue;
            }
            if (lang->converter != nullptr) {
                EXPECT_EQ(HConverter_count(lang->converter), 4) << k;
            }
            if (lang->replacer != nullptr) {
                EXPECT_EQ(HReplacer_ruleCount(lang->replacer), 1) << k;
            }
            // Without a record the host is never asked; with one it is asked once and the record is listed.
            if (lang->processorCount == 0)
                EXPECT_TRUE(host.registrations.empty()) << k;
            else
                EXPECT_EQ(host.registrations.size(), 1u) << k;
            EXPECT_EQ(lang->destroy(lang), 0);
            EXPECT_EQ(utils_live_blocks(), startBlocks) << "after failing allocation " << k;
        }
        EXPECT_GE(failures, 2) << "the Lang and the processor record at least";
    }
}

}  // namespace
