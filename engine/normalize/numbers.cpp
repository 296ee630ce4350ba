/*
 * Decides how a number is to be read without speaking it: planNumber returns the tokens covered
 * and the converter or say-as calls that will give the words. It tries a date, a dot-grouped
 * number, a comma decimal and an ordinal before settling for the bare digit run. A run that starts
 * with a needless zero or is too long gets no call, only the spellDigits flag. The count starts at
 * the token asked about, so it includes an accepted sign.
 */
#include "numbers.h"

#include <cstdint>

#include "token_scan.h"

namespace engine::normalize {

namespace {

// Any digit run, however long: one too long for a number is read digit by digit.
bool anyDigitsAt(const RawTokens& t, std::size_t i) {
    return digitsAt(t, i, 1, SIZE_MAX);
}

// Unlike the count in number_words.cpp, a run of zeros gives 0 here.
std::size_t significantDigits(std::u16string_view digits) {
    std::size_t lead = 0;
    while (lead < digits.size() && digits[lead] == u'0') ++lead;
    return digits.size() - lead;
}

// d/m/yyyy, also with "." or "-", the same separator twice.
std::optional<NumberPlan> planDate(const RawTokens& t, std::size_t j) {
    // The size check comes before t[j + 1] is indexed directly below.
    if (!digitsAt(t, j, 1, 2) || j + 4 >= t.size()) return std::nullopt;
    const RawToken& sep = t[j + 1];
    if (sep.kind != RawKind::Punct || sep.text.size() != 1) return std::nullopt;
    const char16_t s = sep.text[0];
    if (s != u'/' && s != u'.' && s != u'-') return std::nullopt;
    if (!digitsAt(t, j + 2, 1, 2) || !punctAt(t, j + 3, s) || !digitsAt(t, j + 4, 4, 4)) return std::nullopt;
    const int day = digitsValue(t[j].text);
    const int month = digitsValue(t[j + 2].text);
    // "13/13/2024" fails here, and planNumber goes on to plan the "13" alone.
    if (day < 1 || day > 31 || month < 1 || month > 12) return std::nullopt;
    NumberPlan plan;
    plan.count = 5;
    // Going through the integer drops a leading zero: "01/05/2024" gives "xord" with "1", then
    // "xmonth" with "05" and "xn" with "2024".
    plan.calls.push_back({false, dayConverter(day), std::to_string(day)});
    plan.calls.push_back({false, "xmonth", ascii(t[j + 2].text)});
    plan.calls.push_back({false, "xn", ascii(t[j + 4].text)});
    return plan;
}

}  // namespace

std::optional<NumberPlan> planNumber(const RawTokens& t, std::size_t i) {
    if (i >= t.size()) return std::nullopt;
    std::size_t j = i;
    std::string sign;
    if (punctAt(t, i, u'-') || punctAt(t, i, u'+')) {
        if (!anyDigitsAt(t, i + 1)) return std::nullopt;
        // Only a sign that stands at the start or after a space or an opening bracket: "10-15" is a range.
        if (i > 0) {
            const RawToken& prev = t[i - 1];
            bool opens = punctAt(t, i - 1, u'(') || punctAt(t, i - 1, u'[') || punctAt(t, i - 1, u'"');
            if (prev.kind != RawKind::Space && !opens) return std::nullopt;
        }
        sign = ascii(t[i].text);
        j = i + 1;
    }
    if (!anyDigitsAt(t, j)) return std::nullopt;

    // Without this early try, "12/05/2024" would end as the plain number 12. A signed number is
    // not tried as a date.
    if (sign.empty())
        if (auto date = planDate(t, j)) return date;

    // Grouped with dots, "1.234.567", perhaps with a decimal comma after the groups.
    if (digitsAt(t, j, 1, 3) && t[j].text[0] != u'0') {
        std::size_t k = j + 1;
        std::string text = sign + ascii(t[j].text);
        std::size_t groups = 0;
        // The dots stay in the text handed to say-as: "-1.234,5" is passed whole and covers 6
        // tokens.
        while (groups < kMaxNumberGroups && punctAt(t, k, u'.') && digitsAt(t, k + 1, 3, 3)) {
            text += '.';
            text += ascii(t[k + 1].text);
            k += 2;
            ++groups;
        }
        if (groups > 0) {
            if (punctAt(t, k, u',') && anyDigitsAt(t, k + 1)) {
                text += ',';
                text += ascii(t[k + 1].text);
                k += 2;
            }
            NumberPlan plan;
            plan.count = k - i;
            plan.calls.push_back({true, "cardinal", text});
            return plan;
        }
    }

    // Decimal with a comma, "3,14".
    if (punctAt(t, j + 1, u',') && anyDigitsAt(t, j + 2)) {
        NumberPlan plan;
        // j is one past i when there is a sign, so "3,14" counts 3 tokens and "-3,14" counts 4.
        plan.count = j + 3 - i;
        plan.calls.push_back({true, "cardinal", sign + ascii(t[j].text) + "," + ascii(t[j + 2].text)});
        return plan;
    }

    const std::u16string_view digits = t[j].text;
    if (j + 1 < t.size() && t[j + 1].kind == RawKind::Ordinal) {
        // A sign before an ordinal is no part of it; the digits are planned on their own.
        if (!sign.empty()) return std::nullopt;
        NumberPlan plan;
        plan.count = 2;
        // The plan only records the gender; the "xord" call is the same for both ordinal signs.
        plan.feminine = t[j + 1].text[0] == u'\u00AA';
        plan.calls.push_back({false, "xord", ascii(digits)});
        return plan;
    }

    // A single "0" is an ordinary number; "007" is spelled digit by digit.
    const bool leadingZero = digits.size() > 1 && digits[0] == u'0';
    if (leadingZero || significantDigits(digits) > kMaxCardinalDigits) {
        if (!sign.empty()) return std::nullopt;
        NumberPlan plan;
        plan.count = 1;
        plan.spellDigits = true;
        return plan;
    }
    // A signed number goes to say-as with its sign, so "-5" covers 2 tokens; "5" goes to "xn" and
    // covers 1.
    NumberPlan plan;
    plan.count = j + 1 - i;
    if (sign.empty())
        plan.calls.push_back({false, "xn", ascii(digits)});
    else
        plan.calls.push_back({true, "cardinal", sign + ascii(digits)});
    return plan;
}

// Only a final "o" changes; empty words and other endings stay as they are.
void makeFeminine(std::string& words) {
    if (!words.empty() && words.back() == 'o') words.back() = 'a';
}

}  // namespace engine::normalize
