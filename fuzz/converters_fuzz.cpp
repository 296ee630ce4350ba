// Every converter and the say-as handler, reached through the registry as a host reaches them, on
// arbitrary bytes and kinds, into strings that held text before, with one fault point made to fail at a
// fuzzed call. Whatever happens: a result the contract allows, earlier content kept, and every block back.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "nlp_it.h"
#include "support/byte_source.h"
#include "support/check.h"
#include "utils_host.h"

namespace {

// The index doubles as the fuzz mode: modes 0 to 3 run the converter in that place, and the checks
// at the end of the run test for these numbers, so the order must not change.
constexpr const char* kConverters[] = {"xnd", "xn", "xord", "xmonth"};
// "Cardinal" differs from a known kind by case alone and gets only the loose checks: code 0 and
// nothing but lower-case letters and spaces added. The empty kind counts as a missing argument and
// must give -10.
constexpr const char* kKinds[] = {"cardinal", "ordinal", "digits", "characters", "date", "Cardinal", ""};
constexpr const char* kPrefixes[] = {"", "meno", "il", "meno ", "x", " "};
// A null separator stands for the default, which hostSplit fills in as "," or "."; the rest
// include an empty one, one of two characters and one that is itself a digit.
constexpr const char* kSeparators[] = {nullptr, ",", ".", "", " ", "'", ",,", "0"};
constexpr UtilsFault kFaults[] = {UTILS_FAULT_ALLOC, UTILS_FAULT_CSTR_CREATE, UTILS_FAULT_CSTR_APPEND,
                                  UTILS_FAULT_SAYAS_CARDINAL};

// Made on the first call and kept for the life of the process, so that runs share one registry and
// its blocks belong to the baseline of the leak check.
const HConverter* registry() {
    static HConverter* reg = IT_createConverter("it-IT");
    FUZZ_CHECK(reg != nullptr && HConverter_sayAsHook(reg) != nullptr, "no registry");
    return reg;
}

// Number-like bytes most of the time, anything now and then; long digit runs past every fixed size.
std::string pickNumberText(fuzz::ByteSource& in) {
    static constexpr char kAlphabet[] = "0123456789000111.,+- abz\t\x80\xff";
    std::string out;
    uint8_t length = in.u8();
    if (length >= 0xF8) {
        // Up to 4999 equal digits, one of them possibly turned into '1'. In a run of zeros that
        // puts the first significant digit at an arbitrary place, with leading zeros before it.
        size_t total = in.u16() % 5000;
        char digit = static_cast<char>('0' + in.below(10));
        out.assign(total, digit);
        if (!out.empty() && in.flag()) out[in.below(static_cast<unsigned>(out.size()))] = '1';
        return out;
    }
    for (unsigned n = length % 32; n > 0; --n) {
        uint8_t b = in.u8();
        char c = b < 0xE0 ? kAlphabet[b % (sizeof kAlphabet - 1)] : static_cast<char>(in.u8());
        // The text is passed on as a C string, so a NUL inside it would hide the digits behind it
        // from the converter while the checks here still counted them.
        if (c != 0) out += c;
    }
    return out;
}

// The result may point into own, which therefore has to stay alive and unchanged as long as the
// pointer is used. The one index past the table selects up to two raw bytes instead of a listed
// separator.
const char* pickSeparator(fuzz::ByteSource& in, std::string& own) {
    unsigned i = in.below(std::size(kSeparators) + 1);
    if (i < std::size(kSeparators)) return kSeparators[i];
    own = in.bytes(in.below(3));
    return own.c_str();
}

bool wordsOnly(const std::string& text) {
    for (char c : text)
        if (c != ' ' && (c < 'a' || c > 'z')) return false;
    return true;
}

// Words one space apart, none at the end; a leading space only to set them apart from earlier text.
void checkWordLayout(const std::string& prefix, const std::string& added, const char* who) {
    FUZZ_CHECK(wordsOnly(added), "%s appended \"%s\"", who, added.c_str());
    if (added.empty()) return;
    FUZZ_CHECK(added.back() != ' ', "%s: trailing space in \"%s\"", who, added.c_str());
    FUZZ_CHECK(added.find("  ") == std::string::npos, "%s: double space in \"%s\"", who, added.c_str());
    // The first added word brings its own space only when the earlier text does not end in one:
    // "meno" is followed by " due", but "meno " and an empty prefix by "due".
    bool needsSpace = !prefix.empty() && prefix.back() != ' ';
    FUZZ_CHECK((added.front() == ' ') == needsSpace, "%s: \"%s\" after \"%s\"", who, added.c_str(),
               prefix.c_str());
}

// Counts the steps from a space to a non-space, so leading, trailing and repeated spaces do not
// change the result.
size_t countWords(const std::string& text) {
    size_t words = 0;
    bool inWord = false;
    for (char c : text) {
        if (c != ' ' && !inWord) ++words;
        inWord = c != ' ';
    }
    return words;
}

size_t countDigits(const std::string& text) {
    size_t digits = 0;
    for (char c : text) digits += c >= '0' && c <= '9';
    return digits;
}

constexpr const char* kUnitsForSpelling[] = {"zero",   "uno", "due",   "tre",  "quattro",
                                             "cinque", "sei", "sette", "otto", "nove"};

struct Split {
    int code;
    std::string sign, integer, fraction;
};

// Asks SayAsCardinal directly, so that its code and its three parts can serve as the reference for
// the "cardinal" kind. It has to run with no fault armed, or the reference itself could fail.
Split hostSplit(const char* text, const char* decimalSep, const char* groupSep) {
    CStr* sign = CStrCreate(256);
    CStr* integer = CStrCreate(256);
    CStr* fraction = CStrCreate(256);
    int rc = SayAsCardinal(text, decimalSep != nullptr ? decimalSep : ",",
                           groupSep != nullptr ? groupSep : ".", sign, integer, fraction);
    // The parts are copied into std::string before the host strings are destroyed, so the result
    // owns its text and no host block outlives the call.
    Split split{rc, CStrStr(sign), CStrStr(integer), CStrStr(fraction)};
    CStrDestroy(sign);
    CStrDestroy(integer);
    CStrDestroy(fraction);
    return split;
}

// What a converter appends to the prefix, run on its own.
std::string runAlone(const HConverter* reg, const char* name, const std::string& prefix,
                     const std::string& text) {
    // The prefix goes in first because the converter decides on a leading space by what the string
    // already ends with. The result includes that prefix. The return code is not looked at, which
    // is acceptable because callers run this with faults disarmed.
    CStr* out = CStrCreate(256);
    CStrAppend(out, prefix.c_str());
    HConverter_run(reg, name, text.c_str(), out);
    std::string result = CStrStr(out);
    CStrDestroy(out);
    return result;
}

// The say-as kinds as their rules compose them: "ordinal" and "digits" are the converters; "cardinal"
// is the sign word, the integer's cardinal and " virgola " with the fraction's; "characters" spells the
// text over, one word or byte per non-blank byte.
std::string expectedSayAs(const HConverter* reg, const std::string& kind, const std::string& prefix,
                          const std::string& text, const Split& split) {
    if (kind == "ordinal") return runAlone(reg, "xord", prefix, text);
    if (kind == "digits") return runAlone(reg, "xnd", prefix, text);
    if (kind == "cardinal") {
        std::string out = prefix;
        // The sign word is joined to the prefix without a space: "x" and a minus give "xmeno". The
        // space before the number that follows comes from xn.
        if (!split.sign.empty()) out += split.sign[0] == '+' ? "piu" : split.sign[0] == '-' ? "meno" : "";
        if (!split.integer.empty()) out = runAlone(reg, "xn", out, split.integer);
        if (!split.fraction.empty()) {
            // Each leading zero of the fraction is spoken, the rest is one number.
            out += " virgola";
            // For the fraction "005" zeros is 2 and the text ends in " virgola zero zero cinque".
            // For "00" no other digit is found, so both zeros are spoken and no number follows.
            std::size_t zeros = split.fraction.find_first_not_of('0');
            if (zeros == std::string::npos) zeros = split.fraction.size();
            for (std::size_t k = 0; k < zeros; ++k) out += " zero";
            if (zeros < split.fraction.size())
                out = runAlone(reg, "xn", out + " ", split.fraction.substr(zeros));
        }
        return out;
    }
    // Starts empty rather than from the prefix: this kind replaces what the output held. "a1 b"
    // becomes "a uno b", and bytes that are neither digits nor blanks are copied as they are.
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        if (!out.empty()) out += ' ';
        out += c >= '0' && c <= '9' ? kUnitsForSpelling[c - '0'] : std::string(1, c);
    }
    return out;
}

