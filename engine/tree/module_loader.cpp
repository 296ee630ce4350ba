#include "module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <new>
#include <system_error>

#include "errors.h"
#include "utils_host.h"

namespace engine {

namespace {

constexpr const char* kLibraryName = "libNLP_IT.so";

}  // namespace

LoadedModule::LoadedModule(const std::string& path, HostInterface* host) {
    if (path.empty()) throw EngineError(kExitModule, "cannot find " + std::string(kLibraryName));
    dlerror();
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        const std::string message = why ? why : path;
        // The loader's own allocation failing is out of memory, not a broken module: it says so, or it says
        // that the module itself, a file it can read, cannot be opened (a missing dependency names another)
        // or given the record the loader allocates for it.
        const bool readable = ::access(path.c_str(), R_OK) == 0;
        if (message.find("Cannot allocate memory") != std::string::npos ||
            (readable && (message.rfind(path + ": cannot open shared object file", 0) == 0 ||
                          message.rfind(path + ": cannot create shared object descriptor", 0) == 0)))
            throw EngineError(kExitFailure, "out of memory while loading the module: " + message);
        throw EngineError(kExitModule, "cannot load the module:\n  " + message);
    }
    std::error_code ec;
    std::filesystem::path shown = std::filesystem::weakly_canonical(path, ec);
    if (ec == std::errc::not_enough_memory) throw std::bad_alloc();
    path_ = ec ? path : shown.string();

    dlerror();
    void* symbol = dlsym(handle_, "LangCreate");
    if (!symbol) {
        release();
        throw EngineError(kExitModule, "the module " + path_ + " has no LangCreate");
    }
    auto create = reinterpret_cast<LangCreateFn>(symbol);
    // A module refuses to start when a host allocation fails: that is out of memory, not a broken module.
    const unsigned long failures = utils_allocation_failures();
    lang_ = create(host, nullptr, nullptr);
    const bool outOfMemory = utils_allocation_failures() != failures;
    if (!lang_) {
        release();
        throw EngineError(outOfMemory ? kExitFailure : kExitModule,
                          outOfMemory ? "out of memory while creating the language object"
                                      : "LangCreate gave no language object (out of memory)");
    }
    if (outOfMemory) {
        release();
        throw EngineError(kExitFailure, "out of memory while creating the language object");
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
