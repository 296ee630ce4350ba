#include "output_cursor.h"

namespace engine {

// A step of 1 KB, not 4 KB: most sentences write less, and what the string grows ahead is zeroed first
// (--format tree over fortunes-it 2,600.0 M instructions to 2,452.7 M with the names' test below it).
CursorPlace growOutput(std::string& out, char* to) {
    const auto used = static_cast<std::size_t>(to - out.data());
    out.resize(used + 1024);
    return CursorPlace{out.data() + used, out.data() + out.size() - kCursorStep};
}

}  // namespace engine