// The position is the value, 0 to 19. unitValue searches the whole table, while tensValue accepts
// only 1 to 9 of it after a tens stem.
constexpr const char* kUnits[] = {"zero",     "uno",    "due",         "tre",      "quattro",
                                  "cinque",   "sei",    "sette",       "otto",     "nove",
                                  "dieci",    "undici", "dodici",      "tredici",  "quattordici",
                                  "quindici", "sedici", "diciassette", "diciotto", "diciannove"};
// Stems without their final vowel, because that vowel is dropped in forms such as "ventuno" and
// kept in others such as "ventidue". The first two places are unused, as tensValue starts at 2.
constexpr const char* kTens[] = {"",         "",        "vent",    "trent",  "quarant",
                                 "cinquant", "sessant", "settant", "ottant", "novant"};

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Returns -1 for an unknown word because 0 is a real answer, the value of "zero"; callers
// therefore test for >= 0.
int unitValue(const std::string& word) {
    for (int i = 0; i < 20; ++i)
        if (word == kUnits[i]) return i;
    return -1;
}

// 20..99 spelled as one word, or -1.
int tensValue(const std::string& word) {
    for (int t = 2; t <= 9; ++t) {
        const std::string stem = kTens[t];
        if (word.compare(0, stem.size(), stem) != 0) continue;
        std::string rest = word.substr(stem.size());
        // "venti" ends in i, the other tens in a. "ventidue" leaves "idue", and without the vowel
        // "due", so 22; "ventuno" leaves "uno" at once, so 21. A full form such as "ventiuno" also
        // reads as 21, so elision is not checked here.
        const char vowel = t == 2 ? 'i' : 'a';
        if (rest.size() == 1 && rest[0] == vowel) return 10 * t;
        if (!rest.empty() && rest[0] == vowel) rest = rest.substr(1);
        int u = unitValue(rest);
        if (u >= 1 && u <= 9) return 10 * t + u;
    }
    return -1;
}

