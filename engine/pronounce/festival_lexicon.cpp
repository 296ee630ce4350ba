#include "festival_lexicon.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace pronounce {

namespace {

// The out-of-order run at the end is looked for in this much of the file's end; in the Debian file it is
// 15 short lines.
constexpr std::size_t kTailWindow = 16 * 1024;
// The fingerprint's lines are this far apart: about a thousand over the Debian file.
constexpr std::size_t kSampleEvery = 32 * 1024;
// The file is read into memory in blocks of this size as look-ups reach them.
constexpr std::size_t kBlock = 16 * 1024;
// A look-up bisects marks this far apart (the first line after each, learnt when a search first reaches
// it), then reads the few lines between two in order. What a look-up costs is the cache lines it waits
// for, not its instructions: with marks 8 KB apart and the bytes between halved, each halving waited for a
// line of its own (memrchr alone was 13% of pipeline_bench's time); 512 bytes apart, the lines between two
// marks are asked for at once and then read in order. See firstNotBelow for what it paid.
constexpr std::size_t kMark = 512;
// A long line can put a mark's next line far from it: no more than this is asked for ahead.
constexpr std::size_t kPrefetchAtMost = 2048;

int compareWords(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
    if (c != 0) return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// The first eight bytes of a word, big-endian and padded with zeros: ordered as the words are.
uint64_t prefixKey(std::string_view w) {
    uint64_t k = 0;
    for (std::size_t i = 0; i < 8; ++i) k = (k << 8) | (i < w.size() ? static_cast<unsigned char>(w[i]) : 0u);
    return k;
}

void hashLine(uint64_t& h, std::string_view line) {
    for (unsigned char c : line) h = (h ^ c) * 0x100000001B3u;
    h = (h ^ '\n') * 0x100000001B3u;
}

// A text that reaches most of the file touches its 32 MB a 4 KB page at a time: asking for 2 MB pages where
// the kernel gives them only when asked took nlp-it --format ipa over fortunes-it from 11,200 page faults to
// 4,100 and from 195 ms to 183 ms (hyperfine, builds alternated, system time 26 ms to 14 ms). A hint only:
// refused, the pages stay small.
void adviseLargePages(char* buffer, std::size_t size) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kLarge = 2u << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(buffer) + kLarge - 1) & ~(kLarge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(buffer) + size) & ~(kLarge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)buffer;
    (void)size;
#endif
}

}  // namespace

std::string_view festivalLineWord(std::string_view line) {
    if (line.size() < 3 || line[0] != '(' || line[1] != '"') return {};
    const std::size_t end = line.find('"', 2);
    if (end == std::string_view::npos) return {};
    return line.substr(2, end - 2);
}

bool parseFestivalLine(std::string_view line, std::string_view& word, FestivalLexicon::Entry& entry) {
    word = festivalLineWord(line);
    if (word.empty()) return false;
    std::string_view rest = line.substr(word.size() + 3);  // ("word"
    if (rest.empty() || rest.front() != ' ') return false;
    rest.remove_prefix(1);
    const std::size_t space = rest.find(' ');
    if (space == 0 || space == std::string_view::npos) return false;
    entry.partOfSpeech = rest.substr(0, space);
    rest.remove_prefix(space + 1);
    // The syllables and the entry's closing bracket.
    if (rest.size() < 3 || rest.front() != '(' || rest.back() != ')') return false;
    entry.syllables = rest.substr(0, rest.size() - 1);
    return true;
}

bool toLatin1(std::u16string_view word, std::string& out) {
    out.resize(word.size());
    for (std::size_t k = 0; k < word.size(); ++k) {
        if (word[k] > 0xFF) {
            out.clear();
            return false;
        }
        out[k] = static_cast<char>(word[k]);
    }
    return true;
}

