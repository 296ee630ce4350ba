// A minimal host for the factory tests: loads the built module with dlopen and supplies a HostInterface
// whose registration result and lexicon the test chooses.
#ifndef NLP_IT_TESTS_MODULE_HOST_H
#define NLP_IT_TESTS_MODULE_HOST_H

#include <map>
#include <string>
#include <vector>

#include "nlp_it.h"
#include "utils_host.h"

struct LoadedModule {
    void* handle = nullptr;
    LangCreateFn create = nullptr;
    LoadedModule();
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;
};

// The one module, loaded once for the whole test binary.
LoadedModule& module();
// An exported symbol of the module.
void* dlsymOf(const char* name);

struct TestHost {
    HostInterface record{};
    int32_t registrationResult = 7;
    std::vector<std::pair<int32_t, int32_t>> registrations;
    std::map<std::u16string, std::string> lexicon;
    int lookups = 0;
    TestHost();
};

// Builds an item below `owner` with a tag and features.
Item* addItem(Item* owner, const char16_t* tag, std::initializer_list<std::pair<const char*, std::u16string>> feats);
// A token with its text leaf.
Item* addToken(Item* owner, const std::u16string& type, const std::u16string& text);
// The daughters of an item whose tag is the given one.
std::vector<Item*> daughtersTagged(Item* item, const char16_t* tag);
std::u16string feature(Item* item, const char* name);

#endif
