// Built-in Italian pronunciation rules: the reference host's default pronunciation lookup.
#pragma once

#include <string>
#include <string_view>

namespace pronounce {
// Transcribes one Italian word (UTF-16, any case, with or without accents, apostrophe forms such as l'acqua
// and dell'anno) into the lookup's format, e.g. u"marzo" -> "m-a1-r|ts-o". Returns false (out untouched or
// cleared) when the word yields no transcription (no letters at all, etc.). `out` is overwritten.
bool transcribeItalian(std::u16string_view word, std::string& out);
// The same with the tables learned from the Italian Festival lexicon (learned_rules.txt) where no written
// accent or listed exception decides: stress and stressed e/o, s or z between vowels, ts or dz.
// `inNoLexicon`: the word is known to be in no lexicon, which seldom holds a verb form (the system lexicon
// has its verbs whole), and the stress comes from the table learned for such words.
// `learned` null: the rules without the learned tables, as transcribeItalian.
// `word` said letter by letter as one word (b, i, ci ...: "b-i|i|tS-i1"), stressed on its last letter's name;
// letters outside a-z (any case) are left out. False when there is none.
bool spellLetters(std::u16string_view word, std::string& out);

struct LearnedTables;
bool transcribeItalianLearned(std::u16string_view word, std::string& out, const LearnedTables* learned,
                              bool inNoLexicon = false);
}  // namespace pronounce