// Reads the cardinal's words back into a number; -1 for words no cardinal is made of.
long long readCardinal(const std::vector<std::string>& words) {
    // total collects the parts closed by a scale word, group the count since the last one. "due
    // mila tre cento cinque" sets group to 2, moves 2000 into total, builds 3, 300 and 305 in
    // group, and returns 2305.
    long long total = 0, group = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // "un" is missing from kUnits, so it is accepted only directly before a singular scale
        // word, which ++i consumes along with it.
        if (w == "un" && i + 1 < words.size() && (words[i + 1] == "milione" || words[i + 1] == "miliardo")) {
            total += words[++i] == "milione" ? 1000000LL : 1000000000LL;
        } else if (w == "mille") {
            total += 1000;
        } else if (w == "mila" || w == "milioni" || w == "miliardi") {
            // A plural scale word needs a count in front of it; "mila" on its own is not a number.
            if (group == 0) return -1;
            total += group * (w == "mila" ? 1000LL : w == "milioni" ? 1000000LL : 1000000000LL);
            group = 0;
        } else if (w == "cento") {
            // "cento" alone is 100 and after "due" 200. A group that has already reached 100
            // cannot be multiplied again, so "cento cento" is refused.
            if (group >= 100) return -1;
            group = group == 0 ? 100 : group * 100;
        } else if (int u = unitValue(w); u >= 0) {
            group += u;
        } else if (int t = tensValue(w); t >= 0) {
            group += t;
        } else {
            return -1;
        }
    }
    return total + group;
}

// The digits a cardinal speaks: up to twelve significant ones as a number, more digit by digit.
void checkCardinal(const std::string& text, const std::string& added) {
    // Signs, separators and other bytes are dropped before the comparison: "1.2-3" is checked as
    // 123.
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    const std::vector<std::string> words = splitWords(added);
    if (digits.empty()) {
        FUZZ_CHECK(words.empty(), "cardinal of no digit gave \"%s\"", added.c_str());
        return;
    }
    // Leading zeros do not count towards the limit: "0007" has one significant digit and the value
    // 7. A text of zeros alone has none and the value 0.
    const size_t firstSignificant = digits.find_first_not_of('0');
    const size_t significant = firstSignificant == std::string::npos ? 0 : digits.size() - firstSignificant;
    if (significant > 12) {
        // Past the limit leading zeros are spoken too: two zeros before thirteen other digits make
        // fifteen words.
        FUZZ_CHECK(words.size() == digits.size(), "%zu words for %zu digits", words.size(), digits.size());
        for (size_t i = 0; i < words.size(); ++i)
            FUZZ_CHECK(unitValue(words[i]) == digits[i] - '0', "digit %zu read as %s", i, words[i].c_str());
        return;
    }
    // At most twelve digits are left at this point, so std::stoll cannot overflow.
    const long long value = significant == 0 ? 0 : std::stoll(digits.substr(firstSignificant));
    FUZZ_CHECK(readCardinal(words) == value, "\"%s\" read as %lld, not %lld", added.c_str(),
               readCardinal(words), value);
}

