// The words of every number piece the converters speak, spelled once at compile time from the word lists.
// Each piece ends in the space that sets it apart from the next one, and sits in a fixed-size slot whose
// last byte holds its length, so that a piece is copied with one or two fixed-size moves and the speller
// never measures a word at run time.
#ifndef NLP_IT_SPELLED_NUMBERS_H
#define NLP_IT_SPELLED_NUMBERS_H

#include <array>

#include "verbalize/word_lists.h"

namespace nlp_it {

// The widest slot: room for the longest piece with its space ("cinquantaquattresimo ", 21 bytes). Copies
// move the whole slot, so whatever receives them keeps this much room past its last piece.
inline constexpr int kMaxPieceSize = 32;

// A piece in its slot: text, padding, and the length in the last byte.
template <int N>
struct Piece {
    static_assert(N > 1 && N <= kMaxPieceSize && N - 1 <= 255);
    static constexpr int kSize = N;
    char bytes[N];
    constexpr int length() const { return static_cast<unsigned char>(bytes[N - 1]); }
};

namespace spelled_detail {

// Not constexpr: reached while a table is being built, it makes the build fail.
inline void pieceLongerThanItsSlot() {}

// A piece being spelled.
struct Spelling {
    char text[kMaxPieceSize] = {};
    int length = 0;

    constexpr void add(const char* word) {
        for (const char* p = word; *p != '\0'; ++p) {
            if (length >= kMaxPieceSize) pieceLongerThanItsSlot();
            text[length++] = *p;
        }
    }
    constexpr void dropLast() { text[--length] = '\0'; }
};

template <int N>
constexpr Piece<N> slot(const Spelling& s) {
    if (s.length > N - 1) pieceLongerThanItsSlot();
    Piece<N> p{};
    for (int i = 0; i < s.length; ++i) p.bytes[i] = s.text[i];
    p.bytes[N - 1] = static_cast<char>(s.length);
    return p;
}

constexpr Spelling word(const char* w) {
    Spelling s;
    s.add(w);
    return s;
}

// 1..99 as one word: "ventitre", "ottantuno"; 0 gives nothing.
constexpr Spelling belowHundredWord(int r) {
    Spelling s;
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

constexpr Spelling ordinalOf(Spelling s, int r) {
    if (dropsFinalVowel(r)) s.dropLast();
    s.add("esimo ");
    return s;
}

constexpr Spelling hundredsWords(int h) {
    Spelling s;
    if (h == 0) return s;
    if (h != 1) {
        s.add(UNIT_WORDS[h]);
        s.add(" ");
    }
    s.add("cento");
    return s;
}

constexpr Spelling spaced(Spelling s) {
    if (s.length > 0) s.add(" ");
    return s;
}

template <int Count, int Size, typename F>
constexpr std::array<Piece<Size>, Count> table(F spell) {
    std::array<Piece<Size>, Count> t{};
    for (int i = 0; i < Count; ++i) t[i] = slot<Size>(spell(i));
    return t;
}

}  // namespace spelled_detail

// The hundreds of a group, by its hundreds digit: "" for 0, "cento ", "due cento ", ...
inline constexpr auto HUNDREDS = spelled_detail::table<10, 16>(
    [](int h) { return spelled_detail::spaced(spelled_detail::hundredsWords(h)); });

// The rest of a group, 0..99: "" for 0, "uno ", ..., "novantanove ".
inline constexpr auto BELOW_HUNDRED = spelled_detail::table<100, 32>(
    [](int r) { return spelled_detail::spaced(spelled_detail::belowHundredWord(r)); });

// Each ASCII digit read alone: "zero ", ..., "nove ".
inline constexpr auto DIGIT_WORDS = spelled_detail::table<10, 16>(
    [](int d) { return spelled_detail::spaced(spelled_detail::word(UNIT_WORDS[d])); });

// After a group at positions 1..3 with a value above one: "mila ", "milioni ", "miliardi ".
inline constexpr auto SCALE_WORDS = spelled_detail::table<4, 16>(
    [](int k) { return spelled_detail::spaced(spelled_detail::word(SCALE_PLURAL[k])); });

// A group of value one at positions 1..3: "mille ", "un milione ", "un miliardo ".
inline constexpr auto LONE_ONE_WORDS = spelled_detail::table<4, 16>(
    [](int k) { return spelled_detail::spaced(spelled_detail::word(LONE_ONE[k])); });

// The ordinals 0..19 said as one word: "zeresimo ", "primo ", ...
inline constexpr auto ORDINAL_SMALL = spelled_detail::table<20, 32>(
    [](int v) { return spelled_detail::spaced(spelled_detail::word(ORDINAL_WORDS[v])); });

// The ordinal ending of a last group whose rest r = 1..99 is not zero: "unesimo ", "ventitreesimo ", ...
inline constexpr auto ORDINAL_BELOW_HUNDRED = spelled_detail::table<100, 32>([](int r) {
    return r == 0 ? spelled_detail::Spelling{}
                  : spelled_detail::ordinalOf(spelled_detail::belowHundredWord(r), r);
});

// The ordinal of a last group of whole hundreds: "centesimo ", "due centesimo ", ...
inline constexpr auto ORDINAL_HUNDREDS = spelled_detail::table<10, 32>([](int h) {
    return h == 0 ? spelled_detail::Spelling{}
                  : spelled_detail::ordinalOf(spelled_detail::hundredsWords(h), 0);
});

// The ordinals of the scale words that can end a number: "millesimo ", "milionesimo ", "miliardesimo ".
inline constexpr auto ORDINAL_SCALE_WORDS = spelled_detail::table<4, 16>(
    [](int k) { return spelled_detail::spaced(spelled_detail::word(ORDINAL_SCALE[k])); });

namespace spelled_detail {

template <typename Table>
constexpr int longest(const Table& table) {
    int n = 0;
    for (const auto& p : table) n = p.length() > n ? p.length() : n;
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
