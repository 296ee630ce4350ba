// HReplacer: literal text rules with digit-run placeholders and converter calls (format in REPLACER.md).
//
// A rule set is parsed twice: a dry pass that validates and counts, then a pass that fills one block sized
// exactly. So a malformed set leaves nothing behind, and a set costs one allocation. Rules are indexed by
// their first byte (a rule that starts with a digit run under each digit), which keeps apply close to
// linear: at each position only the rules that can start there are tried.
#include <cstdint>
#include <cstring>
#include <new>

#include "text_internal.h"

namespace {

constexpr char kRunMarker = '\0';  // stands for a digit run in a compiled pattern; rule text holds no NUL
constexpr int kMaxRuns = 9;
constexpr size_t kStackDigits = 64;

enum class OpKind : uint8_t { Text, Run, Call };

struct Op {
    OpKind kind;
    uint8_t run;    // Run, Call: 0-based run index
    int converter;  // Call: registry index
    const char* text;
    size_t length;  // Text
};

struct Rule {
    const char* pattern;  // kRunMarker bytes are digit runs
    size_t patternLength;
    const Op* ops;
    size_t opCount;
};

struct RuleSet {
    RuleSet* next;
    Rule* rules;
    size_t ruleCount;
};

struct Span {
    const char* begin;
    size_t length;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Counts in the dry pass; writes as well when the arrays are set.
struct Builder {
    const HConverter* registry = nullptr;
    Rule* rules = nullptr;
    Op* ops = nullptr;
    char* pool = nullptr;
    size_t ruleCount = 0, opCount = 0, poolSize = 0;
    bool textOpOpen = false;

