/*
 * Runs a command as a child process whose standard streams are temporary files, and provides the
 * file helpers that tests need around it. The input is written in full before the fork and the
 * outputs are read only after the child has ended, so neither side can block on a full pipe. The
 * fortune functions list and join a collection of Italian texts through the same readFile.
 */
#include "run_command.h"

#include "scratch_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out << data;
}

std::string uniqueTempPath(const std::string& name) {
    return scratch::path(name);
}

namespace {

// mkstemp creates the file and writes the chosen name over the X's in `pattern` itself, so the
// returned string is the real path. The file stays until the caller unlinks it.
std::string tempPath(const char* what) {
    std::string pattern = "/tmp/nlp_it_e2e_" + std::string(what) + "_XXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
    return pattern;
}

}  // namespace

bool addressSpaceLimitsWork() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

CommandResult runCommand(const std::vector<std::string>& argv, const std::string& input,
                         const std::string& stdoutPath, unsigned long addressSpace) {
    const std::string in = tempPath("in");
    const std::string out = stdoutPath.empty() ? tempPath("out") : stdoutPath;
    const std::string err = tempPath("err");
    writeFile(in, input);

    // The pointers borrow from `argv`, which outlives the call; execv finds the end of the list by
    // the null pointer.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        int i = open(in.c_str(), O_RDONLY);
        // There is no O_CREAT, so a `stdoutPath` from the caller must already exist, or the child
        // ends with 126.
        int o = open(out.c_str(), O_WRONLY | O_TRUNC);
        int e = open(err.c_str(), O_WRONLY | O_TRUNC);
        if (i < 0 || o < 0 || e < 0) _exit(126);
        dup2(i, 0);
        dup2(o, 1);
        dup2(e, 2);
        // Set in the child, the limit spares the test process and carries over into the executed
        // command.
        if (addressSpace != 0) {
            const rlimit limit{addressSpace, addressSpace};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
        }
        // execv returns only on failure. It does not search PATH, so `argv[0]` must be a path.
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    CommandResult r;
    // A command killed by signal 9 gives 128 + 9 = 137.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = stdoutPath.empty() ? readFile(out) : std::string();
    r.err = readFile(err);
    unlink(in.c_str());
    if (stdoutPath.empty()) unlink(out.c_str());
    unlink(err.c_str());
    return r;
}

std::vector<std::string> fortuneFiles() {
    const std::string dir = "/usr/share/games/fortunes/it";
    std::vector<std::string> paths;
    if (DIR* d = opendir(dir.c_str())) {
        // The collections; their .dat indexes and .u8 links have a dot in the name.
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name[0] != '.' && name.find('.') == std::string::npos) paths.push_back(dir + "/" + name);
        }
        closedir(d);
    }
    // readdir gives no fixed order; sorting keeps the joined text the same from run to run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string fortunesText() {
    std::string all;
    for (const std::string& path : fortuneFiles()) all += readFile(path);
    return all;
}