constexpr const char* kOrdinals[] = {
    "zeresimo",     "primo",      "secondo",         "terzo",        "quarto",
    "quinto",       "sesto",      "settimo",         "ottavo",       "nono",
    "decimo",       "undicesimo", "dodicesimo",      "tredicesimo",  "quattordicesimo",
    "quindicesimo", "sedicesimo", "diciassettesimo", "diciottesimo", "diciannovesimo"};
// The empty first entry lets the month number index the table directly.
constexpr const char* kMonths[] = {"",        "gennaio",  "febbraio", "marzo",  "aprile",
                                   "maggio",  "giugno",   "luglio",   "agosto", "settembre",
                                   "ottobre", "novembre", "dicembre"};

// The cardinal words an ordinal's last word may stand for: a scale word for a scale ordinal, else the
// spelled number with its final vowel back (or kept, as in "ventitreesimo").
std::vector<std::string> cardinalsForOrdinal(const std::string& last) {
    static const std::pair<const char*, std::vector<std::string>> kScales[] = {
        {"millesimo", {"mille", "mila"}},
        {"milionesimo", {"milione", "milioni"}},
        {"miliardesimo", {"miliardo", "miliardi"}}};
    for (const auto& [ordinal, cardinals] : kScales)
        if (last == ordinal) return cardinals;
    const std::string ending = "esimo";
    if (last.size() <= ending.size() || last.compare(last.size() - ending.size(), ending.size(), ending) != 0)
        return {};
    // The stem is tried bare and with each vowel it may have lost: "ventunesimo" gives "ventun",
    // which reads as 21 only with o, while "ventitreesimo" gives "ventitre", which reads as 23
    // unchanged. Candidates that are no words fail later in readCardinal.
    const std::string stem = last.substr(0, last.size() - ending.size());
    return {stem, stem + "o", stem + "e", stem + "i", stem + "a"};
}

// The digits an ordinal speaks: one of the first twenty words for a value that small, a cardinal with its
// last word turned ordinal up to twelve significant digits, digit by digit past that.
void checkOrdinal(const std::string& text, const std::string& added) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    std::vector<std::string> words = splitWords(added);
    if (digits.empty()) {
        FUZZ_CHECK(words.empty(), "ordinal of no digit gave \"%s\"", added.c_str());
        return;
    }
    const size_t firstSignificant = digits.find_first_not_of('0');
    const size_t significant = firstSignificant == std::string::npos ? 0 : digits.size() - firstSignificant;
    // Only the number of words is compared here, not which digit each one names.
    if (significant > 12) {
        FUZZ_CHECK(words.size() == digits.size(), "%zu words for %zu digits", words.size(), digits.size());
        return;
    }
    const long long value = significant == 0 ? 0 : std::stoll(digits.substr(firstSignificant));
    if (value <= 19) {
        FUZZ_CHECK(words.size() == 1 && words[0] == kOrdinals[value], "ordinal %lld: \"%s\"", value,
                   added.c_str());
        return;
    }
    FUZZ_CHECK(!words.empty(), "ordinal %lld: nothing", value);
    const std::string last = words.back();
    bool read = false;
    // Only the last word is ordinal, so each candidate takes its place and the whole phrase is
    // read again; one match is enough. For 2000, "due millesimo" reads as 1002 with "mille" and as
    // 2000 with "mila".
    for (const std::string& cardinal : cardinalsForOrdinal(last)) {
        words.back() = cardinal;
        read = read || readCardinal(words) == value;
    }
    FUZZ_CHECK(read, "\"%s\" is no ordinal of %lld", added.c_str(), value);
}

