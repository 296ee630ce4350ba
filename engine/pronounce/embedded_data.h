// Reading the data files embedded at build time (data_files.h): their lines in turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data_files.h"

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
