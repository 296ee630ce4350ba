// IPA, as an SSML author writes it in <phoneme alphabet="ipa" ph="...">, onto the host's phone keys: the
// transcription the pronunciation look-up would give (syllables cut by "|", phones by "-", a "1" after the
// stressed syllable's vowel).
#ifndef NLP_IT_ENGINE_TEXT_IPA_PHONES_H
#define NLP_IT_ENGINE_TEXT_IPA_PHONES_H

#include <string>
#include <string_view>

namespace engine {

// The transcription of `ipa`, or false with the first symbol no Italian phone stands for in `unknown`.
// Syllables are cut at ".", white space and the stress marks; "ˈ" (or "'") stresses the syllable after it,
// "ˌ" only cuts; one syllable without any mark is stressed. Affricates may be written as one letter (ʦ ʧ ʤ
// ʣ) or two, with or without a tie bar; "ː" after a consonant doubles it, after a vowel it is dropped, as is
// the unreleased mark; ŋ and ɱ are n and m, ɾ is r, g and ɡ are both g.
bool ipaToPhoneKeys(std::u16string_view ipa, std::u16string& transcription, std::u16string& unknown);

}  // namespace engine

#endif  // NLP_IT_ENGINE_TEXT_IPA_PHONES_H
