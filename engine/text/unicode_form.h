// Text in one Unicode form before the module sees it: NFC, so that a decomposed à (a and U+0300) is the
// letter the module accepts and the lexicon holds, and NFD and NFC input read alike.
#ifndef NLP_IT_ENGINE_TEXT_UNICODE_FORM_H
#define NLP_IT_ENGINE_TEXT_UNICODE_FORM_H

#include <string>
#include <string_view>

namespace engine {

// `text` in NFC (ICU). Text that is NFC already, as nearly all is, comes back unchanged after a quick check.
std::u16string toNfc(std::u16string_view text);
// Whether `text` may change under NFC: false is certain, true means "look closer". Decided without ICU, so
// that text NFC by its characters alone never loads or calls it.
bool mayChangeUnderNfc(std::u16string_view text);
// The composition of a base and a combining mark that follows it, or 0 when they do not compose.
char16_t composePair(char16_t base, char16_t mark);

}  // namespace engine

#endif  // NLP_IT_ENGINE_TEXT_UNICODE_FORM_H
