// Lexicon files written by a test into its temporary directory.
#pragma once

#include <gtest/gtest.h>

#include "scratch_dir.h"

#include <fstream>
#include <string>

namespace {

std::string tempPath(const std::string& name) {
    return scratch::path(name);
}

std::string writeLexicon(const std::string& name, const std::string& bytes) {
    const std::string path = tempPath(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace
