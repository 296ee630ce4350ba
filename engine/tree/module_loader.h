// Loads libNLP_IT.so as a host speech engine does: dlopen, LangCreate, and the language object's destroy.
#ifndef NLP_IT_ENGINE_MODULE_LOADER_H
#define NLP_IT_ENGINE_MODULE_LOADER_H

#include <string>
#include <vector>

#include "nlp_it.h"

namespace engine {

class LoadedModule {
  public:
    // Throws EngineError(kExitModule) when the library, its LangCreate or a usable processor is missing.
    // `host` must outlive this object.
    LoadedModule(const std::string& path, HostInterface* host);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    LangProcessor* processor() const { return processor_; }
    HConverter* converter() const { return lang_->converter; }
    const std::string& path() const { return path_; }

  private:
    void release();

    void* handle_ = nullptr;
    Lang* lang_ = nullptr;
    LangProcessor* processor_ = nullptr;
    std::string path_;
};

}  // namespace engine

#endif  // NLP_IT_ENGINE_MODULE_LOADER_H
