#include "unicode_form.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <new>

namespace engine {

namespace {

const icu::Normalizer2* nfc() {
    static const icu::Normalizer2* const instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
        return U_SUCCESS(status) ? n : nullptr;
    }();
    return instance;
}

}  // namespace

bool mayChangeUnderNfc(std::u16string_view text) {
    // Below U+0300 every character is its own NFC and composes with nothing before it.
    for (char16_t u : text)
        if (u >= 0x300) return true;
    return false;
}

std::u16string toNfc(std::u16string_view text) {
    if (!mayChangeUnderNfc(text)) return std::u16string(text);
    const icu::Normalizer2* n = nfc();
    if (n == nullptr) return std::u16string(text);
    const icu::UnicodeString source(false, text.data(), static_cast<int32_t>(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    const int32_t ready = n->spanQuickCheckYes(source, status);
    if (U_SUCCESS(status) && ready == source.length()) return std::u16string(text);
    status = U_ZERO_ERROR;
    const icu::UnicodeString composed = n->normalize(source, status);
    if (status == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
    if (U_FAILURE(status)) return std::u16string(text);
    return std::u16string(composed.getBuffer(), static_cast<std::size_t>(composed.length()));
}

char16_t composePair(char16_t base, char16_t mark) {
    const icu::Normalizer2* n = nfc();
    if (n == nullptr) return 0;
    const UChar32 c = n->composePair(base, mark);
    return c > 0 && c <= 0xFFFF ? static_cast<char16_t>(c) : 0;
}

}  // namespace engine
