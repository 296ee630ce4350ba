/*
 * Routes a say-as request by its kind. Ordinals and digits go straight to their converters; a
 * cardinal is first split into sign, integer and fraction strings, which are spoken in that order;
 * characters are spelled out one by one into an emptied output.
 */
#include "verbalize/converters.h"
#include "verbalize/word_lists.h"

namespace nlp_it {

namespace {

// The sign, integer and fraction strings of one "cardinal" call, destroyed on every way out.
class NumberParts {
  public:
    NumberParts() {
        // Creation stops at the first failure; CStrDestroy takes the nulls left behind.
        sign_ = CStrCreate(256);
        if (sign_ != nullptr) integer_ = CStrCreate(256);
        if (integer_ != nullptr) fraction_ = CStrCreate(256);
    }
    ~NumberParts() {
        CStrDestroy(sign_);
        CStrDestroy(integer_);
        CStrDestroy(fraction_);
    }
    NumberParts(const NumberParts&) = delete;
    NumberParts& operator=(const NumberParts&) = delete;

    // The fraction string is created last, and only when the other two exist, so it alone tells
    // that all three do.
    bool complete() const { return fraction_ != nullptr; }
    CStr* sign() const { return sign_; }
    CStr* integer() const { return integer_; }
    CStr* fraction() const { return fraction_; }

  private:
    CStr* sign_ = nullptr;
    CStr* integer_ = nullptr;
    CStr* fraction_ = nullptr;
};

int sayCardinal(const char* text, CStr* out, const char* decimalSep, const char* groupSep) {
    NumberParts parts;
    if (!parts.complete()) return UTILS_NO_MEMORY;
    // Without separators from the caller the Italian ones apply: in "1.234,5" the point groups and
    // the comma starts the fraction.
    int rc =
        SayAsCardinal(text, decimalSep != nullptr ? decimalSep : ",", groupSep != nullptr ? groupSep : ".",
                      parts.sign(), parts.integer(), parts.fraction());
    if (rc != 0) return rc;

    if (CStrLength(parts.sign()) > 0) {
        char sign = CStrStr(parts.sign())[0];
        // Any other sign character is passed over without a word.
        const char* word = sign == '+' ? "piu" : sign == '-' ? "meno" : nullptr;
        if (word != nullptr && (rc = CStrAppend(out, word)) != 0) return rc;
    }
    // convertCardinal answers an empty text with UTILS_BAD_ARGUMENT, so an empty integer part must
    // be skipped here or it would end the call.
    if (CStrLength(parts.integer()) > 0 && (rc = convertCardinal(CStrStr(parts.integer()), out)) != 0)
        return rc;
    if (CStrLength(parts.fraction()) > 0) {
        if ((rc = CStrAppendC(out, ' ')) != 0) return rc;
        if ((rc = CStrAppend(out, "virgola")) != 0) return rc;
        // Each leading zero is a word of its own, or "4,07" would be heard as "4,7"; the rest is one
        // number: "4,075" is "zero settantacinque".
        const char* fraction = CStrStr(parts.fraction());
        while (*fraction == '0') {
            if ((rc = CStrAppendC(out, ' ')) != 0) return rc;
            if ((rc = CStrAppend(out, UNIT_WORDS[0])) != 0) return rc;
            ++fraction;
        }
        // After a fraction of zeros only, as in "4,00", nothing is left to convert, and the empty
        // rest would turn into an error.
        if (*fraction != '\0') {
            if ((rc = CStrAppendC(out, ' ')) != 0) return rc;
            rc = convertCardinal(fraction, out);
        }
    }
    return rc;
}

bool isSkippedSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int sayCharacters(const char* text, CStr* out) {
    CStrErase(out, 0);
    for (const char* p = text; *p != '\0'; ++p) {
        if (isSkippedSpace(*p)) continue;
        // Digits become words and other bytes are copied unchanged, each with a space after it: "A
        // 7b" gives "A", UNIT_WORDS[7] and "b".
        int rc = *p >= '0' && *p <= '9' ? CStrAppend(out, UNIT_WORDS[*p - '0']) : CStrAppendC(out, *p);
        if (rc != 0) return rc;
        if ((rc = CStrAppendC(out, ' ')) != 0) return rc;
    }
    int length = CStrLength(out);
    // Cuts the space left by the last entry. A text of skipped spaces alone leaves the output
    // empty, hence the length test first.
    if (length > 0 && CStrLastC(out) == ' ') CStrErase(out, length - 1);
    return UTILS_OK;
}

}  // namespace

int sayAs(const char* text, CStr* out, const char* kind, const char* decimalSep, const char* groupSep) {
    if (text == nullptr || *text == '\0' || out == nullptr || kind == nullptr || *kind == '\0') {
        return UTILS_BAD_ARGUMENT;
    }
    if (kvt_strcmp(kind, "cardinal") == 0) return sayCardinal(text, out, decimalSep, groupSep);
    if (kvt_strcmp(kind, "ordinal") == 0) return convertOrdinal(text, out);
    if (kvt_strcmp(kind, "digits") == 0) return convertDigits(text, out);
    if (kvt_strcmp(kind, "characters") == 0) return sayCharacters(text, out);
    // An unknown kind is no error: the output stays as it was.
    return UTILS_OK;
}

}  // namespace nlp_it
