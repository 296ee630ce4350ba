// The Italian words the converters speak. Constant, static lifetime; an entry "" is never read.
#ifndef NLP_IT_WORD_LISTS_H
#define NLP_IT_WORD_LISTS_H

namespace nlp_it {

// Indexed by the number 0..19.
inline constexpr const char* const UNIT_WORDS[20] = {
    "zero",        "uno",      "due",    "tre",         "quattro",  "cinque",    "sei",
    "sette",       "otto",     "nove",   "dieci",       "undici",   "dodici",    "tredici",
    "quattordici", "quindici", "sedici", "diciassette", "diciotto", "diciannove"};

// Indexed by the tens digit; the linking vowel is added by the speller.
inline constexpr const char* const TENS_STEMS[10] = {"",         "",        "vent",    "trent",  "quarant",
                                                     "cinquant", "sessant", "settant", "ottant", "novant"};

// Indexed by group position: 1 thousands, 2 millions, 3 billions.
inline constexpr const char* const SCALE_PLURAL[4] = {"", "mila", "milioni", "miliardi"};
inline constexpr const char* const SCALE_SINGULAR[4] = {"", "mille", "milione", "miliardo"};

// Indexed by the month number 1..12.
inline constexpr const char* const MONTH_NAMES[13] = {
    "",       "gennaio", "febbraio",  "marzo",   "aprile",   "maggio",  "giugno",
    "luglio", "agosto",  "settembre", "ottobre", "novembre", "dicembre"};

// Indexed by the number 0..19.
inline constexpr const char* const ORDINAL_WORDS[20] = {
    "zeresimo",     "primo",      "secondo",         "terzo",        "quarto",
    "quinto",       "sesto",      "settimo",         "ottavo",       "nono",
    "decimo",       "undicesimo", "dodicesimo",      "tredicesimo",  "quattordicesimo",
    "quindicesimo", "sedicesimo", "diciassettesimo", "diciottesimo", "diciannovesimo"};

// Indexed by group position.
inline constexpr const char* const ORDINAL_SCALE[4] = {"", "millesimo", "milionesimo", "miliardesimo"};

// The lone one of a group at positions 1..3: "mille", not "uno mila".
inline constexpr const char* const LONE_ONE[4] = {"", "mille", "un milione", "un miliardo"};

}  // namespace nlp_it

#endif  // NLP_IT_WORD_LISTS_H
