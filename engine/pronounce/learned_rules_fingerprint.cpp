// Build step: checks learned_rules.txt and writes its stamp (learned_rules.checked, installed beside it): its
// size, fingerprint and lines of each kind, so that the installed copy is known at open without being
// checked again. A malformed line fails the build. The stamp is data: no binary holds anything of the table.
// Usage: learned_rules_fingerprint TABLE STAMP
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "learned_rules.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TABLE STAMP\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const pronounce::detail::LearnedLineCounts counts = pronounce::detail::checkLearnedRules(text);
    if (!counts.rejectedLines.empty()) {
        std::fprintf(stderr, "%s line %u: malformed\n", argv[1], counts.rejectedLines.front());
        return 1;
    }
    const std::string stamp = pronounce::detail::formatLearnedStamp(
        pronounce::detail::stampOf(text, counts), std::filesystem::path(argv[1]).filename().string());
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    const bool written = std::fwrite(stamp.data(), 1, stamp.size(), out) == stamp.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
