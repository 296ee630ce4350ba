/*
 * Parses a written number from the tokens into strings of digits and speaks it through the
 * Speaker. readNumber parses, numberAt keeps its latest result in the Context's memo so that
 * readers asking at the same token share one parse, and speakNumber chooses between the converter
 * and the say-as route. The other helpers make "uno" and ordinals agree with a noun and join the
 * words, where a final apostrophe takes the place of the space.
 */
#include "number_words.h"

#include "reader.h"

#include "token_scan.h"

namespace engine::normalize {

namespace {

constexpr std::size_t kMaxSignificantDigits = kMaxCardinalDigits;
// Beyond three decimals the digits are read one by one, so any number of them can be said.
constexpr std::size_t kMaxFractionDigits = 32;
constexpr std::size_t kMaxDecimalsAsNumber = 3;

// The last digit is never skipped, so "0" has one significant digit.
std::size_t significant(const std::string& digits) {
    std::size_t lead = 0;
    while (lead + 1 < digits.size() && digits[lead] == '0') ++lead;
    return digits.size() - lead;
}

// Setting bit 0x20 folds ASCII capitals to lower case; "h" counts as a vowel.
bool vowelStart(std::string_view w) {
    if (w.empty()) return false;
    const char c = static_cast<char>(w[0] | 0x20);
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'h';
}

bool endsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// The reference points into c.numbers, so a call for another token or sign setting overwrites what
// it refers to. A failed parse is kept too, as nullopt.
const std::optional<WrittenNumber>& numberAt(const Context& c, std::size_t j, bool allowSign) {
    // A sign is read only at a mark: elsewhere both ways read the same.
    const bool sign = allowSign && j < c.t.size() && c.t[j].kind == RawKind::Punct;
    NumberMemo& m = c.numbers;
    if (m.at != j || m.sign != sign) {
        m.number = readNumber(c.t, j, sign);
        m.at = j;
        m.sign = sign;
    }
    return m.number;
}

std::optional<WrittenNumber> readNumber(const RawTokens& t, std::size_t j, bool allowSign) {
    WrittenNumber n;
    std::size_t k = j;
    if (allowSign && (punctAt(t, j, u'-') || punctAt(t, j, u'+')) && digitsAt(t, j + 1) && joined(t, j + 1) &&
        startAt(t, j)) {
        n.sign = ascii(t[j].text);
        ++k;
    }
    if (!digitsAt(t, k)) return std::nullopt;
    n.integer = ascii(t[k].text);
    ++k;
    // Groups follow only a first run of one to three digits without a leading zero: "1.234.567"
    // joins to "1234567", while "1234.567" stops after "1234".
    if (n.integer.size() <= 3 && n.integer[0] != '0') {
        while (punctAt(t, k, u'.') && digitsAt(t, k + 1, 3, 3) && joined(t, k) && joined(t, k + 1)) {
            n.integer += ascii(t[k + 1].text);
            k += 2;
        }
    }
    // A lone "0" passes, which lets "0,5" through.
    if (n.integer.size() > 1 && n.integer[0] == '0') return std::nullopt;
    if (punctAt(t, k, u',') && digitsAt(t, k + 1, 1, kMaxFractionDigits) && joined(t, k) &&
        joined(t, k + 1)) {
        n.fraction = ascii(t[k + 1].text);
        k += 2;
    }
    if (significant(n.integer) > kMaxSignificantDigits) return std::nullopt;
    // The count takes in sign, dots and comma: "-1.234,5" covers 6 tokens.
    n.count = k - j;
    return n;
}

bool speakNumber(const WrittenNumber& n, Speaker& speak, std::string& words) {
    if (n.plain()) return speak.run("xn", n.integer, words);
    // The converter has no accented "più" for "+3%".
    if (n.sign == "+") {
        WrittenNumber unsigned_ = n;
        unsigned_.sign.clear();
        if (!speakNumber(unsigned_, speak, words)) return false;
        words = tables().word("number.plus") + " " + words;
        return true;
    }
    // "3,14159" -> "tre virgola uno quattro uno cinque nove": a long fraction digit by digit.
    if (n.fraction.size() > kMaxDecimalsAsNumber) {
        // Only the fraction is cleared, so "-3,14159" first speaks "-3" with its minus, then the
        // comma word and five single digits.
        WrittenNumber whole = n;
        whole.fraction.clear();
        if (!speakNumber(whole, speak, words)) return false;
        words += " " + tables().word("number.comma");
        for (char d : n.fraction) {
            std::string digit;
            if (!speak.run("xn", std::string(1, d), digit)) return false;
            words += " " + digit;
        }
        return true;
    }
    // What is left here has a minus, one to three decimals or both, such as "-0,5".
    std::string text = n.sign + n.integer;
    if (!n.fraction.empty()) text += "," + n.fraction;
    return speak.sayAs("cardinal", text, words);
}

// An exact singular entry wins; otherwise the longest matching ending decides, the earlier row on
// a tie, and 'm' stands when none matches.
char genderOf(const std::string& noun, const Tables& data, bool plural) {
    const std::string w = lower(noun);
    if (const Row* row = data.gender.first(w); row && Table::field(*row, 2) == "word" && !plural)
        return Table::field(*row, 1)[0];
    const char* kind = plural ? "plural" : "ending";
    std::size_t best = 0;
    char gender = 'm';
    for (const Row& row : data.gender.rows()) {
        if (Table::field(row, 2) != kind || row[0].size() <= best || !endsWith(w, row[0])) continue;
        best = row[0].size();
        gender = Table::field(row, 1)[0];
    }
    return gender;
}

void makePlural(std::string& words) {
    if (!words.empty() && words.back() == 'o') words.back() = 'i';
}

bool speakOne(Speaker& speak, char gender, std::string_view noun, const Tables& data, std::string& words) {
    // Words without a final "o" have nothing to agree, so they are returned unchanged.
    if (!speak.run("xn", "1", words) || words.empty() || words.back() != 'o') return !words.empty();
    if (gender == 'f') {
        if (vowelStart(noun)) {
            words.back() = '\'';
        } else {
            makeFeminine(words);
        }
        return true;
    }
    const std::string w = lower(std::string(noun));
    for (const Row& row : data.onsets.rows())
        if (w.compare(0, row[0].size(), row[0]) == 0) return true;  // "uno" as it is
    // Dropping the "o" turns "uno" into "un", for nouns that match no listed onset.
    words.pop_back();
    return true;
}

void appendWords(std::string& out, const std::string& words) {
    if (words.empty()) return;
    if (!out.empty() && out.back() != '\'') out += ' ';
    out += words;
}

std::string numberAndNoun(const std::string& number, const std::string& noun) {
    std::string out = number;
    appendWords(out, noun);
    return out;
}

}  // namespace engine::normalize
