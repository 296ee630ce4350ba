/*
 * Delivers the input as blocks of UTF-8 appended to the caller's string. The constructor picks one
 * source, with arguments before standard input or a file, and opens a converter if the encoding
 * needs one. Each read appends raw bytes and then converts just that new tail in place, so text
 * the caller already holds stays untouched. Failures are thrown as EngineError with the source's
 * name or encoding in the message.
 */
#include "input_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unicode/ucnv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "cli.h"
#include "errors.h"

namespace engine {

InputReader::InputReader(const Options& o) {
    if (o.encoding == "latin1" || o.encoding == "cp1252") {
        UErrorCode status = U_ZERO_ERROR;
        converter_ = ucnv_open(o.encoding == "latin1" ? "ISO-8859-1" : "windows-1252", &status);
        if (U_FAILURE(status) || !converter_)
            throw EngineError(kExitFailure,
                              "cannot open the " + o.encoding + " converter: " + u_errorName(status));
        // A byte the encoding leaves undefined is an error, not a silent substitute.
        ucnv_setToUCallBack(converter_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        encodingName_ = o.encoding == "latin1" ? "Latin-1" : "Windows-1252";
    }
    if (!o.text.empty()) {
        name_ = "the arguments";
        // Kept apart from arguments_, which is emptied once read. A single empty argument also
        // sets it, so read reports the end at once instead of turning to standard input.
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
    auto fail = [&](const std::string& why) {
        throw EngineError(kExitInput, "cannot read " + o.file + ": " + why);
    };
    fd_ = ::open(o.file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) fail(std::strerror(errno));
    // Set only for a descriptor opened here; standard input is left open by the destructor.
    ownsFd_ = true;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) fail(std::strerror(errno));
    // A device would be read as whatever it yields (a terminal, /dev/zero without end): not a file of text.
    if (S_ISDIR(st.st_mode)) fail("is a directory");
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) fail("is not a regular file");
}

InputReader::~InputReader() {
    if (ownsFd_) ::close(fd_);
    if (converter_) ucnv_close(converter_);
}

// Latin-1 and Windows-1252 give one character a byte: every block converts whole.
void InputReader::convert(std::string& out, std::size_t from) {
    if (!converter_ || from == out.size()) return;
    raw_.assign(out, from, std::string::npos);
    // Three bytes of UTF-8 are the most one input byte can need: 0x80 in Windows-1252 is the euro
    // sign, E2 82 AC. The source is copied to raw_ first because the result overwrites it.
    out.resize(from + raw_.size() * 3);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n =
        ucnv_toAlgorithmic(UCNV_UTF8, converter_, out.data() + from, static_cast<int32_t>(out.size() - from),
                           raw_.data(), static_cast<int32_t>(raw_.size()), &status);
    if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
    if (U_FAILURE(status)) {
        // Find the byte the converter stopped at, one at a time, for the message.
        std::size_t at = 0;
        for (; at < raw_.size(); ++at) {
            char one[8];
            UErrorCode s = U_ZERO_ERROR;
            ucnv_toAlgorithmic(UCNV_UTF8, converter_, one, sizeof one, raw_.data() + at, 1, &s);
            if (U_FAILURE(s)) break;
        }
        char byte[8];
        // If no byte fails alone, at equals the block's size and the message shows 0x00.
        std::snprintf(byte, sizeof byte, "0x%02X",
                      at < raw_.size() ? static_cast<unsigned char>(raw_[at]) : 0);
        throw EngineError(kExitInput, "byte " + std::string(byte) + " at byte " +
                                          std::to_string(offset_ + at) + " of " + name_ + " is not " +
                                          encodingName_);
    }
    out.resize(from + static_cast<std::size_t>(n));
    // Counts input bytes, not the longer UTF-8. After a first block of 65536 bytes, a bad byte at
    // index 10 of the next is reported at byte 65546.
    offset_ += raw_.size();
}

bool InputReader::read(std::string& out, std::size_t limit) {
    if (argumentsGiven_) {
        if (arguments_.empty()) return false;
        const std::size_t at = out.size();
        // The arguments come whole, whatever the limit, and the next call returns false.
        out += arguments_;
        arguments_.clear();
        convert(out, at);
        return true;
    }
    const std::size_t at = out.size();
    // Room is made first so that the system call writes straight into the string; the resize below
    // cuts it to what arrived.
    out.resize(at + limit);
    for (;;) {
        const ssize_t n = ::read(fd_, out.data() + at, limit);
        // A signal interrupted the call before any data came, so it is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Takes back the unused room, so the caller's string is as it was before the call.
            out.resize(at);
            throw EngineError(kExitInput, "cannot read " + name_ + ": " + std::strerror(errno));
        }
        out.resize(at + static_cast<std::size_t>(n));
        convert(out, at);
        // Only zero bytes mean the end; a pipe may well give fewer than the limit with more to
        // follow.
        return n > 0;
    }
}

}  // namespace engine