    void putByte(char c) {
        if (pool != nullptr) pool[poolSize] = c;
        ++poolSize;
    }
    void putOp(OpKind kind, int run, int converter) {
        textOpOpen = false;
        if (ops != nullptr) ops[opCount] = Op{kind, static_cast<uint8_t>(run), converter, nullptr, 0};
        ++opCount;
    }
    void putTextByte(char c) {
        if (!textOpOpen) {
            if (ops != nullptr) ops[opCount] = Op{OpKind::Text, 0, -1, pool + poolSize, 0};
            ++opCount;
            textOpOpen = true;
        }
        if (ops != nullptr) ++ops[opCount - 1].length;
        putByte(c);
    }
};

// The byte an escape stands for; -1 when the escape is unknown. \d is handled by the pattern decoder.
int unescape(char c) {
    switch (c) {
        case 's':
            return ' ';
        case 't':
            return '\t';
        case 'n':
            return '\n';
        case '\\':
        case '=':
        case '>':
        case '#':
        case '{':
        case '}':
        case '$':
            return static_cast<unsigned char>(c);
        default:
            return -1;
    }
}

int decodePattern(const char* p, const char* end, Builder& b, int& runs) {
    size_t start = b.poolSize;
    bool afterRun = false;
    runs = 0;
    while (p < end) {
        char c = *p++;
        if (c == '\\') {
            if (p == end) return UTILS_RULE_BAD_ESCAPE;
            char e = *p++;
            if (e == 'd') {
                // A run takes every digit that follows, so a run or a digit right after one never matches.
                if (afterRun || ++runs > kMaxRuns) return UTILS_RULE_BAD_PATTERN;
                b.putByte(kRunMarker);
                afterRun = true;
                continue;
            }
            int u = unescape(e);
            if (u < 0) return UTILS_RULE_BAD_ESCAPE;
            c = static_cast<char>(u);
        }
        if (afterRun && isDigit(c)) return UTILS_RULE_BAD_PATTERN;
        b.putByte(c);
        afterRun = false;
    }
    return b.poolSize == start ? UTILS_RULE_BAD_PATTERN : 0;
}

int decodeReplacement(const char* p, const char* end, Builder& b, int runs) {
    b.textOpOpen = false;
    while (p < end) {
        char c = *p++;
        if (c == '\\') {
            if (p == end) return UTILS_RULE_BAD_ESCAPE;
            int u = unescape(*p++);
            if (u < 0) return UTILS_RULE_BAD_ESCAPE;
            b.putTextByte(static_cast<char>(u));
        } else if (c == '$') {
            if (p == end || *p < '1' || *p > '9' || *p - '0' > runs) return UTILS_RULE_BAD_REFERENCE;
            b.putOp(OpKind::Run, *p++ - '1', -1);
        } else if (c == '{') {
            const char* close = static_cast<const char*>(std::memchr(p, '}', static_cast<size_t>(end - p)));
            if (close == nullptr) return UTILS_RULE_BAD_REFERENCE;
            const char* nameEnd = close;
            int run = 1;
            const char* colon = static_cast<const char*>(std::memchr(p, ':', static_cast<size_t>(close - p)));
            if (colon != nullptr) {
                if (close - colon != 2 || colon[1] < '1' || colon[1] > '9') return UTILS_RULE_BAD_REFERENCE;
                run = colon[1] - '0';
                nameEnd = colon;
            }
            if (nameEnd == p || run > runs) return UTILS_RULE_BAD_REFERENCE;
            int converter = utils::converterIndex(b.registry, p, static_cast<size_t>(nameEnd - p));
            if (converter < 0) return UTILS_RULE_UNKNOWN_CONVERTER;
            b.putOp(OpKind::Call, run - 1, converter);
            p = close + 1;
        } else {
            b.putTextByte(c);
        }
    }
    return 0;
}

int parseLine(const char* p, const char* end, Builder& b) {
    while (p < end && isBlank(*p)) ++p;
    if (p == end || *p == '#') return 0;
    const char* arrow = p;
    while (arrow < end && !(arrow[0] == '=' && arrow + 1 < end && arrow[1] == '>'))
        arrow += *arrow == '\\' && arrow + 1 < end ? 2 : 1;  // an escaped '=' starts no arrow
    if (arrow >= end) return UTILS_RULE_NO_ARROW;
    const char* patternEnd = arrow;
    while (patternEnd > p && isBlank(patternEnd[-1])) --patternEnd;
    const char* replacement = arrow + 2;
    while (replacement < end && isBlank(*replacement)) ++replacement;
    while (end > replacement && isBlank(end[-1])) --end;

    size_t poolStart = b.poolSize, opStart = b.opCount;
    int runs = 0;
    int rc = decodePattern(p, patternEnd, b, runs);
    if (rc != 0) return rc;
    size_t patternLength = b.poolSize - poolStart;
    rc = decodeReplacement(replacement, end, b, runs);
    if (rc != 0) return rc;
    if (b.rules != nullptr) {
        b.rules[b.ruleCount] = Rule{b.pool + poolStart, patternLength, b.ops + opStart, b.opCount - opStart};
    }
    ++b.ruleCount;
    return 0;
}

int parseRules(const char* rules, size_t length, Builder& b) {
    const char* p = rules;
    const char* end = rules + length;
    if (length >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;  // a BOM from an editor
    while (p < end) {
        const char* newline = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* lineEnd = newline == nullptr ? end : newline;
        const char* contentEnd = lineEnd > p && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
        int rc = parseLine(p, contentEnd, b);
        if (rc != 0) return rc;
        p = newline == nullptr ? end : newline + 1;
    }
    return 0;
}

}  // namespace

struct HReplacer {
    const HConverter* registry;
    RuleSet* first;
    RuleSet* last;
    int ruleCount;
    // Candidates by first byte: candidates[bucket[b] .. bucket[b + 1]), in priority order.
    const Rule** candidates;
    uint32_t bucket[257];
};

namespace {

template <typename T>
size_t alignUp(size_t n) {
    return (n + alignof(T) - 1) / alignof(T) * alignof(T);
}

void forEachFirstByte(const Rule& rule, auto&& visit) {
    if (rule.pattern[0] == kRunMarker) {
        for (int d = '0'; d <= '9'; ++d) visit(d);
    } else {
        visit(static_cast<unsigned char>(rule.pattern[0]));
    }
}

// Rebuilds the first-byte index over every set; on failure the old index stays in place.
int rebuildIndex(HReplacer* r) {
    uint32_t counts[256] = {};
    size_t total = 0;
    for (RuleSet* set = r->first; set != nullptr; set = set->next) {
        for (size_t i = 0; i < set->ruleCount; ++i)
            forEachFirstByte(set->rules[i], [&](int b) {
                ++counts[b];
                ++total;
            });
    }
    const Rule** candidates =
        static_cast<const Rule**>(kvt_safe_calloc(sizeof(const Rule*) * (total == 0 ? 1 : total)));
    if (candidates == nullptr) return UTILS_NO_MEMORY;
    uint32_t cursor[256];
    uint32_t start = 0;
    for (int b = 0; b < 256; ++b) {
        r->bucket[b] = cursor[b] = start;
        start += counts[b];
    }
    r->bucket[256] = start;
    for (RuleSet* set = r->first; set != nullptr; set = set->next) {
        for (size_t i = 0; i < set->ruleCount; ++i) {
            const Rule* rule = &set->rules[i];
            forEachFirstByte(*rule, [&](int b) { candidates[cursor[b]++] = rule; });
        }
    }
    kvt_free(r->candidates);
    r->candidates = candidates;
    return 0;
}

// Ends of long digit runs already scanned in this call. A rule that starts with a digit run is tried at
// every position of a run and re-reads the rest of it each time; without this, a long run costs its length
// squared. Keyed by any position inside the run, so the start need not be known.
class RunCache {
  public:
    explicit RunCache(const char* text) {
        for (Slot& slot : slots_) slot = Slot{text, text};
    }
    const char* end(const char* q) {
        for (const Slot& slot : slots_) {
            if (slot.from <= q && q < slot.end) return slot.end;
        }
        const char* e = q;
        while (isDigit(*e)) ++e;
        if (e - q >= kWorthCaching) slots_[next_++ % kSlots] = Slot{q, e};
        return e;
    }

