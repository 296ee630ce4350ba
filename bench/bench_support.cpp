/*
 * Prepares the inputs that the benchmarks read, before any timing starts. Numbers come from a
 * seeded generator and are stored both as integers and as decimal texts in one pool. The corpus is
 * read from a directory into separate fortunes, joined into one UTF-8 text and converted to
 * UTF-16. Input that is missing or malformed ends the process with a message on stderr.
 */
#include "bench_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/utf8.h"

namespace bench {

namespace {

// splitmix64: a fixed, library-independent stream, so the inputs do not change with the C++ library.
uint64_t nextRandom(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Rejection keeps the draw exactly uniform in [0, limit).
uint64_t uniformBelow(uint64_t& state, uint64_t limit) {
    // The zone is the largest multiple of limit that fits, so each remainder is equally likely.
    // For limit 10 it ends in ...610, and the six draws from ...610 to ...615 are thrown away. A
    // limit of 0 would divide by zero.
    const uint64_t zone = UINT64_MAX - UINT64_MAX % limit;
    uint64_t r;
    do r = nextRandom(state);
    while (r >= zone);
    return r % limit;
}

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "bench: %s\n", message.c_str());
    std::exit(2);
}

}  // namespace

NumberSet makeNumbers(uint64_t limit, size_t count, uint64_t seed) {
    NumberSet set;
    set.values.reserve(count);
    // Fourteen bytes hold 13 digits and the NUL; longer numbers only make the pool grow, which the
    // offsets survive.
    set.textPool.reserve(count * 14);
    uint64_t state = seed;
    std::vector<size_t> offsets;
    offsets.reserve(count);
    char digits[24];
    for (size_t i = 0; i < count; ++i) {
        uint64_t v = uniformBelow(state, limit);
        set.values.push_back(v);
        int n = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(v));
        offsets.push_back(set.textPool.size());
        // The extra 1 copies the NUL that snprintf wrote, so each text ends where the next begins.
        set.textPool.insert(set.textPool.end(), digits, digits + n + 1);
    }
    // Pointers only once the pool has stopped growing.
    set.texts.reserve(count);
    // These point into textPool's buffer. Moving the set keeps them valid; in a copy they would
    // still point into the original's pool.
    for (size_t off : offsets) set.texts.push_back(set.textPool.data() + off);
    return set;
}

std::vector<std::string> loadFortunes() {
    const char* env = std::getenv("NLP_IT_BENCH_FORTUNES");
    std::filesystem::path dir = env != nullptr ? env : "/usr/share/games/fortunes/it";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        fail("no fortunes in " + dir.string() +
             " (install Debian's fortunes-it: scripts/install-deps.sh --bench)");
    // Each collection once: the .u8 names are links to the same files, .dat files are indexes.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const auto& p = entry.path();
        // is_regular_file follows links, so links need their own test.
        if (entry.is_symlink() || !entry.is_regular_file()) continue;
        if (p.extension() == ".dat" || p.extension() == ".u8") continue;
        files.push_back(p);
    }
    // Directory order is unspecified; sorting gives the same corpus text on each run.
    std::sort(files.begin(), files.end());
    std::vector<std::string> fortunes;
    for (const auto& p : files) {
        std::ifstream in(p, std::ios::binary);
        std::string line, current;
        while (std::getline(in, line)) {
            if (line == "%") {
                // Two separators in a row leave current empty and add no fortune.
                if (!current.empty()) fortunes.push_back(current);
                current.clear();
                continue;
            }
            // The line feed goes before a line, not after it, so "a" and "b" give "a\nb" with no
            // line feed at the end.
            if (!current.empty()) current += '\n';
            current += line;
        }
        // The last fortune may have no "%" after it.
        if (!current.empty()) fortunes.push_back(current);
    }
    if (fortunes.empty()) fail("no fortunes found in " + dir.string());
    return fortunes;
}

std::string joinFortunes(const std::vector<std::string>& fortunes) {
    std::string text;
    for (const auto& f : fortunes) {
        text += f;
        text += '\n';
    }
    return text;
}

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    if (auto err = engine::decodeUtf8(utf8, out)) {
        std::fprintf(stderr, "bench: malformed UTF-8 at byte %zu: %s\n", err->offset, err->reason.c_str());
        std::abort();
    }
    return out;
}

size_t countCodePoints(std::u16string_view text) {
    size_t n = 0;
    // Low surrogates are skipped, so a pair counts once: D83D DE00 adds 1 for its first unit and 0
    // for its second.
    for (char16_t u : text) n += (u < 0xDC00 || u > 0xDFFF) ? 1 : 0;
    return n;
}

}  // namespace bench
