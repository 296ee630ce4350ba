// Stand-ins for a broken module, to see that nlp-it reports them: with FAKE_NO_LANG, LangCreate gives
// nothing; otherwise it gives a language object without processor, as after a refused registration.
#include "nlp_it.h"

extern "C" __attribute__((visibility("default"))) Lang* LangCreate(HostInterface* host, const void*,
                                                                   const char*) {
#ifdef FAKE_NO_LANG
    (void)host;
    return nullptr;
#else
    // The host refuses nothing here; the record is simply not made.
    host->registerLanguage(host->context, 6, 601);
    static Lang lang{};
    lang.destroy = [](Lang*) { return 0; };
    lang.langCode = u"it";
    lang.processorCount = 0;
    return &lang;
#endif
}
