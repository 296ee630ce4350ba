// Creates the Italian module from the installed tree and speaks a number through its registry.
#include <cstdio>
#include <cstring>

#include "nlp_it.h"
#include "utils_host.h"

static int32_t registerLanguage(void*, int32_t, int32_t) { return 1; }

int main() {
    HostInterface host{};
    host.registerLanguage = registerLanguage;
    Lang* lang = LangCreate(&host, nullptr, nullptr);
    if (lang == nullptr || lang->processorCount != 1) return 1;
    CStr* out = CStrCreate(256);
    int rc = HConverter_run(lang->converter, "xn", "2021", out);
    std::printf("%s\n", CStrStr(out));
    bool ok = rc == 0 && std::strcmp(CStrStr(out), "due mila ventuno") == 0;
    CStrDestroy(out);
    lang->destroy(lang);
    return ok ? 0 : 1;
}
