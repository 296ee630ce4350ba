// A directory of this test process's own for the files its tests write. It is made on first use under
// TMPDIR (or /tmp) and removed with everything in it when the process exits, so that runs of the tests
// leave nothing behind, and builds whose tests run at the same time never share a file.
#ifndef NLP_IT_TESTS_SCRATCH_DIR_H
#define NLP_IT_TESTS_SCRATCH_DIR_H

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace scratch {

class Directory {
  public:
    Directory() : owner_(getpid()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/nlp_it_test_XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
        path_ = pattern;
    }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    // Only the process that made it removes it: a forked child that exits must not take it away.
    ~Directory() {
        if (getpid() != owner_) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    pid_t owner_;
    std::string path_;
};

inline const std::string& directory() {
    static const Directory made;
    return made.path();
}

// The path of a file named `name` in the directory.
inline std::string path(const std::string& name) {
    return directory() + "/" + name;
}

}  // namespace scratch

#endif  // NLP_IT_TESTS_SCRATCH_DIR_H