bool FestivalLexicon::open(const std::string& path) {
    close();
    path_ = path;
    problem_.clear();
    // O_NONBLOCK: a FIFO with no writer would block open() for ever; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem_ = std::strerror(errno);
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() {
            if (fd >= 0) ::close(fd);
        }
    } closer{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
        problem_ = st.st_size == 0 && S_ISREG(st.st_mode) ? "empty file" : "not a regular file";
        return false;
    }
    // Room for the whole file, filled a block at a time as look-ups reach it: reading all 32 MB at open made
    // nlp-it "ciao" take about 2.6 times as long as with --no-system-lexicon (hyperfine, 36 ms against
    // 14 ms on a loaded machine). Not zeroed first: the pages that no look-up reaches are never touched.
    size_ = static_cast<std::size_t>(st.st_size);
    bytes_ = std::make_unique_for_overwrite<char[]>(size_);
    data_ = bytes_.get();
    adviseLargePages(bytes_.get(), size_);
    loaded_ = std::make_unique<std::atomic<bool>[]>((size_ + kBlock - 1) / kBlock);
    fd_ = fd;
    closer.fd = -1;
    // The last block first: a file cut short since fstat is the lexicon that is left.
    const std::size_t lastBlock = (size_ - 1) / kBlock * kBlock;
    const std::size_t got = readAt(bytes_.get() + lastBlock, size_ - lastBlock, lastBlock);
    if (lastBlock + got < size_) size_ = lastBlock + got;
    if (size_ == 0) {
        close();
        problem_ = "empty file";
        return false;
    }
    if (got > 0) loaded_[lastBlock / kBlock].store(true, std::memory_order_release);

    const std::string_view header = line(0);
    if (header != "MNCL") {
        close();
        problem_ = "not a Festival lexicon (no MNCL first line)";
        return false;
    }
    bodyStart_ = nextLine(0);
    // A file cut short ends inside a line: that line is left out.
    if (data_[size_ - 1] != '\n') {
        std::size_t last = size_;
        while (last > bodyStart_ && (ensure(last - 1, last), data_[last - 1] != '\n')) --last;
        size_ = last;
        problem_ = "truncated: its last line is incomplete and left out";
    }
    findTail();
    tailStarts_.clear();
    tailWords_.clear();
    std::fill(std::begin(tailFirstBytes_), std::end(tailFirstBytes_), 0);
    for (std::size_t p = sortedEnd_; p < size_; p = nextLine(p)) {
        tailStarts_.push_back(p);
        tailWords_.push_back(festivalLineWord(line(p)));
        if (!tailWords_.back().empty()) {
            const auto first = static_cast<unsigned char>(tailWords_.back()[0]);
            tailFirstBytes_[first / 64] |= uint64_t{1} << (first % 64);
        }
    }
    // Sampling a line every 32 KB here instead took about a thousand reads, most of what starting
    // nlp-it "ciao" spent in the kernel (strace -c: 995 of its 1,300 system calls).
    markCount_ = (size_ + kMark - 1) / kMark;
    marks_.reset(static_cast<Mark*>(std::calloc(markCount_, sizeof(Mark))));
    if (!marks_) throw std::bad_alloc();
    return true;
}

uint64_t FestivalLexicon::fingerprint() const {
    if (fingerprinted_.load(std::memory_order_acquire)) return fingerprint_;
    std::lock_guard<std::mutex> lock(fingerprintMutex_);
    if (fingerprinted_.load(std::memory_order_relaxed)) return fingerprint_;
    if (data_ == nullptr) return 0;
    uint64_t h = 0xCBF29CE484222325u;
    hashLine(h, std::to_string(size_));
    hashLine(h, line(0));
    std::size_t last = 0;
    std::string text;
    for (std::size_t at = bodyStart_ + kSampleEvery; at < sortedEnd_; at += kSampleEvery) {
        const std::size_t start = peekLine(at - 1, text);
        if (start >= sortedEnd_) break;
        // The sample points inside a long line are passed over at once: scanning to its end again from
        // each of them made a file with a line of many megabytes quadratic.
        if (start > at) at += (start - at) / kSampleEvery * kSampleEvery;
        if (start == last) continue;
        last = start;
        hashLine(h, text);
    }
    for (std::size_t start : tailStarts_) hashLine(h, line(start));
    fingerprint_ = h;
    fingerprinted_.store(true, std::memory_order_release);
    return h;
}

std::size_t FestivalLexicon::readAt(char* to, std::size_t n, std::size_t at) const {
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd_, to + got, n - got, static_cast<off_t>(at + got));
        if (r == 0) break;
        if (r < 0) {
            if (errno == EINTR) continue;
            throw LexiconReadError("cannot read the system lexicon " + path_ + ": " + std::strerror(errno));
        }
        got += static_cast<std::size_t>(r);
    }
    return got;
}

