// The module's entry point: creates, registers and destroys the Italian language object.
#include "host_text.h"
#include "module/char_classes.h"
#include "module/processor_record.h"
#include "nlp_it.h"
#include "verbalize/converters.h"

namespace nlp_it {
namespace {

// Processors go first, since they hold copies of the handles deleted below; their destroy slots
// free only their own block, so each handle is deleted once, here.
int destroyLang(Lang* lang) {
    if (lang == nullptr) return 0;
    for (int32_t i = 0; i < lang->processorCount; ++i) {
        LangProcessor* processor = lang->processors[i];
        if (processor != nullptr && processor->destroy != nullptr) processor->destroy(processor);
    }
    if (lang->dictionary != nullptr) NLPDIC_Destroy(lang->dictionary);
    // The replacer may hold the registry, so it goes first.
    if (lang->replacer != nullptr) HReplacer_delete(lang->replacer);
    if (lang->converter != nullptr) HConverter_delete(lang->converter);
    kvt_free(lang);
    return 0;
}

}  // namespace
}  // namespace nlp_it

extern "C" NLP_IT_API Lang* LangCreate(HostInterface* host, const void* dictionaryArgument,
                                       const char* rules) {
    using namespace nlp_it;
    Lang* lang = static_cast<Lang*>(kvt_safe_calloc(sizeof(Lang)));
    if (lang == nullptr) return nullptr;
    lang->destroy = destroyLang;
    lang->langCode = kLangCode;

    lang->dictionary = NLPDIC_Create(dictionaryArgument);
    // A handle the host cannot make is stored as null; a registration it refuses (a converter, the say-as
    // hook, the rule set) fails the creation instead, since the object would silently read text wrongly.
    bool refused = false;
    lang->converter = makeConverterRegistry(kLocaleNarrow, &refused);
    lang->replacer = nullptr;
    if (!refused && rules != nullptr) {
        lang->replacer = HReplacer_create(lang->converter);
        if (lang->replacer != nullptr)
            refused = HReplacer_addRuleSet(lang->replacer, rules, kvt_strlen(rules)) != 0;
    }
    if (refused) {
        destroyLang(lang);
        return nullptr;
    }
    lang->processorCount = 0;

    auto* processor = static_cast<LangProcessor*>(kvt_safe_calloc(sizeof(LangProcessor)));
    if (processor == nullptr) return lang;
    processor->host = host;
    // Without a host record there is nobody to register with: the processor is refused.
    int32_t lexiconId = -1;
    if (host != nullptr && host->registerLanguage != nullptr)
        lexiconId = host->registerLanguage(host->context, NLP_IT_REGISTER_FAMILY, NLP_IT_REGISTER_VARIANT);
    processor->lexiconId = lexiconId;
    if (lexiconId < 0) {
        destroyProcessor(processor);
        return lang;
    }
    fillProcessor(processor, lang->dictionary, lang->replacer, lang->converter);
    lang->processors[lang->processorCount] = processor;
    lang->processorCount += 1;
    return lang;
}
