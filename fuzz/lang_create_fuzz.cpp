// LangCreate with any registration answer, any rules text and a failure at a fuzzed point of creation:
// the language object is working or without processor, never half-filled; a rule replacer made from the
// rules rewrites text without harm; destroy gives every block back.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "nlp_it.h"
#include "support/byte_source.h"
#include "support/check.h"
#include "support/pronouncer.h"
#include "utils_host.h"

namespace {

constexpr const char* kRuleSeeds[] = {
    "\\d km => {xn} chilometri\n",
    "\\d/\\d => {xn:1} su {xn:2}\n\\sca.\\s => \\scirca\\s\n",
    "# comment\n\nn. => numero\n\\d\xc2\xb0 => {xord}\n",
    "\\d => {xmonth}\r\nx => {xnd:1}",
    "bad line\n",
};

constexpr UtilsFault kFaults[] = {
    UTILS_FAULT_ALLOC,           UTILS_FAULT_DIC_CREATE,    UTILS_FAULT_CONVERTER_CREATE,
    UTILS_FAULT_REPLACER_CREATE, UTILS_FAULT_CONVERTER_ADD, UTILS_FAULT_SAYAS_HOOK,
    UTILS_FAULT_RULESET_ADD};

// Whether the host's replacer takes the rule text, which LangCreate needs.
bool rulesAccepted(const std::string& rules) {
    // The registry and replacer are made here apart from the language object, and both are deleted
    // before returning, so the caller's block count is unaffected. The replacer is built on the
    // registry and therefore goes first.
    HConverter* registry = IT_createConverter("it-IT");
    HReplacer* replacer = HReplacer_create(registry);
    const bool accepted = HReplacer_addRuleSet(replacer, rules.c_str(), rules.size()) == 0;
    HReplacer_delete(replacer);
    HConverter_delete(registry);
    return accepted;
}

// Null and empty text compare equal here, so a missing string still fails a comparison with a
// non-empty literal such as u"it".
std::u16string wide(const char16_t* s) {
    return s == nullptr ? std::u16string() : std::u16string(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteSource in(data, size);
    utils_fault_disarm_all();
    // Taken with every fault disarmed and before this run makes any host block; both exits compare
    // against it.
    const size_t baseline = utils_live_blocks();

    static constexpr int32_t kRegistrations[] = {0,  1,         fuzz::Pronouncer::kDefaultId,
                                                 -1, INT32_MIN, INT32_MAX};
    int32_t registration = kRegistrations[in.below(std::size(kRegistrations))];
    // One run in four replaces the listed value with 32 arbitrary bits, sign bit included, since
    // the sign decides between one processor and none.
    if (in.below(4) == 0) registration = static_cast<int32_t>(in.u16() | (in.u16() << 16));

    std::string rules;
    const unsigned rulesChoice = in.below(4);
    if (rulesChoice == 1) rules = kRuleSeeds[in.below(std::size(kRuleSeeds))];
    if (rulesChoice >= 2) rules = in.bytes(in.below(200));
    // LangCreate gets only a pointer and sees the text up to its first NUL, while rulesAccepted
    // passes the size. Cutting here makes both judge the same text: the three bytes 'a', NUL, 'b'
    // become "a" of size 1.
    rules = rules.substr(0, std::strlen(rules.c_str()));
    // Empty rules still count as rules: choice 2 or 3 with zero bytes passes a pointer to an empty
    // string, not null.
    const bool withRules = rulesChoice != 0;
    const int dictionaryArgument = 7;

    // Asked before any fault is armed, so the answer depends on the text alone and uses up none of
    // the skipped calls.
    const bool refusedRules = withRules && !rulesAccepted(rules);
    // Seven kinds plus two gives 0 to 8: 0 to 6 arm that kind, 7 and 8 run without a fault.
    const unsigned faultChoice = in.below(std::size(kFaults) + 2);
    const bool armed = faultChoice < std::size(kFaults);
    const UtilsFault fault = armed ? kFaults[faultChoice] : UTILS_FAULT_ALLOC;
    const long skip = in.below(96);
    const bool persistent = in.flag();
    const std::string sample = in.bytes(64);

    fuzz::Pronouncer host;
    host.setRegistration(registration);
    if (armed) utils_fault_arm(fault, skip, persistent);
    Lang* lang = LangCreate(host.host(), &dictionaryArgument, withRules ? rules.c_str() : nullptr);
    // Armed does not mean fired: the skip of up to 95 calls may exceed the calls creation makes.
    const bool fired = armed && utils_fault_fired(fault) != 0;
    // From here on nothing fails by injection, so the replacer run and destroy below are held to
    // their normal results.
    utils_fault_disarm_all();

    if (lang == nullptr) {
        // Out of memory, a refused registration, or rules the replacer rejects.
        // Without a converter registry the replacer may refuse rules that a registry would take.
        const bool refusal = fault == UTILS_FAULT_ALLOC || fault == UTILS_FAULT_CONVERTER_ADD ||
                             fault == UTILS_FAULT_SAYAS_HOOK || fault == UTILS_FAULT_RULESET_ADD ||
                             (fault == UTILS_FAULT_CONVERTER_CREATE && withRules);
        // A fired dictionary or replacer creation fault is not in the list, so creation must
        // survive those two. A converter creation fault excuses a null result only when rules were
        // given.
        FUZZ_CHECK((fired && refusal) || refusedRules, "no language object without a failure");
        FUZZ_CHECK(utils_live_blocks() == baseline, "failed creation leaked");
        return 0;
    }
    FUZZ_CHECK(wide(lang->langCode) == u"it", "language code");
    FUZZ_CHECK(lang->processorCount == 0 || lang->processorCount == 1, "%d processors", lang->processorCount);
    // Starting at the count covers slot 0 as well when registration was refused.
    for (int i = lang->processorCount; i < NLP_IT_MAX_PROCESSORS; ++i)
        FUZZ_CHECK(lang->processors[i] == nullptr, "slot %d filled", i);
    if (!withRules) FUZZ_CHECK(lang->replacer == nullptr, "replacer without rules");
    // Rules the replacer rejects fail the creation, unless the replacer itself could not be made (a failed
    // allocation leaves its handle null, and creation goes on without it).
    FUZZ_CHECK(!refusedRules || (fired && lang->replacer == nullptr),
               "rules the replacer rejects were taken");
    // A registry is complete or absent, even after a fault: four converters and the say-as hook,
    // or a null handle.
    if (lang->converter != nullptr)
        FUZZ_CHECK(HConverter_count(lang->converter) == 4 && HConverter_sayAsHook(lang->converter) != nullptr,
                   "a registry without its converters");
    // Only a run without a fired fault must have every handle; otherwise a null one is allowed.
    if (!fired) {
        // Zero is a valid registration: 0 and INT32_MAX give one processor, -1 and INT32_MIN none.
        FUZZ_CHECK(lang->processorCount == (registration >= 0 ? 1 : 0), "%d processors after %d",
                   lang->processorCount, registration);
        FUZZ_CHECK(lang->dictionary != nullptr && lang->converter != nullptr, "handle missing");
        FUZZ_CHECK(withRules == (lang->replacer != nullptr), "replacer");
    }
    if (lang->processorCount == 1) {
        LangProcessor* p = lang->processors[0];
        FUZZ_CHECK(registration >= 0 && p->lexiconId == registration, "lexicon %d", p->lexiconId);
        FUZZ_CHECK(p->host == host.host() && wide(p->locale) == u"it-IT", "host or locale");
        FUZZ_CHECK(
            p->destroy && p->getLegalLen && p->getToken && p->token2Word && p->word2Phone && p->word2Phrase,
            "empty slot");
        // Compared even when null, so a handle that could not be made must be null in both places.
        FUZZ_CHECK(p->dictionary == lang->dictionary && p->replacer == lang->replacer &&
                       p->converter == lang->converter,
                   "handle copies");
        FUZZ_CHECK(p->punctuation && p->openMarks && p->pauseMarks && p->digits && p->spaces && p->currency,
                   "class set missing");
    }
    // The output is not compared; this run looks for crashes, and for blocks still held at the
    // final count.
    if (lang->replacer != nullptr) {
        CStr* out = CStrCreate(256);
        HReplacer_apply(lang->replacer, sample.c_str(), out);
        CStrDestroy(out);
    }
    FUZZ_CHECK(lang->destroy(lang) == 0, "destroy result");
    FUZZ_CHECK(utils_live_blocks() == baseline, "leaked %zu blocks", utils_live_blocks() - baseline);
    return 0;
}
