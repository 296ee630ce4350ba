// Build step: checks learned_rules.txt and writes what the library knows of it (learned_rules_built.h):
// its size, fingerprint and lines of each kind, so that the installed copy is known at open without being
// checked again. A malformed line fails the build. Numbers only: nothing of the tables is compiled in.
// Usage: learned_rules_fingerprint TABLE HEADER
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "learned_rules.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TABLE HEADER\n", argv[0]);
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
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    std::fprintf(
        out,
        "// Made by learned_rules_fingerprint from %s: do not edit.\n"
        "#pragma once\n"
        "namespace pronounce::built {\n"
        "constexpr std::size_t kSize = %zu;\n"
        "constexpr uint64_t kFingerprint = 0x%016" PRIx64
        "u;\n"
        "constexpr std::size_t kStressLines = %zu, kUnknownLines = %zu, kSLines = %zu, kZLines = %zu;\n"
        "}  // namespace pronounce::built\n",
        argv[1], text.size(), pronounce::detail::learnedRulesFingerprint(text), counts.stress, counts.unknown,
        counts.s, counts.z);
    return std::fclose(out) == 0 ? 0 : 1;
}