void FestivalLexicon::ensure(std::size_t from, std::size_t to) const {
    for (std::size_t b = from / kBlock; b * kBlock < to; ++b)
        if (!loaded_[b].load(std::memory_order_acquire)) load(b);
}

void FestivalLexicon::load(std::size_t b) const {
    std::lock_guard<std::mutex> lock(loadMutex_);
    if (loaded_[b].load(std::memory_order_relaxed)) return;
    const std::size_t at = b * kBlock, n = std::min(kBlock, size_ - at);
    // Cut since it was opened: what it held is gone, and is not made up.
    if (readAt(bytes_.get() + at, n, at) < n)
        throw LexiconReadError("the system lexicon " + path_ + " was cut short while in use");
    loaded_[b].store(true, std::memory_order_release);
}

std::size_t FestivalLexicon::lineEnd(std::size_t start) const {
    for (std::size_t p = start; p < size_;) {
        const std::size_t end = std::min(size_, (p / kBlock + 1) * kBlock);
        ensure(p, end);
        if (const void* nl = std::memchr(data_ + p, '\n', end - p))
            return static_cast<std::size_t>(static_cast<const char*>(nl) - data_);
        p = end;
    }
    return size_;
}

std::size_t FestivalLexicon::peekLine(std::size_t from, std::string& text) const {
    // Read straight from the file in growing pieces, the blocks left as they are.
    text.clear();
    std::string piece;
    std::size_t start = std::string::npos;
    for (std::size_t at = from, n = 256; at < size_;
         at += piece.size(), n = std::min<std::size_t>(n * 2, 1 << 20)) {
        piece.resize(std::min(n, size_ - at));
        piece.resize(readAt(piece.data(), piece.size(), at));
        if (piece.empty()) break;
        std::string_view rest(piece);
        if (start == std::string::npos) {
            const std::size_t nl = rest.find('\n');
            if (nl == std::string_view::npos) continue;
            start = at + nl + 1;
            rest.remove_prefix(nl + 1);
        }
        const std::size_t nl = rest.find('\n');
        text.append(rest.substr(0, nl));
        if (nl != std::string_view::npos) break;
    }
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return start == std::string::npos ? size_ : start;
}

void FestivalLexicon::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    bytes_.reset();
    loaded_.reset();
    marks_.reset();
    markCount_ = 0;
    data_ = nullptr;
    size_ = 0;
    fingerprinted_.store(false, std::memory_order_relaxed);
}

void FestivalLexicon::FreeMarks::operator()(Mark* marks) const {
    std::free(marks);
}

// The line must be in memory up to its first '"' after the opening one or its '\n', whichever comes first:
// this reads no further. A word never spans lines: the quote is looked for in this line
// only, a byte at a time (words are short: this is what a look-up does most).
std::string_view FestivalLexicon::wordAt(std::size_t start) const {
    const char* from = data_ + start;
    if (from[0] != '(' || from[1] != '"') return {};
    from += 2;
    const char* p = from;
    while (*p != '"' && *p != '\n') ++p;
    if (*p != '"') return {};
    return {from, static_cast<std::size_t>(p - from)};
}

std::string_view FestivalLexicon::line(std::size_t start) const {
    const std::size_t end = lineEnd(start);
    std::string_view l(data_ + start, end - start);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    return l;
}

std::size_t FestivalLexicon::nextLine(std::size_t start) const {
    const std::size_t end = lineEnd(start);
    return end < size_ ? end + 1 : size_;
}

