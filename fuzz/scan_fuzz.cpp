// Legal length and tokenizer on arbitrary 16-bit text: both answer as their rules read on the listed
// classes, the accepted length lies within the text, the tokens cut it whole, and neither scan reads past
// the terminator (the text sits in a block of its exact size). Legal length is also asked from every
// token's start, as a host asks it of the rest of a text.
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

// The scans as their rules read, on the classes as listed: the module must answer the same.
namespace model {

bool letter(char16_t c) {
    static constexpr char16_t kAccented[] =
        u"\u00C0\u00C1\u00C8\u00C9\u00CC\u00CD\u00D2\u00D3\u00D9\u00DA"
        u"\u00E0\u00E1\u00E8\u00E9\u00EC\u00ED\u00F2\u00F3\u00F9\u00FA";
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
    for (char16_t a : kAccented)
        if (a != 0 && a == c) return true;
    return false;
}
bool digit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool punctuation(char16_t c) {
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}
bool openMark(char16_t c) {
    return c == u'"' || c == u'\'' || c == u'(' || c == u'+' || c == u'-' || c == u'<' || c == u'[' ||
           c == u'`' || c == u'{';
}
bool space(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
bool currency(char16_t c) {
    return c == u'$' || c == 0x20AC || c == 0x00A3 || c == 0x00A5;
}

bool legalStart(const char16_t* at) {
    if (at[0] == 0) return false;
    if (letter(at[0]) || currency(at[0]) || digit(at[0])) return true;
    if (!openMark(at[0]) || at[1] == 0) return false;
    return letter(at[1]) || digit(at[1]);
}

int32_t legalLength(const char16_t* text) {
    if (text[0] == 0) return 0;
    int32_t n = 0;
    if (legalStart(text)) {
        while (text[n] != 0 && (letter(text[n]) || currency(text[n]) || digit(text[n]) ||
                                punctuation(text[n]) || space(text[n])))
            ++n;
        return n;
    }
    while (text[n] != 0 && !legalStart(text + n)) ++n;
    return -n;
}

int32_t token(const char16_t* text, TokenType& type) {
    int32_t n = 0;
    type = TOKEN_OTHER;
    if (text[0] == 0) return 0;
    if (digit(text[0])) {
        while (digit(text[n])) ++n;
        type = TOKEN_DIGITS;
        return n;
    }
    if (punctuation(text[0]) || currency(text[0])) {
        type = TOKEN_PUNCT;
        return 1;
    }
    if (space(text[0])) {
        while (space(text[n])) ++n;
        type = TOKEN_SPACE;
        return n;
    }
    if (letter(text[0])) {
        while (letter(text[n]) || text[n] == u'\'') ++n;
        type = TOKEN_WORD;
        return n;
    }
    while (text[n] != 0 && !letter(text[n]) && !digit(text[n]) && !punctuation(text[n]) &&
           !currency(text[n]) && !space(text[n]))
        ++n;
    return n;
}

}  // namespace model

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
    FUZZ_CHECK(legal == model::legalLength(text.get()), "legal length %d, not %d", legal,
               model::legalLength(text.get()));
    FUZZ_CHECK(legal >= -len && legal <= len, "legal length %d for %d units", legal, len);
    FUZZ_CHECK((legal == 0) == (len == 0), "legal length %d for %d units", legal, len);
    FUZZ_CHECK(p->getLegalLen(p, nullptr) == 0, "null text");

    // The tokens cut every suffix whole; each is at least one unit long.
    int32_t at = 0;
    int tokens = 0;
    while (at < len) {
        TokenType type = static_cast<TokenType>(-1);
        int32_t n = p->getToken(p, text.get() + at, &type);
        FUZZ_CHECK(n > 0 && n <= len - at, "token of %d at %d of %d", n, at, len);
        FUZZ_CHECK(type >= TOKEN_OTHER && type <= TOKEN_WORD, "type %d", static_cast<int>(type));
        TokenType wantType;
        const int32_t want = model::token(text.get() + at, wantType);
        FUZZ_CHECK(n == want && type == wantType, "token %d:%d at %d, not %d:%d", n, static_cast<int>(type),
                   at, want, static_cast<int>(wantType));
        // Punctuation and currency come one mark at a time.
        FUZZ_CHECK(type != TOKEN_PUNCT || n == 1, "punctuation token of %d", n);
        if (tokens++ < 64) {
            const int32_t rest = p->getLegalLen(p, text.get() + at);
            FUZZ_CHECK(rest == model::legalLength(text.get() + at), "legal length %d at %d", rest, at);
        }
        at += n;
    }
    FUZZ_CHECK(at == len, "tokens sum to %d of %d", at, len);
    TokenType type = TOKEN_WORD;
    FUZZ_CHECK(p->getToken(p, text.get() + len, &type) == 0 && type == TOKEN_OTHER, "empty text");
    return 0;
}
