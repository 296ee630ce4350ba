// Legal length and tokenizer on arbitrary 16-bit text: the accepted length lies within the text, the
// tokens cut it whole, and neither scan reads past the terminator (the text sits in a block of its exact
// size).
#include <cstdint>
#include <cstring>
#include <memory>

#include "support/check.h"
#include "support/pronouncer.h"
#include "utils_host.h"

namespace {

LangProcessor* processor() {
    static fuzz::Pronouncer host;
    static Lang* lang = LangCreate(host.host(), nullptr, nullptr);
    FUZZ_CHECK(lang != nullptr && lang->processorCount == 1, "no processor");
    return lang->processors[0];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LangProcessor* p = processor();
    // An embedded NUL ends the text there.
    size_t length = 0;
    while (length < size / 2 && (data[2 * length] | data[2 * length + 1]) != 0) ++length;
    auto text = std::make_unique<char16_t[]>(length + 1);
    std::memcpy(text.get(), data, length * sizeof(char16_t));
    text[length] = 0;
    const auto len = static_cast<int32_t>(length);

    int32_t legal = p->getLegalLen(p, text.get());
    FUZZ_CHECK(legal >= -len && legal <= len, "legal length %d for %d units", legal, len);
    FUZZ_CHECK((legal == 0) == (len == 0), "legal length %d for %d units", legal, len);
    FUZZ_CHECK(p->getLegalLen(p, nullptr) == 0, "null text");

    // The tokens cut every suffix whole; each is at least one unit long.
    int32_t at = 0;
    while (at < len) {
        TokenType type = static_cast<TokenType>(-1);
        int32_t n = p->getToken(p, text.get() + at, &type);
        FUZZ_CHECK(n > 0 && n <= len - at, "token of %d at %d of %d", n, at, len);
        FUZZ_CHECK(type >= TOKEN_OTHER && type <= TOKEN_WORD, "type %d", static_cast<int>(type));
        // Punctuation and currency come one mark at a time.
        FUZZ_CHECK(type != TOKEN_PUNCT || n == 1, "punctuation token of %d", n);
        at += n;
    }
    FUZZ_CHECK(at == len, "tokens sum to %d of %d", at, len);
    TokenType type = TOKEN_WORD;
    FUZZ_CHECK(p->getToken(p, text.get() + len, &type) == 0 && type == TOKEN_OTHER, "empty text");
    return 0;
}
