#include "module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "errors.h"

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

LoadedModule::LoadedModule(const std::string& explicitPath, HostInterface* host) {
    std::vector<std::string> candidates;
    if (!explicitPath.empty())
        candidates.push_back(explicitPath);
    else
        candidates = defaultModulePaths();

    std::string failures;
    for (const std::string& candidate : candidates) {
        if (explicitPath.empty()) {
            std::error_code ec;
            if (!std::filesystem::exists(candidate, ec)) continue;
        }
        dlerror();
        handle_ = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_) {
            std::error_code ec;
            std::filesystem::path shown = std::filesystem::weakly_canonical(candidate, ec);
            path_ = ec ? candidate : shown.string();
            break;
        }
        const char* why = dlerror();
        failures += "\n  " + std::string(why ? why : candidate);
    }
    if (!handle_) {
        if (failures.empty()) {
            std::string tried;
            for (const auto& c : candidates) tried += "\n  " + c;
            throw EngineError(kExitModule, "cannot find " + std::string(kLibraryName) +
                                               " (give --module PATH); tried:" + tried);
        }
        throw EngineError(kExitModule, "cannot load the module:" + failures);
    }

    dlerror();
    void* symbol = dlsym(handle_, "LangCreate");
    if (!symbol) {
        release();
        throw EngineError(kExitModule, "the module " + path_ + " has no LangCreate");
    }
    auto create = reinterpret_cast<LangCreateFn>(symbol);
    lang_ = create(host, nullptr, nullptr);
    if (!lang_) {
        release();
        throw EngineError(kExitModule, "LangCreate gave no language object (out of memory)");
    }
    if (lang_->processorCount < 1 || !lang_->processors[0]) {
        release();
        throw EngineError(kExitModule,
                          "the language object has no processor (registration refused or out of memory)");
    }
    processor_ = lang_->processors[0];
    if (!processor_->getLegalLen || !processor_->getToken || !processor_->token2Word ||
        !processor_->word2Phone || !processor_->word2Phrase || !processor_->spaces) {
        release();
        throw EngineError(kExitModule, "the module's processor record lacks a stage function");
    }
}

void LoadedModule::release() {
    if (lang_ && lang_->destroy) lang_->destroy(lang_);
    lang_ = nullptr;
    processor_ = nullptr;
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

LoadedModule::~LoadedModule() {
    release();
}

}  // namespace engine
