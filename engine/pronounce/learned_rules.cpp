#include "learned_rules.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

namespace pronounce::detail {

namespace {

constexpr std::size_t kContext = 3;  // letters on each side, as learn_rules.py takes them

enum class LineKind : uint8_t { kNone, kStress, kUnknown, kS, kZ, kMalformed };

// One line of the file, read.
struct Line {
    LineKind kind = LineKind::kNone;
    std::string_view key;
    LearnedRules::Stress stress{};  // stress and unknown lines
    char label = 0;                 // s and z lines: 's' or 'z', 't' or 'd'
};

// The first tab at or after `p`, or `end`.
const char* toTab(const char* p, const char* end) {
    while (p != end && *p != '\t') ++p;
    return p;
}

bool startsWith(const char* p, const char* end, std::string_view prefix) {
    return static_cast<std::size_t>(end - p) >= prefix.size() &&
           std::memcmp(p, prefix.data(), prefix.size()) == 0;
}

// "kind <TAB> key <TAB> label [<TAB> counts]"; comments and empty lines are kNone. By pointer rather than
// with string_view's find and from_chars, which cost 180 instructions a line where this takes 120
// (callgrind).
Line readLine(const char* p, const char* end) {
    Line r;
    if (p == end || *p == '#') return r;
    r.kind = LineKind::kMalformed;
    LineKind kind;
    if (startsWith(p, end, "stress\t")) {
        kind = LineKind::kStress, p += 7;
    } else if (startsWith(p, end, "unknown\t")) {
        kind = LineKind::kUnknown, p += 8;
    } else if (end - p >= 2 && (*p == 's' || *p == 'z') && p[1] == '\t') {
        kind = *p == 's' ? LineKind::kS : LineKind::kZ, p += 2;
    } else {
        return r;
    }
    const char* const keyEnd = toTab(p, end);
    if (keyEnd == end) return r;
    r.key = std::string_view(p, static_cast<std::size_t>(keyEnd - p));
    const char* const label = keyEnd + 1;
    const char* const labelEnd = toTab(label, end);
    const std::size_t length = static_cast<std::size_t>(labelEnd - label);
    if (kind == LineKind::kStress || kind == LineKind::kUnknown) {
        // Letters from the end, below 64, then the quality.
        unsigned fromEnd = 0;
        const char* q = label;
        for (; q != labelEnd && *q >= '0' && *q <= '9' && fromEnd < 64; ++q)
            fromEnd = fromEnd * 10 + (*q - '0');
        if (q == label || q + 1 != labelEnd || fromEnd >= 64) return r;
        if (*q != 'e' && *q != 'E' && *q != 'o' && *q != 'O' && *q != '-') return r;
        r.stress = {static_cast<uint8_t>(fromEnd), *q};
    } else if (kind == LineKind::kS) {
        if (length != 1 || (*label != 's' && *label != 'z')) return r;
        r.label = *label;
    } else {
        if (length != 2 || !(startsWith(label, labelEnd, "ts") || startsWith(label, labelEnd, "dz")))
            return r;
        r.label = *label;
    }
    r.kind = kind;
    return r;
}

// Calls `f(number, line)` for each line read, numbered from 1, but for the lines of `skip` (kStress or
// kUnknown), passed over unread: in a text checked already they are the lines that start "st" or "u" (a
// look at the first letters rather than a comparison of the prefix, 1.1 M instructions of 12 M).
template <class F>
void forEachLine(std::string_view text, F f, LineKind skip = LineKind::kNone) {
    uint32_t number = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (eol == nullptr) eol = end;
        ++number;
        const bool skipped = skip == LineKind::kUnknown  ? p != eol && *p == 'u'
                             : skip == LineKind::kStress ? eol - p >= 2 && p[0] == 's' && p[1] == 't'
                                                         : false;
        if (!skipped) f(number, readLine(p, eol));
        p = eol == end ? end : eol + 1;
    }
}

bool isVowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

char contextLookup(const TextTable<char>& table, std::string_view word, std::size_t k) {
    std::string key;
    for (std::size_t n = kContext; n >= 1; --n) {
        key.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(k) - static_cast<std::ptrdiff_t>(n) +
                                      static_cast<std::ptrdiff_t>(i);
            key += at < 0 ? '#' : word[static_cast<std::size_t>(at)];
        }
        key += '_';
        for (std::size_t i = 1; i <= n; ++i) key += k + i < word.size() ? word[k + i] : '#';
        if (const char* found = table.find(key)) return *found;
    }
    return 0;
}

}  // namespace