// Builds a second registry, separate from the shared one, while either allocation or converter
// creation may fail, and deletes it again so that the caller can compare block counts.
void runFactoryUnderFault(fuzz::ByteSource& in) {
    UtilsFault fault = in.flag() ? UTILS_FAULT_ALLOC : UTILS_FAULT_CONVERTER_CREATE;
    utils_fault_arm(fault, in.below(64), in.flag());
    HConverter* reg = IT_createConverter("it-IT");
    // Read before disarming, so the answer does not depend on whether that resets the record.
    bool fired = utils_fault_fired(fault) != 0;
    utils_fault_disarm_all();
    FUZZ_CHECK(fired || reg != nullptr, "registry refused without a failure");
    // A refused converter must make the whole factory fail. After a failed allocation either
    // outcome is accepted, and a registry that did come back is deleted without a look at its
    // content.
    if (fault == UTILS_FAULT_CONVERTER_CREATE && fired)
        FUZZ_CHECK(reg == nullptr, "registry despite refusal");
    if (reg != nullptr && !fired) {
        FUZZ_CHECK(HConverter_count(reg) == 4, "%d converters", HConverter_count(reg));
        for (const char* name : kConverters) FUZZ_CHECK(HConverter_find(reg, name) != nullptr, "%s", name);
    }
    HConverter_delete(reg);
}

}  // namespace

