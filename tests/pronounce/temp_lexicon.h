// Lexicon files written by a test into its temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

namespace {

// Named for this process: other builds of these tests may run at the same time.
std::string tempPath(const std::string& name) {
    return testing::TempDir() + "pronounce_" + std::to_string(getpid()) + "_" + name;
}

std::string writeLexicon(const std::string& name, const std::string& bytes) {
    const std::string path = tempPath(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace
