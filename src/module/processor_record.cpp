/*
 * Sets up the record through which the host reaches the stage functions and character sets, and
 * frees it again; LangCreate fills it only once registration has succeeded.
 */
#include "module/processor_record.h"

#include "host_text.h"
#include "module/char_classes.h"

namespace nlp_it {

int destroyProcessor(LangProcessor* processor) {
    // The dictionary, replacer and converter stay with the Lang: destroyLang releases them after
    // this call, so freeing them here would free them twice.
    if (processor != nullptr) kvt_free(processor);
    return 0;
}

void fillProcessor(LangProcessor* processor, NLPDIC* dictionary, HReplacer* replacer, HConverter* converter) {
    processor->dictionary = dictionary;
    processor->replacer = replacer;
    processor->converter = converter;
    processor->destroy = destroyProcessor;
    processor->getLegalLen = IT_GetLegalLen;
    processor->getToken = IT_GetToken;
    processor->token2Word = IT_Token2Word;
    processor->word2Phrase = IT_Word2Phrase;
    processor->word2Phone = IT_Word2Phone;
    processor->locale = kLocale;
    // scanSetsAreBuiltIn compares addresses, not contents: an equal copy of the digits here would
    // send IT_GetLegalLen down the RecordSets path.
    processor->digits = kDigits;
    processor->spaces = kSpaces;
    processor->openMarks = kOpenMarks;
    processor->punctuation = kPunctuation;
    processor->pauseMarks = kPauseMarks;
    processor->currency = kCurrency;
}

}  // namespace nlp_it
