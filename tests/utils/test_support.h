// Helpers shared by the text-service tests.
#ifndef NLP_IT_TESTS_UTILS_TEST_SUPPORT_H
#define NLP_IT_TESTS_UTILS_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "text_codes.h"
#include "utils_host.h"

struct CStrDeleter {
    void operator()(CStr* s) const { CStrDestroy(s); }
};
using CStrPtr = std::unique_ptr<CStr, CStrDeleter>;

inline CStrPtr makeCStr(const char* initial = "") {
    CStrPtr s(CStrCreate(256));
    if (s) CStrAppend(s.get(), initial);
    return s;
}

inline std::string text(const CStr* s) {
    return std::string(CStrStr(s), static_cast<size_t>(CStrLength(s)));
}

// Disarms every failure point and checks that the test gave back every block it took.
class LeakCheckedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        utils_fault_disarm_all();
        liveAtStart_ = utils_live_blocks();
    }
    void TearDown() override {
        utils_fault_disarm_all();
        EXPECT_EQ(utils_live_blocks(), liveAtStart_) << "blocks leaked or freed twice";
    }
    size_t liveAtStart_ = 0;
};

#endif  // NLP_IT_TESTS_UTILS_TEST_SUPPORT_H
