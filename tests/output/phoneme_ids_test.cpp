// Phoneme IDs from a piper voice's config: the framing piper's runtime takes, the config's phoneme_map,
// the phoneme a voice lacks, and the configs that are refused.
#include <gtest/gtest.h>

#include "errors.h"
#include "output/phoneme_ids.h"

namespace {

using engine::PhonemeIdMap;

TEST(PhonemeIds, FramedAndPaddedAsPiperTakesThem) {
    const PhonemeIdMap map = PhonemeIdMap::fromFile(NLP_IT_TEST_VOICE);
    std::vector<int64_t> ids;
    ASSERT_FALSE(map.append("tʃˈao", ids));
    EXPECT_EQ(ids, (std::vector<int64_t>{1, 0, 32, 0, 96, 0, 120, 0, 14, 0, 27, 0, 2}));
    // A phoneme of several IDs gives them all before its pad; phoneme_map replaces ɪ by i first.
    ids.clear();
    ASSERT_FALSE(map.append("dɪ, da.", ids));
    EXPECT_EQ(ids, (std::vector<int64_t>{1, 0, 17, 40, 0, 21, 0, 8, 0, 3, 0, 17, 40, 0, 14, 0, 10, 0, 2}));
    ids.clear();
    ASSERT_FALSE(map.append("", ids));
    EXPECT_EQ(ids, (std::vector<int64_t>{1, 0, 2}));
}

TEST(PhonemeIds, AMissingPhonemeIsNamedWithItsOffset) {
    const PhonemeIdMap map = PhonemeIdMap::fromFile(NLP_IT_TEST_VOICE);
    std::vector<int64_t> ids{7};
    const auto missing = map.append("tˈutːi ʧao", ids);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->symbol, U'u');
    EXPECT_EQ(missing->offset, 3u);           // bytes: t, then ˈ in two
    EXPECT_EQ(ids, std::vector<int64_t>{7});  // left as it was
    EXPECT_EQ(engine::describePhoneme(U'\u02A7'), "U+02A7 \"ʧ\"");
    EXPECT_EQ(engine::describePhoneme(U'\u031A'), "U+031A \"◌̚\"");
    EXPECT_EQ(engine::describePhoneme(U'\n'), "U+000A");
}

TEST(PhonemeIds, BadConfigsAreRefusedWithTheReason) {
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {"{", "not JSON"},
        {"[1, 2]", "no \"phoneme_id_map\" object"},
        {R"({"phoneme_id_map": []})", "no \"phoneme_id_map\" object"},
        {R"({"phoneme_id_map": {"_": [0], "^": [1], "$": [2], "ts": [5]}})", "\"ts\" is not one code point"},
        {R"({"phoneme_id_map": {"_": [0], "^": [1], "$": [2], "a": 5}})", "the IDs of \"a\" are no list"},
        {R"({"phoneme_id_map": {"_": [0], "^": [1], "$": [2], "a": ["x"]}})", "the IDs of \"a\" are no list"},
        {R"({"phoneme_id_map": {"_": [0], "^": [1], "a": [3]}})", "has no \"$\""},
        {R"({"phoneme_id_map": {"_": [0], "^": [1], "$": [2]}, "phoneme_map": {"a": "b"}})",
         "\"phoneme_map\" of \"a\" is no list"},
    };
    for (const auto& c : cases) {
        try {
            PhonemeIdMap::fromJson(c.json, "v.json");
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const engine::EngineError& e) {
            EXPECT_EQ(e.code(), engine::kExitInput);
            EXPECT_NE(std::string(e.what()).find("voice config v.json: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(PhonemeIdMap::fromFile("/nonexistent/voice.json"), engine::EngineError);
}

}  // namespace
