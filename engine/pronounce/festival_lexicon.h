// The Italian Festival lexicon (festlex-ifd), read into memory a block at a time as look-ups reach it and
// binary-searched there. It is read rather than mapped: a mapped file cut short while in use killed the
// process with SIGBUS; read, a block it no longer holds is an error naming the file.
//
// File layout: a first line "MNCL", then one entry a line, ("casa" S-FS (((k a1) 1) ((s a) 0))): the word in
// Latin-1, a part of speech, the syllables. The lines are sorted by the bytes of the word, except a short run
// at the end of the file; a word's entries (one per part of speech) are adjacent.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pronounce {

// A lexicon file that could not be read to its end: bad input naming the file (exit 2), not a missing
// lexicon to go on without.
struct LexiconReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class FestivalLexicon {
  public:
    // Where the Debian package festlex-ifd puts it.
    static constexpr const char* kStandardPath = "/usr/share/festival/dicts/ifd/lex.out";

    FestivalLexicon() = default;
    ~FestivalLexicon() { close(); }
    FestivalLexicon(const FestivalLexicon&) = delete;
    FestivalLexicon& operator=(const FestivalLexicon&) = delete;

    // Opens the file and reads its header and its end, nothing more: a look-up reads the blocks it reaches.
    // When it cannot be used (missing, not a regular file, not a Festival lexicon) the
    // lexicon stays empty and problem() says why. A read that fails (here or in find(), as when the file
    // was cut short since) throws LexiconReadError naming the file; out of memory throws std::bad_alloc. A
    // FIFO never blocks the open.
    bool open(const std::string& path);
    bool isOpen() const { return data_ != nullptr; }
    // Why the file could not be used, or what is wrong with it while it is used (a cut last line).
    const std::string& problem() const { return problem_; }
    const std::string& path() const { return path_; }
    // The file's size in bytes and a hash of its header, of the first whole line of every 32 KB and of its
    // unsorted last lines (FNV-1a, 64 bits), so that what a run used can be named without reading 32 MB. A
    // change that keeps the size and all of those lines is not seen. Taken the first time it is asked for
    // (a thousand small reads that most runs have no use for), then kept; a failed read throws
    // LexiconReadError.
    std::size_t size() const { return size_; }
    uint64_t fingerprint() const;

    struct Entry {
        std::string_view partOfSpeech;
        std::string_view syllables;  // "(((k a1) 1) ((s a) 0))"
    };
    // Appends the entries of `word` (Latin-1 bytes, lower case) in file order; false when there are none. The
    // blocks it searches are read the first time, each once whichever thread comes first, so one open lexicon
    // serves any number of threads.
    bool find(std::string_view word, std::vector<Entry>& out) const;

  private:
    std::string_view line(std::size_t start) const;
    std::string_view wordAt(std::size_t start) const;
    std::size_t nextLine(std::size_t start) const;
    void findTail();
    std::size_t readAt(char* to, std::size_t n, std::size_t at) const;
    void ensure(std::size_t from, std::size_t to) const;  // the blocks of [from, to) in memory
    void load(std::size_t block) const;                   // with loadMutex_ held
    std::size_t lineEnd(std::size_t start) const;         // the line's '\n', or size_
    std::size_t peekLine(std::size_t from, std::string& text) const;
    void close();
    std::size_t markFirst(std::size_t mark) const;
    void learnMarkFirst(std::size_t mark) const;
    bool lineBelow(std::size_t start, std::string_view word) const;
    bool lineHolds(std::size_t start, std::string_view word) const;
    std::size_t firstNotBelow(std::string_view word, std::size_t lo, std::size_t hi) const;

    int fd_ = -1;
    std::unique_ptr<char[]> bytes_;
    std::unique_ptr<std::atomic<bool>[]> loaded_;  // one flag a block
    mutable std::mutex loadMutex_;                 // a lock, not call_once: a failed read throws
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t bodyStart_ = 0;  // the first entry line
    std::size_t sortedEnd_ = 0;  // the sorted lines end here; the rest is read one by one
    // A look-up bisects marks (every 512 bytes) by the first whole line that starts after each (0 while not
    // yet known: no entry starts at 0) and the first eight bytes of its word; each is learnt when a search
    // first reaches it, so that opening reads nothing it does not need. Both side by side, so that a step
    // reads one cache line; read and written through std::atomic_ref. calloc'd: the pages of the marks no
    // search reaches are never touched.
    struct Mark {
        std::size_t start;
        uint64_t key;
    };
    struct FreeMarks {
        void operator()(Mark* marks) const;
    };
    std::unique_ptr<Mark[], FreeMarks> marks_;
    std::size_t markCount_ = 0;
    std::vector<std::size_t> tailStarts_;  // the lines after the sorted part, read one by one
    std::vector<std::string_view> tailWords_;
    uint64_t tailFirstBytes_[4] = {};  // the first bytes of tailWords_, a bit each: most words skip the tail
    std::string path_;
    std::string problem_;
    mutable std::mutex fingerprintMutex_;
    mutable std::atomic<bool> fingerprinted_{false};
    mutable uint64_t fingerprint_ = 0;
};

// The word of an entry line: the bytes between ("  and the next ", empty for a line of another shape.
std::string_view festivalLineWord(std::string_view line);

// Parses an entry line; false when it has another shape.
bool parseFestivalLine(std::string_view line, std::string_view& word, FestivalLexicon::Entry& entry);

// The word in the lexicon's encoding: false (out empty) when it holds a character outside Latin-1.
bool toLatin1(std::u16string_view word, std::string& out);

}  // namespace pronounce
