// Data files embedded at build time (embed_text.cmake), so that the binary needs none at run time.
#pragma once

#include <cstddef>

namespace pronounce::detail {
extern const unsigned char kCorrectionsText[];
extern const std::size_t kCorrectionsSize;
extern const unsigned char kHomographsText[];
extern const std::size_t kHomographsSize;
}  // namespace pronounce::detail

namespace pronounce::detail {
extern const unsigned char kLearnedRulesText[];
extern const std::size_t kLearnedRulesSize;
}  // namespace pronounce::detail

namespace pronounce::detail {
extern const unsigned char kDerivedFormsText[];
extern const std::size_t kDerivedFormsSize;
}  // namespace pronounce::detail

namespace pronounce::detail {
extern const unsigned char kLoanwordsText[];
extern const std::size_t kLoanwordsSize;
}  // namespace pronounce::detail
