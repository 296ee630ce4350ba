// Every converter and the say-as handler, reached through the registry as a host reaches them, on
// arbitrary bytes and kinds, into strings that held text before, with one fault point made to fail at a
// fuzzed call. Whatever happens: a result the contract allows, earlier content kept, and every block back.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "nlp_it.h"
#include "support/byte_source.h"
#include "support/check.h"
#include "utils_host.h"

namespace {

constexpr const char* kConverters[] = {"xnd", "xn", "xord", "xmonth"};
constexpr const char* kKinds[] = {"cardinal", "ordinal", "digits", "characters", "date", "Cardinal", ""};
constexpr const char* kPrefixes[] = {"", "meno", "il", "meno ", "x", " "};
constexpr const char* kSeparators[] = {nullptr, ",", ".", "", " ", "'", ",,", "0"};
constexpr UtilsFault kFaults[] = {UTILS_FAULT_ALLOC, UTILS_FAULT_CSTR_CREATE, UTILS_FAULT_CSTR_APPEND,
                                  UTILS_FAULT_SAYAS_CARDINAL};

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
        size_t total = in.u16() % 5000;
        char digit = static_cast<char>('0' + in.below(10));
        out.assign(total, digit);
        if (!out.empty() && in.flag()) out[in.below(static_cast<unsigned>(out.size()))] = '1';
        return out;
    }
    for (unsigned n = length % 32; n > 0; --n) {
        uint8_t b = in.u8();
        char c = b < 0xE0 ? kAlphabet[b % (sizeof kAlphabet - 1)] : static_cast<char>(in.u8());
        if (c != 0) out += c;
    }
    return out;
}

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
    bool needsSpace = !prefix.empty() && prefix.back() != ' ';
    FUZZ_CHECK((added.front() == ' ') == needsSpace, "%s: \"%s\" after \"%s\"", who, added.c_str(),
               prefix.c_str());
}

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

int hostSplit(const char* text, const char* decimalSep, const char* groupSep) {
    CStr* sign = CStrCreate(256);
    CStr* integer = CStrCreate(256);
    CStr* fraction = CStrCreate(256);
    int rc = SayAsCardinal(text, decimalSep != nullptr ? decimalSep : ",",
                           groupSep != nullptr ? groupSep : ".", sign, integer, fraction);
    CStrDestroy(sign);
    CStrDestroy(integer);
    CStrDestroy(fraction);
    return rc;
}

void runFactoryUnderFault(fuzz::ByteSource& in) {
    UtilsFault fault = in.flag() ? UTILS_FAULT_ALLOC : UTILS_FAULT_CONVERTER_CREATE;
    utils_fault_arm(fault, in.below(64), in.flag());
    HConverter* reg = IT_createConverter("it-IT");
    bool fired = utils_fault_fired(fault) != 0;
    utils_fault_disarm_all();
    FUZZ_CHECK(fired || reg != nullptr, "registry refused without a failure");
    if (fault == UTILS_FAULT_CONVERTER_CREATE && fired)
        FUZZ_CHECK(reg == nullptr, "registry despite refusal");
    if (reg != nullptr && !fired) {
        FUZZ_CHECK(HConverter_count(reg) == 4, "%d converters", HConverter_count(reg));
        for (const char* name : kConverters) FUZZ_CHECK(HConverter_find(reg, name) != nullptr, "%s", name);
    }
    HConverter_delete(reg);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteSource in(data, size);
    const HConverter* reg = registry();
    utils_fault_disarm_all();
    const size_t baseline = utils_live_blocks();

    const unsigned mode = in.below(6);
    if (mode == 5) {
        runFactoryUnderFault(in);
        FUZZ_CHECK(utils_live_blocks() == baseline, "factory leaked %zu blocks",
                   utils_live_blocks() - baseline);
        return 0;
    }

    std::string prefix = in.below(4) == 0 ? in.bytes(in.below(8)) : kPrefixes[in.below(std::size(kPrefixes))];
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
    const bool armed = faultChoice < std::size(kFaults);
    const UtilsFault fault = armed ? kFaults[faultChoice] : UTILS_FAULT_ALLOC;
    const long skip = in.below(48);
    const bool persistent = in.flag();

    // The host's own split of the number decides what "cardinal" may answer: its code passed on, or 0.
    const bool cardinal = mode == 4 && !nullKind && kind == "cardinal";
    int splitCode = 0;
    if (cardinal && !nullText && !text.empty()) splitCode = hostSplit(text.c_str(), decimalSep, groupSep);

    CStr* out = CStrCreate(256);
    FUZZ_CHECK(out != nullptr, "no output string");
    CStrAppend(out, prefix.c_str());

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
    for (UtilsFault f : kFaults) fired = fired || utils_fault_fired(f) != 0;
    utils_fault_disarm_all();

    const std::string after = CStrStr(out);
    const bool badArguments = nullText || text.empty() || (mode == 4 && (nullKind || kind.empty()));
    const bool characters = mode == 4 && !nullKind && kind == "characters";
    if (badArguments) {
        FUZZ_CHECK(rc == -10, "%s: %d for missing arguments", who, rc);
        FUZZ_CHECK(after == prefix, "%s changed the output on missing arguments", who);
    } else if (!fired) {
        FUZZ_CHECK(rc == (cardinal ? splitCode : 0), "%s on \"%s\": %d", who, text.c_str(), rc);
        if (rc != 0) FUZZ_CHECK(after == prefix, "%s: refused number changed the output", who);
    } else {
        // Own strings that cannot be made give -9; a failing host call passes its code on.
        FUZZ_CHECK(rc == 0 || rc == -9 || rc == UTILS_INJECTED_FAILURE || (cardinal && rc == splitCode),
                   "%s under fault: %d", who, rc);
        if (rc == -9 && mode < 4) FUZZ_CHECK(after == prefix, "%s: -9 with output changed", who);
        if (fault == UTILS_FAULT_SAYAS_CARDINAL && rc == UTILS_INJECTED_FAILURE)
            FUZZ_CHECK(after == prefix, "%s: cardinal split failed but output changed", who);
    }

    if (!characters) {
        FUZZ_CHECK(after.compare(0, prefix.size(), prefix) == 0, "%s lost the earlier \"%s\": \"%s\"", who,
                   prefix.c_str(), after.c_str());
    }
    if (!badArguments && !fired && rc == 0) {
        const std::string added = characters ? after : after.substr(prefix.size());
        if (mode < 4)
            checkWordLayout(prefix, added, who);
        else if (!characters)
            FUZZ_CHECK(wordsOnly(added), "%s appended \"%s\"", who, added.c_str());
        if (mode == 0 || (mode == 4 && kind == "digits"))
            FUZZ_CHECK(countWords(added) == countDigits(text), "%s: %zu words for %zu digits", who,
                       countWords(added), countDigits(text));
        if (mode == 3) {
            int month = kvt_atoi(text.c_str());
            FUZZ_CHECK(added.empty() == (month < 1 || month > 12), "month %d gave \"%s\"", month,
                       added.c_str());
        }
        if (characters) FUZZ_CHECK(after.empty() || after.back() != ' ', "characters: trailing space");
    }

    CStrDestroy(out);
    FUZZ_CHECK(utils_live_blocks() == baseline, "%s leaked %zu blocks", who, utils_live_blocks() - baseline);
    return 0;
}
