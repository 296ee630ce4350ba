/* A host as the module expects one: it links the host library, loads the installed module with dlopen
 * (its path given as the argument) and speaks a number through the module's converter registry. */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "nlp_it.h"
#include "utils_host.h"

static int32_t registerLanguage(void* context, int32_t family, int32_t variant) {
    (void)context;
    (void)family;
    (void)variant;
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    LangCreateFn create;
    *(void**)&create = dlsym(module, "LangCreate");
    HostInterface host;
    memset(&host, 0, sizeof host);
    host.registerLanguage = registerLanguage;
    Lang* lang = create ? create(&host, NULL, NULL) : NULL;
    int ok = lang != NULL && lang->processorCount == 1;
    if (ok) {
        CStr* out = CStrCreate(256);
        ok = HConverter_run(lang->converter, "xn", "2021", out) == 0 &&
             strcmp(CStrStr(out), "due mila ventuno") == 0;
        printf("%s\n", CStrStr(out));
        CStrDestroy(out);
    }
    if (lang) lang->destroy(lang);
    dlclose(module);
    return ok ? 0 : 1;
}