LearnedLineCounts checkLearnedRules(std::string_view text) {
    LearnedLineCounts counts;
    forEachLine(text, [&](uint32_t number, const Line& line) {
        switch (line.kind) {
            case LineKind::kNone:
                break;
            case LineKind::kStress:
                ++counts.stress;
                break;
            case LineKind::kUnknown:
                ++counts.unknown;
                break;
            case LineKind::kS:
                ++counts.s;
                break;
            case LineKind::kZ:
                ++counts.z;
                break;
            case LineKind::kMalformed:
                counts.rejectedLines.push_back(number);
                break;
        }
    });
    return counts;
}

void parseLearnedTables(std::string_view text, LearnedRules& any, LearnedRules& unknown,
                        const LearnedLineCounts* counts) {
    if (counts) {
        any.stress.reserve(counts->stress);
        unknown.stress.reserve(counts->unknown);
        for (LearnedRules* r : {&any, &unknown}) {
            r->s.reserve(counts->s);
            r->z.reserve(counts->z);
        }
    }
    forEachLine(text, [&](uint32_t number, const Line& line) {
        switch (line.kind) {
            case LineKind::kNone:
                break;
            case LineKind::kStress:
            case LineKind::kUnknown: {
                LearnedRules& r = line.kind == LineKind::kUnknown ? unknown : any;
                r.stress.set(line.key, line.stress);
                if (line.key.size() > r.longestSuffix) r.longestSuffix = line.key.size();
                break;
            }
            case LineKind::kS:
                any.s.set(line.key, line.label);
                unknown.s.set(line.key, line.label);
                break;
            case LineKind::kZ:
                any.z.set(line.key, line.label);
                unknown.z.set(line.key, line.label);
                break;
            case LineKind::kMalformed:
                any.rejectedLines.push_back(number);
                unknown.rejectedLines.push_back(number);
                break;
        }
    });
}