  private:
    static constexpr int kSlots = 8;
    static constexpr ptrdiff_t kWorthCaching = 16;  // shorter runs are cheaper to scan than to look up
    struct Slot {
        const char* from;
        const char* end;
    };
    Slot slots_[kSlots];
    unsigned next_ = 0;
};

// Length of the match of rule at p (0: none); fills runs with the digit runs it took.
size_t matchRule(const Rule& rule, const char* p, Span* runs, RunCache& cache) {
    const char* q = p;
    int run = 0;
    for (size_t i = 0; i < rule.patternLength; ++i) {
        char c = rule.pattern[i];
        if (c == kRunMarker) {
            if (!isDigit(*q)) return 0;
            const char* end = cache.end(q);
            runs[run++] = Span{q, static_cast<size_t>(end - q)};
            q = end;
        } else if (*q == c) {
            ++q;  // the text's NUL never equals a pattern byte, so the end of the text stops the match
        } else {
            return 0;
        }
    }
    return static_cast<size_t>(q - p);
}

int callConverter(const HConverter* registry, int index, Span digits, CStr* out) {
    ConverterFn fn = utils::converterAt(registry, index);
    if (fn == nullptr) return UTILS_UNKNOWN_CONVERTER;
    char local[kStackDigits];
    char* buffer =
        digits.length < kStackDigits ? local : static_cast<char*>(kvt_safe_calloc(digits.length + 1));
    if (buffer == nullptr) return UTILS_NO_MEMORY;
    std::memcpy(buffer, digits.begin, digits.length);
    buffer[digits.length] = '\0';
    int rc = fn(buffer, out);
    if (buffer != local) kvt_free(buffer);
    return rc;
}

int emit(const HConverter* registry, const Rule& rule, const Span* runs, CStr* out) {
    for (size_t i = 0; i < rule.opCount; ++i) {
        const Op& op = rule.ops[i];
        int rc = 0;
        switch (op.kind) {
            case OpKind::Text:
                rc = utils::cstrAppendBytes(out, op.text, op.length);
                break;
            case OpKind::Run:
                rc = utils::cstrAppendBytes(out, runs[op.run].begin, runs[op.run].length);
                break;
            case OpKind::Call:
                rc = callConverter(registry, op.converter, runs[op.run], out);
                break;
        }
        if (rc != 0) return rc;
    }
    return 0;
}

int applyRules(const HReplacer* r, const char* text, CStr* out) {
    const char* pending = text;  // start of the bytes no rule has matched yet
    const char* p = text;
    Span runs[kMaxRuns], bestRuns[kMaxRuns];
    RunCache cache(text);
    while (*p != '\0') {
        unsigned char b = static_cast<unsigned char>(*p);
        uint32_t from = r->bucket[b], to = r->bucket[b + 1];
        const Rule* best = nullptr;
        size_t bestLength = 0;
        for (uint32_t i = from; i < to; ++i) {
            const Rule* rule = r->candidates[i];
            size_t length = matchRule(*rule, p, runs, cache);
            if (length > bestLength) {  // ties keep the earlier rule
                best = rule;
                bestLength = length;
                std::memcpy(bestRuns, runs, sizeof runs);
            }
        }
        if (best == nullptr) {
            ++p;
            continue;
        }
        int rc = utils::cstrAppendBytes(out, pending, static_cast<size_t>(p - pending));
        if (rc == 0) rc = emit(r->registry, *best, bestRuns, out);
        if (rc != 0) return rc;
        p += bestLength;
        pending = p;
    }
    return utils::cstrAppendBytes(out, pending, static_cast<size_t>(p - pending));
}

}  // namespace

extern "C" {

HReplacer* HReplacer_create(HConverter* registry) {
    if (utils::shouldFail(UTILS_FAULT_REPLACER_CREATE)) return nullptr;
    void* block = kvt_safe_calloc(sizeof(HReplacer));
    if (block == nullptr) return nullptr;
    HReplacer* r = new (block) HReplacer{};
    r->registry = registry;
    return r;
}

int HReplacer_addRuleSet(HReplacer* r, const char* rules, size_t length) {
    if (r == nullptr || rules == nullptr) return UTILS_BAD_ARGUMENT;
    if (utils::shouldFail(UTILS_FAULT_RULESET_ADD)) return utils::injectedCode();
    if (std::memchr(rules, '\0', length) != nullptr) return UTILS_RULE_NUL_BYTE;
    Builder dry;
    dry.registry = r->registry;
    int rc = parseRules(rules, length, dry);
    if (rc != 0) return rc;
    if (dry.ruleCount == 0) return 0;
    if (dry.ruleCount > static_cast<size_t>(INT32_MAX - r->ruleCount)) return UTILS_NO_MEMORY;

    // One block: the set, its rules, their ops, then the bytes of patterns and literal texts.
    size_t rulesAt = alignUp<Rule>(sizeof(RuleSet));
    size_t opsAt = alignUp<Op>(rulesAt + sizeof(Rule) * dry.ruleCount);
    size_t poolAt = opsAt + sizeof(Op) * dry.opCount;
    char* block = static_cast<char*>(kvt_safe_calloc(poolAt + dry.poolSize));
    if (block == nullptr) return UTILS_NO_MEMORY;
    RuleSet* set = new (block) RuleSet{nullptr, reinterpret_cast<Rule*>(block + rulesAt), dry.ruleCount};
    Builder fill;
    fill.registry = r->registry;
    fill.rules = set->rules;
    fill.ops = reinterpret_cast<Op*>(block + opsAt);
    fill.pool = block + poolAt;
    parseRules(rules, length, fill);  // same text, same registry: cannot fail where the dry pass passed

    RuleSet* previousLast = r->last;
    (previousLast == nullptr ? r->first : previousLast->next) = set;
    r->last = set;
    rc = rebuildIndex(r);
    if (rc != 0) {
        (previousLast == nullptr ? r->first : previousLast->next) = nullptr;
        r->last = previousLast;
        kvt_free(block);
        return rc;
    }
    r->ruleCount += static_cast<int>(dry.ruleCount);
    return 0;
}

void HReplacer_delete(HReplacer* r) {
    if (r == nullptr) return;
    for (RuleSet* set = r->first; set != nullptr;) {
        RuleSet* next = set->next;
        kvt_free(set);
        set = next;
    }
    kvt_free(r->candidates);
    kvt_free(r);
}

int HReplacer_ruleCount(const HReplacer* r) {
    return r == nullptr ? 0 : r->ruleCount;
}

int HReplacer_apply(const HReplacer* r, const char* text, CStr* out) {
    if (r == nullptr || text == nullptr || out == nullptr) return UTILS_BAD_ARGUMENT;
    // A failure part-way leaves out as it was: half a replacement is worse than none.
    int start = CStrLength(out);
    int rc = r->ruleCount == 0 ? CStrAppend(out, text) : applyRules(r, text, out);
    if (rc != 0) CStrErase(out, start);
    return rc;
}

}  // extern "C"
