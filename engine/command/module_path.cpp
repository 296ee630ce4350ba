#include "module_path.h"

#include <filesystem>
#include <system_error>

// Set by the build: where nlp-it and the module are made, and where they are installed.
#ifndef NLP_IT_BUILD_COMMAND_DIR
#error "NLP_IT_BUILD_COMMAND_DIR: the directory the build puts nlp-it in"
#endif
#ifndef NLP_IT_BUILD_MODULE
#error "NLP_IT_BUILD_MODULE: the module the build makes"
#endif
#ifndef NLP_IT_INSTALL_LIBDIR
#error "NLP_IT_INSTALL_LIBDIR: the installed library directory"
#endif
#ifndef NLP_IT_INSTALL_LIBDIR_NAME
#error "NLP_IT_INSTALL_LIBDIR_NAME: the library directory relative to the install prefix"
#endif

namespace engine {

namespace {

constexpr const char* kLibraryName = "libNLP_IT.so";

std::string executableDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().string();
}

}  // namespace

std::vector<std::string> defaultModulePaths() {
    const std::string dir = executableDir();
    std::error_code ec;
    // The command the build made uses the module of the same build, and nothing else.
    if (!dir.empty() && std::filesystem::equivalent(dir, NLP_IT_BUILD_COMMAND_DIR, ec))
        return {NLP_IT_BUILD_MODULE};
    std::vector<std::string> paths;
    if (!dir.empty())
        paths.push_back(dir + "/../" NLP_IT_INSTALL_LIBDIR_NAME "/" + kLibraryName);  // PREFIX/bin
    paths.push_back(std::string(NLP_IT_INSTALL_LIBDIR) + "/" + kLibraryName);
    return paths;
}

}  // namespace engine
