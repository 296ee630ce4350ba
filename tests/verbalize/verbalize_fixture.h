// A fresh output string per test, fault points disarmed, and a check that every host block comes back.
#ifndef NLP_IT_VERBALIZE_FIXTURE_H
#define NLP_IT_VERBALIZE_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "utils_host.h"
#ifdef NLP_IT_TESTS_THROUGH_MODULE
#include "through_module.h"
#else
#include "verbalize/converters.h"
#endif

class VerbalizeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        utils_fault_disarm_all();
        liveAtStart_ = utils_live_blocks();
        out_ = CStrCreate(256);
        ASSERT_NE(out_, nullptr);
    }

    void TearDown() override {
        utils_fault_disarm_all();
        CStrDestroy(out_);
        EXPECT_EQ(utils_live_blocks(), liveAtStart_) << "host blocks leaked";
    }

    void setOutput(const std::string& before) {
        CStrErase(out_, 0);
        ASSERT_EQ(CStrAppend(out_, before.c_str()), 0);
    }

    std::string output() const { return CStrStr(out_); }

    // Runs a converter on an output that held `before`; returns the result code.
    int run(ConverterFn fn, const std::string& before, const char* text) {
        setOutput(before);
        return fn(text, out_);
    }

    CStr* out_ = nullptr;
    size_t liveAtStart_ = 0;
};

// The words of `count` copies of `word`, one space apart.
inline std::string repeatWord(const std::string& word, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += (i == 0 ? "" : " ") + word;
    return s;
}

// One row of a converter table.
struct ConverterCase {
    const char* before;
    const char* text;
    std::string expected;
};

#endif  // NLP_IT_VERBALIZE_FIXTURE_H
