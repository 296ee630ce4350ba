#include "verbalize/converters.h"
#include "verbalize/number_groups.h"
#include "verbalize/separating_space.h"
#include "verbalize/word_lists.h"

namespace nlp_it {

void spellBelowThousand(int v, CStr* out) {
    if (v < 1 || v > 999) return;
    if (v >= 100) {
        int h = v / 100;
        appendSeparatingSpace(out);
        if (h != 1) {
            CStrAppend(out, UNIT_WORDS[h]);
            CStrAppendC(out, ' ');
        }
        CStrAppend(out, "cento");
        v %= 100;
        if (v == 0) return;
    }
    if (v <= 19) {
        appendSeparated(out, UNIT_WORDS[v]);
        return;
    }
    int t = v / 10;
    int u = v % 10;
    const char* vowel = t == 2 ? "i" : "a";
    appendSeparated(out, TENS_STEMS[t]);
    // "ventuno", "ventotto": the unit's own vowel takes the linking vowel's place.
    if (u != 1 && u != 8) CStrAppend(out, vowel);
    if (u != 0) CStrAppend(out, UNIT_WORDS[u]);
}

int convertCardinal(const char* text, CStr* out) {
    if (text == nullptr || *text == '\0' || out == nullptr) return kConvertBadArgument;
    WorkString work;
    if (!work) return kConvertNoMemory;
    collectDigits(text, work.get());
    CollectedDigits digits = viewDigits(work.get());
    if (digits.length == 0) return kConvertOk;
    if (digits.count == 0) {
        appendSeparated(out, UNIT_WORDS[0]);
        return kConvertOk;
    }
    if (digits.count > kMaxCardinalDigits) {
        readDigitByDigit(digits.all, out);
        return kConvertOk;
    }
    int start = CStrLength(out);
    int last = spellUpperGroups(digits.significant, digits.count, out);
    if (last != 0) {
        spellBelowThousand(last, out);
        CStrAppendC(out, ' ');
    }
    dropOwnTrailingSpace(out, start);
    return kConvertOk;
}

}  // namespace nlp_it
