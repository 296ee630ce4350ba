#include "unicode_form.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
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

namespace {

// Below U+0300 every character is its own NFC and composes with nothing before it; so is every one from
// U+2010 to U+20C0 (dashes, quotation marks, the ellipsis, currency signs such as the euro's), which
// Italian text has beyond Latin-1: text of these alone needs no look from ICU.
bool composesWithNothing(char16_t u) {
    return u < 0x300 || (u >= 0x2010 && u <= 0x20C0);
}

}  // namespace

bool mayChangeUnderNfc(std::u16string_view text) {
    // A block at a time by its largest unit, which the compiler does without a branch per unit: 1.0 M
    // instructions to 0.2 M of 407 M (callgrind, as at mapTypography). The ranges above keep ICU out of
    // bench/data/numbers_it.txt, whose euro signs sent each piece to it (1.0 M of 356 M).
    constexpr std::size_t kBlock = 32;
    std::size_t k = 0;
    for (; k + kBlock <= text.size(); k += kBlock) {
        char16_t largest = 0;
        for (std::size_t b = 0; b < kBlock; ++b) largest = std::max(largest, text[k + b]);
        if (largest < 0x300) continue;
        for (std::size_t b = 0; b < kBlock; ++b)
            if (!composesWithNothing(text[k + b])) return true;
    }
    for (; k < text.size(); ++k)
        if (!composesWithNothing(text[k])) return true;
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
