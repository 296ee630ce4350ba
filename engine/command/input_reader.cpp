/*
 * Picks one source of input from the options and hands it out in blocks that read() appends to the
 * caller's string. Joined arguments come first, then a named file, then standard input, and the
 * choice is final once the constructor returns.
 */
#include "input_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli.h"
#include "errors.h"

namespace engine {

InputReader::InputReader(const Options& o) {
    if (!o.text.empty()) {
        name_ = "the arguments";
        // Kept apart from arguments_, which read() empties to mark the end; without the flag the
        // second call would go on to the descriptor.
        argumentsGiven_ = true;
        for (std::size_t i = 0; i < o.text.size(); ++i) {
            if (i) arguments_ += ' ';
            arguments_ += o.text[i];
        }
        return;
    }
    if (o.file.empty() || o.file == "-") {
        name_ = "standard input";
        fd_ = STDIN_FILENO;
        return;
    }
    name_ = o.file;
    auto fail = [&](const std::string& why) { throw EngineError(kExitInput, "cannot read " + o.file + ": " + why); };
    fd_ = ::open(o.file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) fail(std::strerror(errno));
    ownsFd_ = true;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) fail(std::strerror(errno));
    // A device would be read as whatever it yields (a terminal, /dev/zero without end): not a file of text.
    if (S_ISDIR(st.st_mode)) fail("is a directory");
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) fail("is not a regular file");
}

InputReader::~InputReader() {
    // Standard input is not ours to close.
    if (ownsFd_) ::close(fd_);
}

bool InputReader::read(std::string& out, std::size_t limit) {
    if (argumentsGiven_) {
        if (arguments_.empty()) return false;
        // The arguments come as one block, whatever the limit.
        out += arguments_;
        arguments_.clear();
        return true;
    }
    const std::size_t at = out.size();
    // Room for a full block is made first and cut back to what arrived.
    out.resize(at + limit);
    for (;;) {
        const ssize_t n = ::read(fd_, out.data() + at, limit);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.resize(at);
            throw EngineError(kExitInput, "cannot read " + name_ + ": " + std::strerror(errno));
        }
        out.resize(at + static_cast<std::size_t>(n));
        // A short block, usual with a pipe, is not the end; only 0 bytes are.
        return n > 0;
    }
}

}  // namespace engine
