// Eight threads share one language object, each running the scans, the converters and the three stages
// on trees of its own, many times over. Built under ThreadSanitizer this shows any race; in every build
// each thread's results must equal those of a single-threaded run.
#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "reliability_support.h"

namespace {

constexpr int kThreads = 8;
constexpr int kCases = 40;
constexpr int kRounds = 12;

constexpr const char* kConverters[] = {"xnd", "xn", "xord", "xmonth"};
constexpr const char* kKinds[] = {"cardinal", "ordinal", "digits", "characters"};

// The input of one run, held as plain data. The tree is kept as the bytes it is built from,
// because the stages work on the tree in place and every run needs a fresh one.
struct Case {
    std::vector<uint8_t> treeBytes;
    std::u16string text;
    std::string number;
};

// A fixed seed and raw generator output, with no distribution object, give the same cases on every
// run, so a reported case index can be reproduced. Tree byte strings are 200 to 3199 long.
std::vector<Case> makeCases() {
    std::mt19937 random(20240601);
    std::vector<Case> cases;
    for (int i = 0; i < kCases; ++i) {
        Case c;
        c.treeBytes.resize(200 + random() % 3000);
        for (uint8_t& b : c.treeBytes) b = static_cast<uint8_t>(random());
        std::vector<uint8_t> textBytes(64);
        for (uint8_t& b : textBytes) b = static_cast<uint8_t>(random());
        fuzz::ByteSource in(textBytes.data(), textBytes.size());
        // The six parts draw on one source in turn, so each continues in the 64 bytes where the
        // last one stopped.
        for (int part = 0; part < 6; ++part) c.text += fuzz::pickText(in, 0);
        static constexpr const char* kNumbers[] = {"2024", "1.234.567", "-3,14",        "21000",
                                                   "007",  "13",        "999999999999", "1000000000000"};
        c.number = kNumbers[i % std::size(kNumbers)];
        cases.push_back(std::move(c));
    }
    return cases;
}

// Everything the module gave for one case, as text.
std::string runCase(LangProcessor* p, const HConverter* reg, const Case& c) {
    std::string out = "legal " + std::to_string(p->getLegalLen(p, c.text.c_str())) + "\ntokens";
    for (size_t at = 0; at < c.text.size();) {
        // Set before each call, so that the recorded type is a defined value even if the scan
        // leaves it untouched.
        TokenType type = TOKEN_OTHER;
        int32_t n = p->getToken(p, c.text.c_str() + at, &type);
        out += ' ' + std::to_string(n) + ':' + std::to_string(type);
        // The result is recorded before this test, so a refusal also counts in the comparison.
        // Without the break a zero length would repeat the same position for ever.
        if (n <= 0) break;
        at += static_cast<size_t>(n);
    }
    out += '\n';
    CStr* words = CStrCreate(256);
    for (const char* name : kConverters) {
        // One buffer serves all the conversions, so it is erased first to keep earlier words out
        // of this result.
        CStrErase(words, 0);
        int rc = HConverter_run(reg, name, c.number.c_str(), words);
        out += std::string(name) + ' ' + std::to_string(rc) + ' ' + CStrStr(words) + '\n';
    }
    for (const char* kind : kKinds) {
        CStrErase(words, 0);
        int rc = HConverter_sayAs(reg, c.number.c_str(), words, kind, nullptr, nullptr);
        out += std::string(kind) + ' ' + std::to_string(rc) + ' ' + CStrStr(words) + '\n';
    }
    CStrDestroy(words);
    fuzz::ByteSource in(c.treeBytes.data(), c.treeBytes.size());
    Item* root = fuzz::buildTree(in);
    reliability::runStages(p, root);
    out += fuzz::dumpTree(root);
    utt_free(root);
    return out;
}

TEST(Threads, SharedLanguageObjectGivesSingleThreadedResults) {
    // Taken before the module exists and compared after the inner scope has destroyed it, so the
    // module's own blocks must be gone too.
    const size_t baseline = utils_live_blocks();
    {
        reliability::Module module;
        LangProcessor* p = module.processor();
        ASSERT_NE(p, nullptr);
        const std::vector<Case> cases = makeCases();
        std::vector<std::string> expected;
        // Filled before any thread starts and only read afterwards, so the threads need no lock
        // for it.
        for (const Case& c : cases) expected.push_back(runCase(p, module.converter(), c));
        ASSERT_GT(module.host().lookups(), 0) << "no case reached the pronunciation lookup";

        std::atomic<int> mismatches{0};
        std::atomic<int> firstBad{-1};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                for (int round = 0; round < kRounds; ++round) {
                    // Each thread walks the cases from its own starting point, so different cases overlap.
                    for (int i = 0; i < kCases; ++i) {
                        // Starting points lie five cases apart and move on by one each round:
                        // thread 3 in round 2 begins at (0 + 15 + 2) % 40 = 17.
                        int index = (i + t * 5 + round) % kCases;
                        if (runCase(p, module.converter(), cases[index]) != expected[index]) {
                            mismatches.fetch_add(1);
                            // The exchange succeeds only while firstBad is still -1, so the first
                            // mismatch stored stays. A failed exchange overwrites its expected
                            // value, hence a new local each time.
                            int none = -1;
                            firstBad.compare_exchange_strong(none, index);
                        }
                    }
                }
            });
        }
        // The threads hold references to the module, the cases and the counters, so all must end
        // before this scope does.
        for (std::thread& thread : threads) thread.join();
        EXPECT_EQ(mismatches.load(), 0) << "first differing case: " << firstBad.load();
    }
    EXPECT_EQ(utils_live_blocks(), baseline);
}

}  // namespace
