// Data files embedded at build time (embed_text.cmake), so that the binary needs none at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pronounce {

// The lines of a data file in turn, each without its '\n', and the number of the last one (from 1).
class DataLines {
  public:
    explicit DataLines(std::string_view text) : rest_(text) {}
    bool next(std::string_view& line) {
        if (rest_.empty()) return false;
        const std::size_t end = rest_.find('\n');
        line = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        ++number_;
        return true;
    }
    uint32_t number() const { return number_; }

  private:
    std::string_view rest_;
    uint32_t number_ = 0;
};

}  // namespace pronounce

namespace pronounce::detail {
extern const unsigned char kCorrectionsText[];
extern const std::size_t kCorrectionsSize;
extern const unsigned char kHomographsText[];
extern const std::size_t kHomographsSize;
extern const unsigned char kDerivedFormsText[];
extern const std::size_t kDerivedFormsSize;
extern const unsigned char kLoanwordsText[];
extern const std::size_t kLoanwordsSize;
extern const unsigned char kInterjectionsText[];
extern const std::size_t kInterjectionsSize;
extern const unsigned char kFunctionWordsText[];
extern const std::size_t kFunctionWordsSize;
}  // namespace pronounce::detail
