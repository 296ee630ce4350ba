// The module linked in directly, for the benchmarks that time its functions rather than a host.
#include <cstdio>
#include <cstdlib>

#include "bench_support.h"

namespace bench {

namespace {

int32_t registerLanguage(void*, int32_t, int32_t) {
    return 1;
}

int32_t lookupNothing(void*, uint16_t, const char16_t*, char*, int32_t, int32_t, int32_t) {
    return 0;
}

}  // namespace

PlainHost::PlainHost() {
    record.context = this;
    record.lookupPronunciation = lookupNothing;
    record.registerLanguage = registerLanguage;
}

Lang* createLang(HostInterface* host) {
    Lang* lang = LangCreate(host, nullptr, nullptr);
    if (lang == nullptr || lang->processorCount < 1 || lang->processors[0] == nullptr) {
        std::fprintf(stderr, "bench: LangCreate gave no processor\n");
        std::exit(2);
    }
    return lang;
}

}  // namespace bench