uint64_t learnedRulesFingerprint(std::string_view text) {
    // Four lanes of 8-byte words, so that the multiplications overlap: 575 KB in about 30 microseconds.
    // Each step is one-to-one in its lane, hence the one-word guarantee.
    constexpr uint64_t kOdd = 0x9E3779B97F4A7C15u;
    uint64_t lane[4] = {1, 2, 3, 4};
    const char* p = text.data();
    std::size_t i = 0;
    for (; i + 32 <= text.size(); i += 32)
        for (int j = 0; j < 4; ++j) {
            uint64_t word;
            std::memcpy(&word, p + i + 8 * j, sizeof word);
            lane[j] = (lane[j] ^ word) * kOdd;
            lane[j] ^= lane[j] >> 31;
        }
    uint64_t h = text.size();
    for (uint64_t l : lane) {
        h = (h ^ l) * kOdd;
        h ^= h >> 29;
    }
    for (; i < text.size(); ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 0x100000001B3u;
    return h ^ (h >> 32);
}

LearnedStamp stampOf(std::string_view text, const LearnedLineCounts& counts) {
    LearnedStamp stamp;
    stamp.size = text.size();
    stamp.fingerprint = learnedRulesFingerprint(text);
    stamp.counts.stress = counts.stress;
    stamp.counts.unknown = counts.unknown;
    stamp.counts.s = counts.s;
    stamp.counts.z = counts.z;
    return stamp;
}

std::string formatLearnedStamp(const LearnedStamp& stamp, std::string_view tableName) {
    char numbers[256];
    std::snprintf(numbers, sizeof numbers,
                  "size %zu\nfingerprint %016" PRIx64 "\nstress %zu unknown %zu s %zu z %zu\n", stamp.size,
                  stamp.fingerprint, stamp.counts.stress, stamp.counts.unknown, stamp.counts.s,
                  stamp.counts.z);
    return "# " + std::string(tableName) +
           " beside this file, as checked: its size in bytes and fingerprint, then its well-formed lines of\n"
           "# each kind. A text that matches them is not checked again when read; any other is.\n" +
           numbers;
}

namespace {

// Reads a stamp's fields in the one order they are written.
struct StampReader {
    const char* p;
    const char* end;
    bool literal(std::string_view word) {
        if (!startsWith(p, end, word)) return false;
        p += word.size();
        return true;
    }
    bool decimal(std::size_t& value) {
        const char* const first = p;
        value = 0;
        for (; p != end && *p >= '0' && *p <= '9'; ++p) {
            if (value > (SIZE_MAX - 9) / 10) return false;
            value = value * 10 + static_cast<std::size_t>(*p - '0');
        }
        return p != first;
    }
    bool hex16(uint64_t& value) {
        value = 0;
        for (int i = 0; i < 16; ++i, ++p) {
            if (p == end) return false;
            const char c = *p;
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) return false;
            value = value << 4 | static_cast<uint64_t>(digit);
        }
        return true;
    }
};

}  // namespace

bool parseLearnedStamp(std::string_view stampText, LearnedStamp& out) {
    StampReader r{stampText.data(), stampText.data() + stampText.size()};
    while (r.p != r.end && *r.p == '#') {
        const void* eol = std::memchr(r.p, '\n', static_cast<std::size_t>(r.end - r.p));
        if (eol == nullptr) return false;
        r.p = static_cast<const char*>(eol) + 1;
    }
    LearnedStamp s;
    const bool whole = r.literal("size ") && r.decimal(s.size) && r.literal("\nfingerprint ") &&
                       r.hex16(s.fingerprint) && r.literal("\nstress ") && r.decimal(s.counts.stress) &&
                       r.literal(" unknown ") && r.decimal(s.counts.unknown) && r.literal(" s ") &&
                       r.decimal(s.counts.s) && r.literal(" z ") && r.decimal(s.counts.z) &&
                       r.literal("\n") && r.p == r.end;
    if (whole) out = s;
    return whole;
}

bool stampMatches(const LearnedStamp& stamp, std::string_view text) {
    // No more lines than bytes: each count is checked alone first, so that the sum cannot wrap.
    const LearnedLineCounts& c = stamp.counts;
    for (std::size_t n : {c.stress, c.unknown, c.s, c.z})
        if (n > text.size()) return false;
    if (c.stress + c.unknown + c.s + c.z > text.size()) return false;
    return stamp.size == text.size() && learnedRulesFingerprint(text) == stamp.fingerprint;
}

void parseLearnedTable(std::string_view text, bool unknownWords, LearnedRules& out,
                       const LearnedLineCounts& counts) {
    out.stress.reserve(unknownWords ? counts.unknown : counts.stress);
    out.s.reserve(counts.s);
    out.z.reserve(counts.z);
    const LineKind own = unknownWords ? LineKind::kUnknown : LineKind::kStress;
    forEachLine(
        text,
        [&](uint32_t, const Line& line) {
            if (line.kind == own) {
                out.stress.set(line.key, line.stress);
                if (line.key.size() > out.longestSuffix) out.longestSuffix = line.key.size();
            } else if (line.kind == LineKind::kS) {
                out.s.set(line.key, line.label);
            } else if (line.kind == LineKind::kZ) {
                out.z.set(line.key, line.label);
            }
        },
        unknownWords ? LineKind::kStress : LineKind::kUnknown);
}

