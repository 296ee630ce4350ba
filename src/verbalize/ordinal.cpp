#include <cstring>

#include "verbalize/converters.h"
#include "verbalize/number_groups.h"
#include "verbalize/separating_space.h"
#include "verbalize/word_lists.h"

namespace nlp_it {

namespace {

// "venti" -> "vent" + "esimo"; a final 3 or 6 keeps its vowel ("ventitreesimo"), but 13 and 16 do not.
bool dropsFinalVowel(int v) {
    int r = v % 100;
    if (r == 13 || r == 16) return true;
    return r % 10 != 3 && r % 10 != 6;
}

void appendOrdinalEnding(int v, CStr* out, int start) {
    spellBelowThousand(v, out);
    int length = CStrLength(out);
    if (dropsFinalVowel(v) && length > start) CStrErase(out, length - 1);
    CStrAppend(out, "esimo");
    CStrAppendC(out, ' ');
}

// A number ending in a scale word ends in its ordinal instead: "due mila" -> "due millesimo". Only a last
// word that this call appended is replaced, never text the output held before.
void replaceFinalScaleWord(CStr* out, int start) {
    const char* text = CStrStr(out);
    const char* lastSpace = strrchr(text, ' ');
    const char* lastWord = lastSpace != nullptr ? lastSpace + 1 : text;
    if (lastWord - text < start) return;
    for (int i = 1; i <= 3; ++i) {
        if (kvt_strcmp(lastWord, SCALE_PLURAL[i]) == 0 || kvt_strcmp(lastWord, SCALE_SINGULAR[i]) == 0) {
            CStrErase(out, CStrLength(out) - static_cast<int>(kvt_strlen(lastWord)));
            CStrAppend(out, ORDINAL_SCALE[i]);
            return;
        }
    }
}

}  // namespace

int convertOrdinal(const char* text, CStr* out) {
    if (text == nullptr || *text == '\0' || out == nullptr) return kConvertBadArgument;
    WorkString work;
    if (!work) return kConvertNoMemory;
    collectDigits(text, work.get());
    CollectedDigits digits = viewDigits(work.get());
    if (digits.length == 0) return kConvertOk;
    if (digits.count == 0) {
        appendSeparated(out, ORDINAL_WORDS[0]);
        return kConvertOk;
    }
    if (digits.count > kMaxCardinalDigits) {
        readDigitByDigit(digits.all, out);
        return kConvertOk;
    }
    if (digits.count <= 2) {
        int v = kvt_atoi(digits.significant);
        if (v >= 0 && v <= 19) {
            appendSeparated(out, ORDINAL_WORDS[v]);
            return kConvertOk;
        }
    }
    int start = CStrLength(out);
    int last = spellUpperGroups(digits.significant, digits.count, out);
    if (last != 0) appendOrdinalEnding(last, out, start);
    dropOwnTrailingSpace(out, start);
    replaceFinalScaleWord(out, start);
    return kConvertOk;
}

}  // namespace nlp_it
