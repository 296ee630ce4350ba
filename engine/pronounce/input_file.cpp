#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "errors.h"

namespace engine {

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string readInputFile(const std::string& path, const std::string& what) {
    auto fail = [&](const std::string& why) {
        throw EngineError(kExitInput, "cannot read " + what + path + ": " + why);
    };
    // O_NONBLOCK: opening a FIFO that no process writes would otherwise block for ever.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) fail(std::strerror(errno));
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) fail(std::strerror(errno));
    // A device would be read as whatever it yields (a terminal, /dev/zero without end): not a file of text.
    if (S_ISDIR(st.st_mode)) fail("is a directory");
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) fail("is not a regular file");
    if (S_ISFIFO(st.st_mode)) {
        // A named FIFO may have no writer, now or ever; a pipe handed over as /dev/fd/N (a shell's <(...))
        // has one, and is read as a blocking read does.
        struct stat named {};
        if (::lstat(path.c_str(), &named) == 0 && S_ISFIFO(named.st_mode))
            fail("is a FIFO, not a regular file");
        ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
    }
    std::string data;
    if (S_ISREG(st.st_mode) && st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(std::strerror(errno));
        }
        data.append(chunk, static_cast<std::size_t>(n));
    }
    return data;
}

std::string readStream(std::FILE* in, const std::string& name) {
    std::string data;
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) data.append(chunk, n);
    if (std::ferror(in)) throw EngineError(kExitInput, "cannot read " + name);
    return data;
}

}  // namespace engine