LearnedRules parseLearnedRules(std::string_view text, bool unknownWords) {
    LearnedRules any, unknown;
    parseLearnedTables(text, any, unknown);
    return unknownWords ? unknown : any;
}

bool learnedStress(const LearnedRules& rules, std::string_view word, std::size_t& letter, char& quality) {
    for (std::size_t n = std::min(rules.longestSuffix, word.size());; --n) {
        if (const LearnedRules::Stress* found = rules.stress.find(word.substr(word.size() - n))) {
            if (found->fromEnd >= word.size()) return false;
            letter = word.size() - 1 - found->fromEnd;
            quality = found->quality;
            return isVowel(word[letter]);
        }
        if (n == 0) return false;
    }
}

char learnedS(const LearnedRules& rules, std::string_view word, std::size_t k) {
    return contextLookup(rules.s, word, k);
}
char learnedZ(const LearnedRules& rules, std::string_view word, std::size_t k) {
    return contextLookup(rules.z, word, k);
}

}  // namespace pronounce::detail

namespace pronounce {

namespace {

std::string binaryDir() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&defaultLearnedRulesPath), &info) == 0 || !info.dli_fname) return {};
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::canonical(info.dli_fname, ec);
    // Out of memory is no missing directory: the rules would go without their learned tables.
    if (ec == std::errc::not_enough_memory) throw std::bad_alloc();
    return ec ? std::string() : self.parent_path().string();
}

bool within(const std::string& dir, const std::string& root) {
    std::error_code ec;
    const std::filesystem::path r = std::filesystem::weakly_canonical(root, ec);
    if (ec == std::errc::not_enough_memory) throw std::bad_alloc();
    if (ec || dir.empty()) return false;
    const std::string prefix = r.string() + "/";
    return (dir + "/").rfind(prefix, 0) == 0;
}

}  // namespace

std::string defaultLearnedRulesPath() {
    const std::string dir = binaryDir();
#ifdef NLP_IT_BUILD_TREE
    // A binary of the build tree (library, command or test) reads the build's copy.
    if (within(dir, NLP_IT_BUILD_TREE)) return NLP_IT_BUILD_TREE "/share/nlp_it/learned_rules.txt";
#endif
    if (dir.empty()) return {};
    return (std::filesystem::path(dir).parent_path() / "share" / "nlp_it" / "learned_rules.txt").string();
}

LearnedTables::LearnedTables(std::string path, Bytes text, detail::LearnedLineCounts counts, bool stamped)
    : path_(std::move(path)), text_(std::move(text)), counts_(std::move(counts)), stamped_(stamped) {}

const detail::LearnedRules& LearnedTables::built(bool unknownWords) const {
    Table& t = unknownWords ? unknown_ : any_;
    if (t.ready.load(std::memory_order_acquire)) return t.rules;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!t.ready.load(std::memory_order_relaxed)) {
        // Built aside, so that a failed allocation leaves nothing half made for the next try.
        detail::LearnedRules rules;
        detail::parseLearnedTable(text(), unknownWords, rules, counts_);
        t.rules = std::move(rules);
        t.ready.store(true, std::memory_order_release);
    }
    return t.rules;
}