// Among the lines of the file's end, the sorted part stops at the first line that sorts after the smallest
// word of the disorder that follows it; everything from there on is read line by line.
void FestivalLexicon::findTail() {
    sortedEnd_ = size_;
    std::size_t start = size_ > kTailWindow ? size_ - kTailWindow : 0;
    if (start < bodyStart_) start = bodyStart_;
    if (start != bodyStart_) start = nextLine(start - 1);  // the first whole line
    std::vector<std::size_t> starts;
    for (std::size_t p = start; p < size_; p = nextLine(p)) starts.push_back(p);
    std::size_t firstBreak = 0;
    for (std::size_t k = 1; k < starts.size() && firstBreak == 0; ++k)
        if (compareWords(festivalLineWord(line(starts[k])), festivalLineWord(line(starts[k - 1]))) < 0)
            firstBreak = k;
    if (firstBreak == 0) return;
    std::string_view smallest = festivalLineWord(line(starts[firstBreak]));
    for (std::size_t k = firstBreak; k < starts.size(); ++k) {
        std::string_view w = festivalLineWord(line(starts[k]));
        if (compareWords(w, smallest) < 0) smallest = w;
    }
    for (std::size_t k = 0; k < starts.size(); ++k) {
        if (compareWords(festivalLineWord(line(starts[k])), smallest) > 0) {
            sortedEnd_ = starts[k];
            return;
        }
    }
}

// The first line that starts after the mark (the first entry line for mark 0), and its prefix
// key: learnt from the bytes after it (the line before the mark is not needed, unlike for the first line
// at or after its first byte) by the thread that first needs it, without a lock: threads that learn the
// same mark at once write the same values, the key before the start, so that a start seen has its key.
// Under a lock, with the marks 512 bytes apart, nlp-it --jobs 8 over fortunes-it made twice the futex
// calls (strace -c: 7,300 to 8,900 against 4,100 to 4,600 without it, 4,200 with 8 KB marks). A long line
// passes over several marks: they are all given its end at once, so that no byte is scanned twice.
std::size_t FestivalLexicon::markFirst(std::size_t mark) const {
    if (mark == 0) return bodyStart_;
    std::size_t start = std::atomic_ref(marks_[mark].start).load(std::memory_order_acquire);
    if (start == 0) {
        learnMarkFirst(mark);
        start = std::atomic_ref(marks_[mark].start).load(std::memory_order_acquire);
    }
    return start;
}

void FestivalLexicon::learnMarkFirst(std::size_t mark) const {
    const std::size_t start = nextLine(mark * kMark);
    // prefixKey(wordAt(start)) in one pass, reading as far as wordAt does: to the word's closing quote or
    // the line's end (every sorted line has one).
    uint64_t key = 0;
    if (start < sortedEnd_) {
        ensure(start, std::min(size_, start + 2));
        if (data_[start] == '(' && data_[start + 1] == '"') {
            uint64_t bytes = 0;
            unsigned n = 0;
            for (std::size_t p = start + 2;; ++p) {
                if (p % kBlock == 0) ensure(p, p + 1);
                const auto c = static_cast<unsigned char>(data_[p]);
                if (c == '"') {
                    key = n == 0 ? 0 : bytes << (8 * (8 - n));
                    break;
                }
                if (c == '\n') break;  // no closing quote: no word
                if (n < 8) bytes = bytes << 8 | c, ++n;
            }
        }
    }
    for (std::size_t b = mark; b < markCount_ && b * kMark < start; ++b) {
        if (std::atomic_ref(marks_[b].start).load(std::memory_order_relaxed) != 0) continue;
        std::atomic_ref(marks_[b].key).store(key, std::memory_order_relaxed);
        std::atomic_ref(marks_[b].start).store(start, std::memory_order_release);
    }
}

// compareWords(wordAt(start), word) < 0 without taking the word out first: the bytes are compared in
// place, and the rest of the line's word is scanned only when it is not below (a line without a closing
// quote has no word, which is below every word). Reads as far as wordAt does. `word` holds no '"' and no
// '\n': every byte that matches is inside the line's word.
bool FestivalLexicon::lineBelow(std::size_t start, std::string_view word) const {
    const auto* p = reinterpret_cast<const unsigned char*>(data_ + start);
    if (p[0] != '(' || p[1] != '"') return true;
    p += 2;
    const auto* w = reinterpret_cast<const unsigned char*>(word.data());
    std::size_t i = 0;
    while (i < word.size() && p[i] == w[i]) ++i;
    // A proper prefix of `word`, no word at all, or a smaller byte.
    if (i < word.size() && (p[i] == '"' || p[i] == '\n' || p[i] < w[i])) return true;
    for (p += i;; ++p) {
        if (*p == '"') return false;
        if (*p == '\n') return true;
    }
}

