// The words of every number piece the converters speak, spelled once at compile time from the word lists.
// Each piece ends in the space that sets it apart from the next one, and sits in a fixed-size slot, so that
// a piece is copied with one fixed-size move and the speller never measures a word at run time.
#ifndef NLP_IT_SPELLED_NUMBERS_H
#define NLP_IT_SPELLED_NUMBERS_H

#include <array>

#include "verbalize/word_lists.h"

namespace nlp_it {

// Room for the longest piece with its space ("cinquantaquattresimo ", 21 bytes). Copies always move the
// whole slot; a piece that does not fit stops the compilation (see Slot::add).
inline constexpr int kSlotSize = 32;

// Not constexpr: reached while a table is being built, it makes the build fail.
inline void pieceLongerThanItsSlot() {}

struct Slot {
    char text[kSlotSize] = {};
    int length = 0;

    constexpr void add(const char* word) {
        for (const char* p = word; *p != '\0'; ++p) {
            if (length >= kSlotSize) pieceLongerThanItsSlot();
            text[length++] = *p;
        }
    }
    constexpr void dropLast() { text[--length] = '\0'; }
    constexpr char last() const { return text[length - 1]; }
};

namespace spelled_detail {

constexpr Slot word(const char* w) {
    Slot s;
    s.add(w);
    return s;
}

// 1..99 as one word: "ventitre", "ottantuno"; 0 gives nothing.
constexpr Slot belowHundredWord(int r) {
    Slot s;
    if (r == 0) return s;
    if (r <= 19) return word(UNIT_WORDS[r]);
    int t = r / 10;
    int u = r % 10;
    s.add(TENS_STEMS[t]);
    // "ventuno", "ventotto": the unit's own vowel takes the linking vowel's place.
    if (u != 1 && u != 8) s.add(t == 2 ? "i" : "a");
    if (u != 0) s.add(UNIT_WORDS[u]);
    return s;
}

// "venti" -> "vent" + "esimo"; a final 3 or 6 keeps its vowel ("ventitreesimo"), but 13 and 16 do not.
constexpr bool dropsFinalVowel(int r) {
    if (r == 13 || r == 16) return true;
    return r % 10 != 3 && r % 10 != 6;
}

constexpr Slot ordinalOf(Slot s, int r) {
    if (dropsFinalVowel(r)) s.dropLast();
    s.add("esimo ");
    return s;
}

constexpr Slot hundredsWords(int h) {
    Slot s;
    if (h == 0) return s;
    if (h != 1) {
        s.add(UNIT_WORDS[h]);
        s.add(" ");
    }
    s.add("cento");
    return s;
}

template <int N, typename F>
constexpr std::array<Slot, N> table(F make) {
    std::array<Slot, N> t{};
    for (int i = 0; i < N; ++i) t[i] = make(i);
    return t;
}

constexpr Slot spaced(Slot s) {
    if (s.length > 0) s.add(" ");
    return s;
}

}  // namespace spelled_detail

// The hundreds of a group: "" for 0, "cento ", "due cento ", ...
inline constexpr auto HUNDREDS =
    spelled_detail::table<10>([](int h) { return spelled_detail::spaced(spelled_detail::hundredsWords(h)); });

// The rest of a group, 0..99: "" for 0, "uno ", ..., "novantanove ".
inline constexpr auto BELOW_HUNDRED = spelled_detail::table<100>(
    [](int r) { return spelled_detail::spaced(spelled_detail::belowHundredWord(r)); });

// Each ASCII digit read alone: "zero ", ..., "nove ".
inline constexpr auto DIGIT_WORDS = spelled_detail::table<10>(
    [](int d) { return spelled_detail::spaced(spelled_detail::word(UNIT_WORDS[d])); });

// After a group at positions 1..3 with a value above one: "mila ", "milioni ", "miliardi ".
inline constexpr auto SCALE_WORDS = spelled_detail::table<4>(
    [](int k) { return spelled_detail::spaced(spelled_detail::word(SCALE_PLURAL[k])); });

// A group of value one at positions 1..3: "mille ", "un milione ", "un miliardo ".
inline constexpr auto LONE_ONE_WORDS =
    spelled_detail::table<4>([](int k) { return spelled_detail::spaced(spelled_detail::word(LONE_ONE[k])); });

// The ordinals 0..19 said as one word: "zeresimo ", "primo ", ...
inline constexpr auto ORDINAL_SMALL = spelled_detail::table<20>(
    [](int v) { return spelled_detail::spaced(spelled_detail::word(ORDINAL_WORDS[v])); });

// The ordinal ending of a last group whose rest r = 1..99 is not zero: "unesimo ", "ventitreesimo ", ...
inline constexpr auto ORDINAL_BELOW_HUNDRED = spelled_detail::table<100>([](int r) {
    return r == 0 ? Slot{} : spelled_detail::ordinalOf(spelled_detail::belowHundredWord(r), r);
});

// The ordinal of a last group of whole hundreds: "centesimo ", "due centesimo ", ...
inline constexpr auto ORDINAL_HUNDREDS = spelled_detail::table<10>(
    [](int h) { return h == 0 ? Slot{} : spelled_detail::ordinalOf(spelled_detail::hundredsWords(h), 0); });

// The ordinals of the scale words that can end a number: "millesimo ", "milionesimo ", "miliardesimo ".
inline constexpr auto ORDINAL_SCALE_WORDS = spelled_detail::table<4>(
    [](int k) { return spelled_detail::spaced(spelled_detail::word(ORDINAL_SCALE[k])); });

namespace spelled_detail {

template <size_t N>
constexpr int longest(const std::array<Slot, N>& table) {
    int n = 0;
    for (const Slot& s : table) n = s.length > n ? s.length : n;
    return n;
}

constexpr int max(int a, int b) {
    return a > b ? a : b;
}

// A group at positions 1..3 with its scale word, and the last group as a cardinal or an ordinal.
inline constexpr int kUpperGroupBytes =
    max(longest(LONE_ONE_WORDS), longest(HUNDREDS) + longest(BELOW_HUNDRED) + longest(SCALE_WORDS));
inline constexpr int kLastGroupBytes =
    max(longest(HUNDREDS) + max(longest(BELOW_HUNDRED), longest(ORDINAL_BELOW_HUNDRED)),
        longest(ORDINAL_HUNDREDS));

}  // namespace spelled_detail

// The most bytes the words of a number of up to twelve digits take, spaces included; an ordinal whose last
// word becomes "millesimo" and the like grows by at most one scale ordinal.
inline constexpr int kMaxNumberBytes = 3 * spelled_detail::kUpperGroupBytes +
                                       spelled_detail::kLastGroupBytes +
                                       spelled_detail::longest(ORDINAL_SCALE_WORDS);

}  // namespace nlp_it

#endif  // NLP_IT_SPELLED_NUMBERS_H