namespace {

// The whole file in one read where it is a regular file, into a buffer not zeroed first (zeroing the
// 576 KB cost nlp-it "ciao" 0.6 M of its 6.1 M instructions, callgrind). False when it cannot be opened,
// is a directory or a read fails (`readError` then).
bool readWhole(const std::string& path, LearnedTables::Bytes& bytes, bool& readError) {
    readError = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    if (ok) {
        // A pipe or a file that grew since has no size to trust: the buffer grows as the read goes on.
        std::size_t room =
            S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 1 << 16;
        bytes.data = std::make_unique_for_overwrite<char[]>(room);
        bytes.size = 0;
        for (;;) {
            if (bytes.size == room) {
                auto larger = std::make_unique_for_overwrite<char[]>(room * 2);
                std::memcpy(larger.get(), bytes.data.get(), bytes.size);
                bytes.data = std::move(larger);
                room *= 2;
            }
            const ssize_t n = ::read(fd, bytes.data.get() + bytes.size, room - bytes.size);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                // A directory some systems let open reads as EISDIR: unreadable, as one that fstat shows.
                if (errno == EISDIR)
                    ok = false;
                else
                    readError = true;
                break;
            }
            bytes.size += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace

namespace {

// The stamp at `path`, when there is one that reads whole. Small: anything longer than a stamp's few lines
// is none.
bool readStamp(const std::string& path, detail::LearnedStamp& stamp) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[512];
    std::size_t size = 0;
    bool ok = true;
    while (ok) {
        const ssize_t n = ::read(fd, buffer + size, sizeof buffer - size);
        if (n == 0) break;
        if (n < 0) {
            ok = errno == EINTR;
            continue;
        }
        size += static_cast<std::size_t>(n);
        ok = size < sizeof buffer;
    }
    ::close(fd);
    return ok && detail::parseLearnedStamp(std::string_view(buffer, size), stamp);
}

}  // namespace

std::string learnedStampPath(const std::string& rulesPath) {
    return std::filesystem::path(rulesPath).replace_extension(".checked").string();
}

LearnedRulesFile openLearnedRules(const std::string& asked) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<const LearnedTables>> open;
    const std::string path = asked.empty() ? defaultLearnedRulesPath() : asked;
    LearnedRulesFile file;
    std::lock_guard<std::mutex> lock(mutex);
    if (auto shared = open[path].lock()) {
        file.tables = std::move(shared);
        file.note = "learned rules " + path;
        return file;
    }
    // One read of the file's size: through a stream in 64 KB pieces the 576 KB cost nlp-it "ciao" 4 M
    // instructions of its 27 M (callgrind).
    LearnedTables::Bytes bytes;
    bool readError = false;
    if (path.empty() || !readWhole(path, bytes, readError)) {
        const std::string where = path.empty() ? std::string("no place to look") : path;
        const std::string why = "no learned rules: " + where + ": cannot be read";
        if (!asked.empty())
            file.error = why;
        else
            file.note = why + "; the letter-to-sound rules go without them";
        return file;
    }
    if (readError) {
        file.error = "learned rules " + path + ": read error";
        return file;
    }
    // Checked whole now, so that a malformed line is an error of the open; the tables wait for a word that
    // needs them. nlp-it "ciao", which the lexicon answers, went from 27.2 M instructions to 12.7 M: the
    // check costs 4 M, building the tables 8.4 M where one pass doing both cost 17.4 M (callgrind). A text
    // that matches its stamp (the installed copy, checked by the build) is known by its fingerprint in 0.4 M
    // and one small read: 11.0 M to 7.0 M.
    detail::LearnedLineCounts counts;
    const std::string_view text(bytes.data.get(), bytes.size);
    detail::LearnedStamp stamp;
    const bool stamped = readStamp(learnedStampPath(path), stamp) && detail::stampMatches(stamp, text);
    if (stamped)
        counts = std::move(stamp.counts);
    else
        counts = detail::checkLearnedRules(text);
    if (!counts.rejectedLines.empty()) {
        file.error =
            "learned rules " + path + " line " + std::to_string(counts.rejectedLines.front()) + ": malformed";
        return file;
    }
    auto tables = std::make_shared<const LearnedTables>(path, std::move(bytes), std::move(counts), stamped);
    open[path] = tables;
    file.tables = std::move(tables);
    file.note = "learned rules " + path;
    return file;
}

const LearnedTables* defaultLearnedTables() {
    static const std::shared_ptr<const LearnedTables> tables = openLearnedRules({}).tables;
    return tables.get();
}

}  // namespace pronounce
