// The module loaded once for the binary, before any test takes its count of live blocks, and freed after
// the last. The stage entry points the tests call are this binary's own (hidden, so that the module's
// references to its own entry points never bind here) and call into the module.
#include "through_module.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "utils_host.h"

namespace {

// SetUp below fills this once, and the converter wrappers call through its pointers without a
// check. They therefore work only while the test environment is up, not from a static initializer.
struct Loaded {
    void* handle = nullptr;
    Lang* lang = nullptr;
    HConverter* registry = nullptr;
    ConverterFn digits = nullptr, cardinal = nullptr, ordinal = nullptr, month = nullptr;
    SayAsFn sayAs = nullptr;
};
Loaded g_loaded;

// A missing name aborts the run here: the function has to return a value, so it cannot use a fatal
// ASSERT, and a null pointer passed on would crash later at a less telling place.
template <typename Fn>
Fn symbol(const char* name) {
    void* found = dlsym(g_loaded.handle, name);
    if (found == nullptr) {
        std::fprintf(stderr, "the module has no %s\n", name);
        std::abort();
    }
    return reinterpret_cast<Fn>(found);
}

// Any result from zero up lets LangCreate list its processor, while a negative one leaves
// processorCount at 0, which SetUp refuses.
int32_t acceptRegistration(void*, int32_t, int32_t) {
    return 7;
}
// Static because the processor record keeps a pointer to the host it was created with, so the host
// must outlive the language object.
HostInterface g_host{nullptr, nullptr, nullptr, acceptRegistration};

class ModuleEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // RTLD_LOCAL keeps the module's names out of the global scope. The entry points defined
        // below bear the same names, so the module's own are reached through the handle or the
        // record.
        g_loaded.handle = dlopen(NLP_IT_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(g_loaded.handle, nullptr) << dlerror();
        g_loaded.lang = symbol<LangCreateFn>("LangCreate")(&g_host, nullptr, nullptr);
        ASSERT_NE(g_loaded.lang, nullptr);
        ASSERT_EQ(g_loaded.lang->processorCount, 1);
        g_loaded.registry = symbol<HConverter* (*)(const char*)>("IT_createConverter")("it-IT");
        ASSERT_NE(g_loaded.registry, nullptr);
        g_loaded.digits = HConverter_find(g_loaded.registry, "xnd");
        g_loaded.cardinal = HConverter_find(g_loaded.registry, "xn");
        g_loaded.ordinal = HConverter_find(g_loaded.registry, "xord");
        g_loaded.month = HConverter_find(g_loaded.registry, "xmonth");
        g_loaded.sayAs = HConverter_sayAsHook(g_loaded.registry);
        ASSERT_TRUE(g_loaded.digits && g_loaded.cardinal && g_loaded.ordinal && g_loaded.month &&
                    g_loaded.sayAs);
    }
    void TearDown() override {
        // This registry came from a separate IT_createConverter call and is not the converter held
        // by the language object, so both need freeing.
        HConverter_delete(g_loaded.registry);
        g_loaded.lang->destroy(g_loaded.lang);
    }
};

// Runs during static initialization, before the tests start. GoogleTest takes ownership of the
// environment, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ModuleEnvironment);

}  // namespace

const LangProcessor& through_module::record() {
    return *g_loaded.lang->processors[0];
}

void* through_module::handle() {
    return g_loaded.handle;
}

int nlp_it::convertDigits(const char* text, CStr* out) {
    return g_loaded.digits(text, out);
}
int nlp_it::convertCardinal(const char* text, CStr* out) {
    return g_loaded.cardinal(text, out);
}
int nlp_it::convertOrdinal(const char* text, CStr* out) {
    return g_loaded.ordinal(text, out);
}
int nlp_it::convertMonth(const char* text, CStr* out) {
    return g_loaded.month(text, out);
}
int nlp_it::sayAs(const char* text, CStr* out, const char* kind, const char* decimalSep,
                  const char* groupSep) {
    return g_loaded.sayAs(text, out, kind, decimalSep, groupSep);
}

// Only the function pointer comes from the shared record. The processor goes through as the test
// gave it, so a test can alter its own copy and see the stage work on that.
extern "C" int IT_Token2Word(LangProcessor* processor, Item* root) {
    return through_module::record().token2Word(processor, root);
}
extern "C" int IT_Word2Phone(LangProcessor* processor, Item* root) {
    return through_module::record().word2Phone(processor, root);
}
extern "C" int IT_Word2Phrase(LangProcessor* processor, Item* root) {
    return through_module::record().word2Phrase(processor, root);
}