// Whether the line's word is `word` (which holds no '"' and no '\n'), reading no further than its first
// byte that differs, or the byte after `word`.
bool FestivalLexicon::lineHolds(std::size_t start, std::string_view word) const {
    const char* p = data_ + start;
    if (p[0] != '(' || p[1] != '"') return false;
    p += 2;
    for (char c : word)
        if (*p++ != c) return false;
    return *p == '"';
}

// The first line in [lo, hi) whose word is not below `word` (hi when there is none), reading the lines in
// order. The stretch is a mark apart, about seven lines; its cache lines are all asked for first, so that
// the waits for them overlap instead of following one another. Against halving 8 KB stretches (a wait per
// halving), on a loaded machine (load average 18 to 21), pinned: pipeline_bench pipeline/nlp_it 192 ms to
// 168.5 ms, the look-up's share of its CPU time 19% to 11% (perf cpu-clock); nlp-it --format ipa over
// fortunes-it 216 ms to 207 ms (hyperfine) for 0.2% more instructions (callgrind), over the Italian
// manual pages, which the distance was not chosen on, 242 ms to 240 ms.
std::size_t FestivalLexicon::firstNotBelow(std::string_view word, std::size_t lo, std::size_t hi) const {
    // Every line before lo is below `word`; the line at hi (when hi < sortedEnd_) is not. lo and hi start
    // lines or hi ends the sorted part: the byte before hi is a '\n', which bounds every scan here.
    ensure(lo, hi);
    for (std::size_t q = lo; q < hi && q < lo + kPrefetchAtMost; q += 64) __builtin_prefetch(data_ + q);
    for (std::size_t p = lo; p < hi;) {
        if (!lineBelow(p, word)) return p;
        p = static_cast<std::size_t>(static_cast<const char*>(std::memchr(data_ + p, '\n', hi - p)) - data_) +
            1;
    }
    return hi;
}

bool FestivalLexicon::find(std::string_view word, std::vector<Entry>& out) const {
    if (data_ == nullptr || word.empty()) return false;
    // No line's word holds a quote or a line end.
    for (char c : word)
        if (c == '"' || c == '\n') return false;
    const std::size_t before = out.size();
    Entry entry;
    std::string_view w;
    if (bodyStart_ < sortedEnd_) {
        // The last mark whose first line is below `word` (or the first mark), by the words' first eight
        // bytes, then whole when they are the same.
        const uint64_t key = prefixKey(word);
        std::size_t lo = 0, hi = (sortedEnd_ - 1) / kMark + 1;
        const std::size_t marks = hi;
        while (hi - lo > 1) {
            const std::size_t mid = lo + (hi - lo) / 2;
            std::size_t start = std::atomic_ref(marks_[mid].start).load(std::memory_order_acquire);
            if (start == 0) start = markFirst(mid);
            bool below = false;
            if (start < sortedEnd_) {
                const uint64_t first = std::atomic_ref(marks_[mid].key).load(std::memory_order_relaxed);
                below = first != key ? first < key : lineBelow(start, word);
            }
            (below ? lo : hi) = mid;
        }
        const std::size_t to = hi < marks ? std::min(markFirst(hi), sortedEnd_) : sortedEnd_;
        // The word's lines, the first of them (if any) at the first line not below it. A line's word is
        // compared in place, as far as the word goes, before the line is read to its end.
        for (std::size_t p = firstNotBelow(word, markFirst(lo), to); p < sortedEnd_;) {
            ensure(p, std::min(sortedEnd_, p + word.size() + 3));
            if (!lineHolds(p, word)) break;
            const std::size_t end = lineEnd(p);
            std::string_view l(data_ + p, end - p);
            if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
            if (parseFestivalLine(l, w, entry)) out.push_back(entry);
            p = end + 1;
        }
    }
    const auto first = static_cast<unsigned char>(word[0]);
    if ((tailFirstBytes_[first / 64] >> (first % 64) & 1) == 0) return out.size() > before;
    for (std::size_t k = 0; k < tailWords_.size(); ++k)
        if (tailWords_[k] == word && parseFestivalLine(line(tailStarts_[k]), w, entry)) out.push_back(entry);
    return out.size() > before;
}

}  // namespace pronounce