// Modes 0 to 3 run one converter, 4 the say-as handler and 5 the factory. The order is fixed: draw
// the input, get the reference split, prepare the output, arm the fault, make the one call under
// test, disarm, then check. The checks run converters themselves, so they must not start while a
// fault is armed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteSource in(data, size);
    const HConverter* reg = registry();
    utils_fault_disarm_all();
    // Taken after registry(), since otherwise the first run would report the registry's own blocks
    // as a leak.
    const size_t baseline = utils_live_blocks();

    const unsigned mode = in.below(6);
    if (mode == 5) {
        runFactoryUnderFault(in);
        FUZZ_CHECK(utils_live_blocks() == baseline, "factory leaked %zu blocks",
                   utils_live_blocks() - baseline);
        return 0;
    }

    std::string prefix = in.below(4) == 0 ? in.bytes(in.below(8)) : kPrefixes[in.below(std::size(kPrefixes))];
    // Cuts the prefix at its first NUL, because CStrAppend receives it as a C string and the
    // comparisons below would expect bytes that were never written. For kind the assignment from
    // c_str() does the same.
    prefix = prefix.substr(0, std::strlen(prefix.c_str()));
    std::string text = pickNumberText(in);
    std::string kind = kKinds[in.below(std::size(kKinds))];
    if (in.below(8) == 0) kind = in.bytes(in.below(12)).c_str();
    std::string ownDecimal, ownGroup;
    const char* decimalSep = pickSeparator(in, ownDecimal);
    const char* groupSep = pickSeparator(in, ownGroup);
    const bool nullText = in.below(32) == 0;
    const bool nullKind = in.below(32) == 0;

    const unsigned faultChoice = in.below(8);
    // Choices 4 to 7 arm nothing, so that plain runs with their exact checks stay frequent; the
    // fault value they get is not used.
    const bool armed = faultChoice < std::size(kFaults);
    const UtilsFault fault = armed ? kFaults[faultChoice] : UTILS_FAULT_ALLOC;
    const long skip = in.below(48);
    const bool persistent = in.flag();

    // The host's own split of the number decides what "cardinal" may answer: its code passed on, or 0.
    const bool cardinal = mode == 4 && !nullKind && kind == "cardinal";
    Split split{0, "", "", ""};
    // With missing arguments the split keeps its code 0, which is not consulted because -10 is
    // expected then.
    if (cardinal && !nullText && !text.empty()) split = hostSplit(text.c_str(), decimalSep, groupSep);
    const int splitCode = split.code;

    CStr* out = CStrCreate(256);
    FUZZ_CHECK(out != nullptr, "no output string");
    CStrAppend(out, prefix.c_str());

    // Armed only once the output and its prefix exist, so the failure can hit nothing but the call
    // under test.
    if (armed) utils_fault_arm(fault, skip, persistent);
    const char* textArg = nullText ? nullptr : text.c_str();
    int rc;
    const char* who;
    if (mode < 4) {
        who = kConverters[mode];
        rc = HConverter_run(reg, who, textArg, out);
    } else {
        who = nullKind ? "(null kind)" : kind.c_str();
        rc = HConverter_sayAs(reg, textArg, out, nullKind ? nullptr : kind.c_str(), decimalSep, groupSep);
    }
    bool fired = false;
    // An armed fault whose call was never reached does not count as fired, and such a run is held
    // to the same exact results as one without a fault.
    for (UtilsFault f : kFaults) fired = fired || utils_fault_fired(f) != 0;
    utils_fault_disarm_all();

    const std::string after = CStrStr(out);
    // Tested ahead of the fault result: missing arguments must give -10 and leave the output alone
    // even when a fault is armed.
    const bool badArguments = nullText || text.empty() || (mode == 4 && (nullKind || kind.empty()));
    const bool characters = mode == 4 && !nullKind && kind == "characters";
    if (badArguments) {
        FUZZ_CHECK(rc == -10, "%s: %d for missing arguments", who, rc);
        FUZZ_CHECK(after == prefix, "%s changed the output on missing arguments", who);
    } else if (!fired) {
        FUZZ_CHECK(rc == (cardinal ? splitCode : 0), "%s on \"%s\": %d", who, text.c_str(), rc);
        if (rc != 0) FUZZ_CHECK(after == prefix, "%s: refused number changed the output", who);
    } else {
        // Own strings that cannot be made and strings that cannot grow give -9; a failing host call passes
        // its code on, and what the output held before stays.
        FUZZ_CHECK(rc == -9 || rc == UTILS_INJECTED_FAILURE || (cardinal && rc == splitCode),
                   "%s under fault: %d", who, rc);
        if (mode < 4) FUZZ_CHECK(after.compare(0, prefix.size(), prefix) == 0, "%s: earlier output cut", who);
        if (fault == UTILS_FAULT_SAYAS_CARDINAL && rc == UTILS_INJECTED_FAILURE)
            FUZZ_CHECK(after == prefix, "%s: cardinal split failed but output changed", who);
    }

    // "characters" is exempt because it replaces the earlier text, which is also why added is the
    // whole output for that kind below.
    if (!characters) {
        FUZZ_CHECK(after.compare(0, prefix.size(), prefix) == 0, "%s lost the earlier \"%s\": \"%s\"", who,
                   prefix.c_str(), after.c_str());
    }
    if (!badArguments && !fired && rc == 0) {
        const std::string added = characters ? after : after.substr(prefix.size());
        // The spacing rule holds for converters alone. "cardinal" joins its sign word to the
        // prefix directly, so for say-as only the alphabet is checked here.
        if (mode < 4)
            checkWordLayout(prefix, added, who);
        else if (!characters)
            FUZZ_CHECK(wordsOnly(added), "%s appended \"%s\"", who, added.c_str());
        if (mode == 0 || (mode == 4 && kind == "digits"))
            FUZZ_CHECK(countWords(added) == countDigits(text), "%s: %zu words for %zu digits", who,
                       countWords(added), countDigits(text));
        if (mode == 1) checkCardinal(text, added);
        if (mode == 2) checkOrdinal(text, added);
        if (mode == 3) {
            // The host's own parse decides which month is meant; outside 1 to 12 nothing may be
            // added. Comparing word lists ignores the leading space, which checkWordLayout has
            // already checked.
            int month = kvt_atoi(text.c_str());
            const std::string name = month >= 1 && month <= 12 ? kMonths[month] : "";
            FUZZ_CHECK(splitWords(added) == splitWords(name), "month %d gave \"%s\"", month, added.c_str());
        }
        if (mode == 4 && !nullKind &&
            (kind == "cardinal" || kind == "ordinal" || kind == "digits" || characters)) {
            // The known kinds are compared in full, prefix and spacing included, with text put
            // together from separate converter runs.
            const std::string want = expectedSayAs(reg, kind, prefix, text, split);
            FUZZ_CHECK(after == want, "say-as %s on \"%s\": \"%s\", not \"%s\"", kind.c_str(), text.c_str(),
                       after.c_str(), want.c_str());
        }
    }

    // The output has to go before the count, or its own blocks would show up as a leak.
    CStrDestroy(out);
    FUZZ_CHECK(utils_live_blocks() == baseline, "%s leaked %zu blocks", who, utils_live_blocks() - baseline);
    return 0;
}
