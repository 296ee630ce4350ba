/*
 * Turns an IPA string into a transcription of phone keys, with "-" between phones, "|" between
 * syllables and "1" after the stressed vowel. ipaToPhoneKeys() first scans the input into
 * syllables, matching kSymbols at each position that holds no mark, then settles the stress and
 * writes the result. For example, "ˈka.sa" becomes "k-a1|s-a".
 */
#include "ipa_phones.h"

#include <vector>

namespace engine {

namespace {

struct Symbol {
    std::u16string_view ipa;
    const char16_t* key;
};

// Longest first where one symbol begins another (t͡ʃ before t).
constexpr Symbol kSymbols[] = {
    {u"t\u0361\u0283", u"tS"},
    {u"t\u035C\u0283", u"tS"},
    {u"t\u0283", u"tS"},
    {u"\u02A7", u"tS"},
    {u"d\u0361\u0292", u"dZ"},
    {u"d\u035C\u0292", u"dZ"},
    {u"d\u0292", u"dZ"},
    {u"\u02A4", u"dZ"},
    {u"t\u0361s", u"ts"},
    {u"t\u035Cs", u"ts"},
    {u"ts", u"ts"},
    {u"\u02A6", u"ts"},
    {u"d\u0361z", u"dz"},
    {u"d\u035Cz", u"dz"},
    {u"dz", u"dz"},
    {u"\u02A3", u"dz"},
    {u"a", u"a"},
    {u"e", u"e"},
    {u"i", u"i"},
    {u"o", u"o"},
    {u"u", u"u"},
    {u"\u025B", u"E"},
    {u"\u0254", u"O"},
    {u"j", u"j"},
    {u"w", u"w"},
    {u"\u0272", u"J"},
    {u"\u028E", u"L"},
    {u"\u0283", u"S"},
    {u"p", u"p"},
    {u"b", u"b"},
    {u"t", u"t"},
    {u"d", u"d"},
    {u"k", u"k"},
    {u"g", u"g"},
    {u"\u0261", u"g"},
    {u"f", u"f"},
    {u"v", u"v"},
    {u"s", u"s"},
    {u"z", u"z"},
    {u"m", u"m"},
    {u"\u0271", u"m"},
    {u"n", u"n"},
    {u"\u014B", u"n"},
    {u"r", u"r"},
    {u"\u027E", u"r"},
    {u"l", u"l"},
};

// E and O are the open vowels. The glides j and w are not in the set, so they can be doubled and
// do not take the stress digit.
bool isVowelKey(std::u16string_view key) {
    return key.size() == 1 && std::u16string_view(u"aeiouEO").find(key[0]) != std::u16string_view::npos;
}

}  // namespace

// False with a symbol in unknown means that symbol is not in the table, and transcription is
// untouched. False with unknown empty means the input held no phones.
bool ipaToPhoneKeys(std::u16string_view ipa, std::u16string& transcription, std::u16string& unknown) {
    struct Syllable {
        std::vector<std::u16string_view> phones;
        bool stressed = false;
    };
    std::vector<Syllable> syllables(1);
    bool marked = false;
    // Starts a syllable only when the current one has phones, so marks in a row, as in "ka.ˈsa",
    // leave no empty syllable between them.
    auto cut = [&] {
        if (!syllables.back().phones.empty()) syllables.emplace_back();
    };
    for (std::size_t i = 0; i < ipa.size();) {
        const char16_t u = ipa[i];
        if (u == u'.' || u == u' ' || u == u'\t' || u == u'\n' || u == u'\u02CC' || u == u'%') {
            cut();
            ++i;
            continue;
        }
        if (u == u'\u02C8' || u == u'\'') {
            cut();
            syllables.back().stressed = true;
            marked = true;
            ++i;
            continue;
        }
        if (u == u'\u031A') {  // no audible release: the module marks it itself
            ++i;
            continue;
        }
        if (u == u'\u02D0' || u == u':') {  // long: a consonant doubles, a vowel is as it was
            Syllable& s = syllables.back();
            // The whole key is repeated, so a long "ts" gives "ts-ts". A length mark with no phone
            // before it in the syllable is dropped.
            if (!s.phones.empty() && !isVowelKey(s.phones.back())) s.phones.push_back(s.phones.back());
            ++i;
            continue;
        }
        const Symbol* hit = nullptr;
        // The first match wins, so the order of the table decides between "tʃ" and "t".
        for (const Symbol& s : kSymbols)
            if (ipa.substr(i).starts_with(s.ipa)) {
                hit = &s;
                break;
            }
        if (!hit) {
            std::size_t end = i + 1;
            // Takes both halves of a surrogate pair, so that unknown does not hold half a
            // character.
            if (u >= 0xD800 && u <= 0xDBFF && end < ipa.size()) ++end;
            unknown.assign(ipa.substr(i, end - i));
            return false;
        }
        syllables.back().phones.push_back(hit->key);
        i += hit->ipa.size();
    }
    // A separator at the end, or input without phones, leaves one empty syllable here.
    if (syllables.back().phones.empty()) syllables.pop_back();
    // A lone syllable is stressed even without a mark; several syllables without a mark stay
    // unstressed.
    if (!marked && syllables.size() == 1) syllables[0].stressed = true;
    transcription.clear();
    for (const Syllable& s : syllables) {
        if (!transcription.empty()) transcription += u'|';
        // True once no digit is owed, so only the first vowel of a stressed syllable gets the "1".
        bool digit = !s.stressed;
        for (std::size_t k = 0; k < s.phones.size(); ++k) {
            if (k) transcription += u'-';
            transcription += s.phones[k];
            if (!digit && isVowelKey(s.phones[k])) transcription += u'1', digit = true;
        }
        if (!digit) transcription += u'1';  // a stressed syllable without a vowel keeps its mark
    }
    if (transcription.empty()) {
        unknown.clear();
        return false;
    }
    return true;
}

}  // namespace engine
