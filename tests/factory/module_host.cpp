/*
 * Loads the language module and plays the host for it. Tests get the module through module(),
 * which opens it on first use, and pass the record of a TestHost to create; calls made through
 * that record come back to the same TestHost by its context pointer. The remaining helpers build
 * item trees and read them back.
 */
#include "module_host.h"

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>

LoadedModule::LoadedModule() {
    // RTLD_NOW resolves the module's functions at once, so a missing one fails here and not in the
    // middle of a test. RTLD_LOCAL keeps its symbols out of the global scope, which is why tests
    // use dlsymOf.
    handle = dlopen(NLP_IT_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) throw std::runtime_error(std::string("dlopen: ") + dlerror());
    create = reinterpret_cast<LangCreateFn>(dlsym(handle, "LangCreate"));
    if (create == nullptr) throw std::runtime_error("LangCreate is not exported");
}

LoadedModule::~LoadedModule() {
    if (handle != nullptr) dlclose(handle);
}

LoadedModule& module() {
    static LoadedModule loaded;
    return loaded;
}

void* dlsymOf(const char* name) { return dlsym(module().handle, name); }

namespace {

int32_t registerLanguage(void* context, int32_t a, int32_t b) {
    TestHost* host = static_cast<TestHost*>(context);
    host->registrations.emplace_back(a, b);
    return host->registrationResult;
}

// Returns the length without the final zero, or 0 for an unknown word. A null buffer asks for the
// length alone; otherwise the buffer must hold one byte more, for example 7 for "t-r-e1".
int32_t lookupPronunciation(void* context, uint16_t, const char16_t* word, char* buffer, int32_t, int32_t,
                            int32_t) {
    TestHost* host = static_cast<TestHost*>(context);
    host->lookups += 1;
    auto it = host->lexicon.find(word);
    if (it == host->lexicon.end()) return 0;
    if (buffer != nullptr) std::memcpy(buffer, it->second.c_str(), it->second.size() + 1);
    return static_cast<int32_t>(it->second.size());
}

}  // namespace

TestHost::TestHost() {
    // The record points back at this object, so the TestHost has to stay in place for as long as a
    // Lang uses it.
    record.context = this;
    record.lookupPronunciation = lookupPronunciation;
    record.registerLanguage = registerLanguage;
}

Item* addItem(Item* owner, const char16_t* tag,
              std::initializer_list<std::pair<const char*, std::u16string>> feats) {
    Item* item = item_add_daughter(owner, nullptr);
    // With a null tag the item stays untagged, and daughtersTagged passes over it.
    if (tag != nullptr) item_set_wstring(item, "tag", tag);
    for (const auto& [name, value] : feats) item_set_wstring(item, name, value.c_str());
    return item;
}

Item* addToken(Item* owner, const std::u16string& type, const std::u16string& text) {
    Item* token = addItem(owner, TokenTagName(), {{"type", type}});
    addItem(token, nullptr, {{"text", text}});
    return token;
}

std::vector<Item*> daughtersTagged(Item* item, const char16_t* tag) {
    std::vector<Item*> found;
    // Looks at direct daughters only, in their order; deeper items are not found.
    for (Item* d = item_daughter(item); d != nullptr; d = item_next(d)) {
        const char16_t* t = item_feat_wstring(d, "tag");
        if (t != nullptr && std::u16string(t) == tag) found.push_back(d);
    }
    return found;
}

std::u16string feature(Item* item, const char* name) {
    const char16_t* value = item_feat_wstring(item, name);
    // A visible marker keeps a missing feature apart from one that is present but empty.
    return value == nullptr ? u"<absent>" : value;
}
