// SayAsCardinal: splits a number text into sign, integer digits and fraction digits.
//
// Accepted: optional leading and trailing white space (space, tab, CR, LF); an optional "+" or "-"
// directly before the number; integer digits, optionally grouped; optionally the decimal separator followed
// by fraction digits. When group separators are used, the first group has 1 to 3 digits and every later one
// exactly 3 ("1.234.567"; "12.34" and "1234.567" are refused). Group separators are dropped. Either part may
// be empty but not both: ",5" gives integer "" and fraction "5"; "5," gives integer "5" and fraction "", as
// a user who types a trailing comma still means five.
//
// Results: 0; UTILS_NOT_A_NUMBER for any other text (letters, two decimal separators, a group separator
// after the decimal separator, only a sign, empty text); UTILS_BAD_ARGUMENT for a NULL text or string, equal
// separators or a separator holding a digit or a sign; UTILS_INJECTED_FAILURE from its failure point; the
// append's code when an append fails. On any failure the three strings are left as they were.
#include <cstring>

#include "text_internal.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

struct Separator {
    const char* text;
    size_t length;  // 0: not in use
    bool at(const char* p, const char* end) const {
        // Most separators are one byte; for longer ones the first byte decides most tests without a call.
        if (length == 1) return p < end && *p == *text;
        return length != 0 && static_cast<size_t>(end - p) >= length && *p == *text &&
               std::memcmp(p + 1, text + 1, length - 1) == 0;
    }
};

// The given separator, or the default when none is given. Most are one byte, told without a call.
Separator separator(const char* given, const char* fallback) {
    Separator s{given != nullptr ? given : fallback, 0};
    s.length = s.text[0] == '\0' ? 0 : s.text[1] == '\0' ? 1 : std::strlen(s.text);
    return s;
}

bool sameSeparator(const Separator& a, const Separator& b) {
    return a.length == b.length && a.text[0] == b.text[0] &&
           std::memcmp(a.text + 1, b.text + 1, a.length - 1) == 0;
}

bool usableSeparator(const Separator& s) {
    for (size_t i = 0; i < s.length; ++i) {
        char c = s.text[i];
        if (isDigit(c) || c == '+' || c == '-') return false;
    }
    return true;
}

// The parse works on the text without its trailing white space, [p, end): what follows end up to the NUL
// is white space, so a run of digits never passes end and needs no bound of its own.
const char* skipDigits(const char* p) {
    while (isDigit(*p)) ++p;
    return p;
}

struct Parsed {
    char sign = 0;
    bool grouped = false;                // the integer holds group separators
    const char* integerBegin = nullptr;  // raw span, group separators included
    const char* integerEnd = nullptr;
    const char* fractionBegin = nullptr;
    const char* fractionEnd = nullptr;
};

bool parse(const char* p, const char* end, const Separator& decimal, const Separator& group, Parsed& out) {
    if (p < end && (*p == '+' || *p == '-')) out.sign = *p++;
    out.integerBegin = p;
    const char* groupEnd = skipDigits(p);
    size_t firstGroup = static_cast<size_t>(groupEnd - p);
    p = groupEnd;
    // Where both separators match here (one a prefix of the other), the longer one is meant.
    bool preferDecimal = decimal.length >= group.length;
    while (group.at(p, end) && !(preferDecimal && decimal.at(p, end))) {
        if (firstGroup == 0 || firstGroup > 3) return false;
        out.grouped = true;
        p += group.length;
        groupEnd = skipDigits(p);
        if (groupEnd - p != 3) return false;
        p = groupEnd;
    }
    out.integerEnd = p;
    out.fractionBegin = out.fractionEnd = p;
    if (decimal.at(p, end)) {
        p += decimal.length;
        out.fractionBegin = p;
        out.fractionEnd = p = skipDigits(p);
    }
    if (p != end) return false;
    return out.integerBegin != out.integerEnd || out.fractionBegin != out.fractionEnd;
}

int appendDigits(CStr* s, const char* p, const char* end, size_t groupLength) {
    while (p < end) {
        const char* run = skipDigits(p);
        if (run != p) {
            int rc = utils::cstrAppendBytes(s, p, static_cast<size_t>(run - p));
            if (rc != 0) return rc;
        }
        p = run == end ? end : run + groupLength;
    }
    return 0;
}

}  // namespace

extern "C" int SayAsCardinal(const char* text, const char* decimalSep, const char* groupSep, CStr* sign,
                             CStr* integer, CStr* fraction) {
    if (utils::shouldFail(UTILS_FAULT_SAYAS_CARDINAL)) return utils::injectedCode();
    if (text == nullptr || sign == nullptr || integer == nullptr || fraction == nullptr)
        return UTILS_BAD_ARGUMENT;
    const Separator decimal = separator(decimalSep, ",");
    const Separator group = separator(groupSep, ".");
    if (!usableSeparator(decimal) || !usableSeparator(group)) return UTILS_BAD_ARGUMENT;
    if (decimal.length != 0 && sameSeparator(decimal, group)) return UTILS_BAD_ARGUMENT;

    const char* begin = text;
    const char* end = text + std::strlen(text);
    while (begin < end && isSpace(*begin)) ++begin;
    while (end > begin && isSpace(end[-1])) --end;
    Parsed parsed;
    if (!parse(begin, end, decimal, group, parsed)) return UTILS_NOT_A_NUMBER;

    // The library's own entry points, not the exported ones: no trip through the symbol table.
    int signLength = utils::cstrLength(sign), integerLength = utils::cstrLength(integer),
        fractionLength = utils::cstrLength(fraction);
    int rc = parsed.sign != 0 ? utils::cstrAppendBytes(sign, &parsed.sign, 1) : 0;
    if (rc == 0 && !parsed.grouped && parsed.integerEnd != parsed.integerBegin) {
        rc = utils::cstrAppendBytes(integer, parsed.integerBegin,
                                    static_cast<size_t>(parsed.integerEnd - parsed.integerBegin));
    } else if (rc == 0) {
        rc = appendDigits(integer, parsed.integerBegin, parsed.integerEnd, group.length);
    }
    if (rc == 0) rc = appendDigits(fraction, parsed.fractionBegin, parsed.fractionEnd, 0);
    if (rc != 0) {
        utils::cstrErase(sign, signLength);
        utils::cstrErase(integer, integerLength);
        utils::cstrErase(fraction, fractionLength);
    }
    return rc;
}
