// Every entry of the normalizer's tables, each in a text where it changes the reading; and, since those
// checks take their expectations from the tables themselves, a few readings per table written out by hand,
// which a lost row or a wrong value breaks.
#include <algorithm>
#include <string>

#include "normalize/tables.h"
#include "normalize_fixture.h"

namespace {

using engine::normalize::Row;
using engine::normalize::Table;
using engine::normalize::tables;

// Used where the rest of the reading depends on the row or on other rules. An empty part is found
// in any string, so a check built from an empty table field would pass here.
bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

}  // namespace

// These expectations are typed out, so they still fail when a table row is wrong in the same way
// as the reading taken from it. The loops further down compare the tables with themselves and
// cannot see that.
TEST(DataEntries, HandWrittenReadingsOfEachTable) {
    // The table name picks nothing: it is printed on failure, to say which table to look at first.
    // Each text goes through the whole normalizer, so a failure may also come from another table
    // or from a rule.
    struct Case {
        const char* table;
        const char* text;
        const char* heard;
    };
    const Case cases[] = {
        {"abbreviations", "il Sig. Rossi", "il [signor] Rossi"},
        {"abbreviations", "vedi art. 3", "vedi [articolo] [tre]"},
        {"acronyms", "la FIFA", "la FIFA"},
        {"acronyms", "l'ONU", "l'ONU"},
        {"agreement_skip", "1 e 2", "[uno] e [due]"},
        {"agreement_skip", "1 in 3", "[uno] in [tre]"},
        {"calendar", "lun-ven", "[da lunedì a venerdì]"},
        {"calendar", "3 ago", "[tre agosto]"},
        {"currencies", "5 CHF", "[cinque franchi svizzeri]"},
        {"currencies", "5 $", "[cinque dollari]"},
        {"domains", "vedi sito.eu", "vedi [sito punto eu]"},
        {"domains", "casa.org", "[casa punto org]"},
        {"electronic", "www.casa.it", "[vu vu vu punto casa punto it]"},
        {"electronic", "https://casa", "[acca ti ti pi esse due punti barra barra casa]"},
        {"gender", "1 tema", "[un] tema"},
        {"gender", "1 chiave", "[una] chiave"},
        {"gender", "1 amica", "[un'amica]"},
        {"letters", "di H. Verdi", "di [acca] Verdi"},
        {"onsets", "1 zaino", "[uno] zaino"},
        {"onsets", "1 sport", "[uno] sport"},
        {"partitives", "il 1/4 dell'anno", "il [un quarto] dell'anno"},
        {"phone_prefixes", "06 1234567", "[zero sei uno due tre quattro cinque sei sette]"},
        {"phone_prefixes", "333 1234567", "[tre tre tre uno due tre quattro cinque sei sette]"},
        {"phone_prefixes", "800 123456", "[otto zero zero uno due tre quattro cinque sei]"},
        {"phone_prefixes", "803 116", "[otto zero tre uno uno sei]"},
        {"roman_contexts", "la parte II", "la parte [seconda]"},
        {"roman_contexts", "sul III", "sul [terzo]"},
        {"roman_excluded", "Carlo I e atto I", "Carlo I e atto I"},
        {"scales", "€ 4 mld", "[quattro miliardi di euro]"},
        {"scales", "€ 4 mila", "[quattro mila euro]"},
        {"suffix_letters", "720p", "[sette cento venti pi]"},
        {"suffix_letters", "4k", "[quattro cappa]"},
        {"symbols", "a & b", "a [e] b"},
        {"symbols", "3 x 4", "[tre per quattro]"},
        {"triggers", "alle 7.40", "alle [sette e quaranta]"},
        {"triggers", "dal 8° piano", "dal [ottavo] piano"},
        {"units", "5 mm", "[cinque millimetri]"},
        {"units", "1 mg", "[un milligrammo]"},
        {"words", "9:00-13:00", "[dalle nove alle tredici]"},
        {"words", "1:00-2:00", "[dall'una alle due]"},
        {"words", "+39 06 12345", "[più trentanove zero sei uno due tre quattro cinque]"},
        {"words", "3/4 l", "[tre quarti di litro]"},
    };
    for (const Case& c : cases) EXPECT_EQ(hear(c.text).words, c.heard) << c.table << ": " << c.text;
}

// Column 1 is the usual reading and the optional column 2 the one used before a name: "Dott." is
// "dottore" before a small letter but "dottor" before "Neri". The small "y" and the capital in
// "Neri" select between them. The closing bracket followed by the next word also proves that the
// abbreviation's full stop ended no sentence.
TEST(DataEntries, Abbreviations) {
    for (const Row& row : tables().abbreviations.rows()) {
        SCOPED_TRACE(row[0]);
        EXPECT_TRUE(contains(hear("x " + row[0] + " y").words, "[" + row[1] + "] y"));
        if (!Table::field(row, 2).empty()) {
            EXPECT_TRUE(contains(hear("x " + row[0] + " Neri").words, "[" + row[2] + "] Neri"));
        }
    }
}

// Columns are the written unit, its singular, its plural, its gender, and an optional kind,
// "letter" or "word", that limits where the unit is recognised. Each kind is tried both where it
// must be read as a unit and where it must be left alone.
TEST(DataEntries, UnitsSingularAndPlural) {
    for (const Row& row : tables().units.rows()) {
        SCOPED_TRACE(row[0]);
        // A capital letter is a unit only after two digits or decimals: "classe 5 A".
        const bool letter = Table::field(row, 4) == "letter";
        // "15 A" and "1,5 A" take the unit into the number's bracket, while "5 A" leaves the
        // letter outside. The general checks below use the bare numbers 5 and 1, which a letter
        // unit refuses, hence the continue.
        if (letter) {
            EXPECT_EQ(hear("15 " + row[0] + " y").words, "[quindici " + row[2] + "] y");
            EXPECT_EQ(hear("1,5 " + row[0] + " y").words, "[uno virgola cinque " + row[2] + "] y");
            EXPECT_EQ(hear("5 " + row[0] + " y").words, "[cinque] " + row[0] + " y");
            continue;
        }
        // The degree sign is joined to its number and follows "di", because after a number it can
        // also mark an ordinal, as the OrdinalNouns test shows.
        const std::string text = row[0] == "°" ? "di 5°" : "5 " + row[0];
        // A unit that is also a word is one only before "di", a mark or the end.
        const bool word = Table::field(row, 4) == "word";
        const std::string after = word ? " di y" : " y";
        EXPECT_TRUE(contains(hear(text + after).words, "[cinque " + row[2] + "]"));
        // "bisogno" stands for an ordinary following word: the unit's word must then stay outside
        // the bracket, as written. At the end of a sentence it is a unit again, and the full stop
        // remains a separate mark.
        if (word) {
            EXPECT_EQ(hear(text + " bisogno").words, "[cinque] " + row[0] + " bisogno");
            EXPECT_EQ(hear(text + ".").words, "[cinque " + row[2] + "] .");
        }
        // The bracket right after the singular shows that the unit closes the span. The article
        // before it then proves the gender column: feminine gives "una" or the elided "un'",
        // masculine gives "un" or "uno". The space kept after "[un" stops "una" from passing as
        // masculine.
        const std::string one = hear((row[0] == "°" ? "di 1°" : "1 " + row[0]) + after).words;
        EXPECT_TRUE(contains(one, row[1] + "]")) << one;
        if (row[3] == "f") {
            EXPECT_TRUE(contains(one, "[una ") || contains(one, "[un'")) << one;
        } else {
            EXPECT_TRUE(contains(one, "[un ") || contains(one, "[uno ")) << one;
        }
    }
}

// Columns 1 and 2 are the singular and plural of the currency, 3 its gender and 5 the plural of
// its hundredth part. With "0,05" the zero whole part is not spoken at all, so the expected
// reading is just "cinque" and the smaller coin.
TEST(DataEntries, Currencies) {
    for (const Row& row : tables().currencies.rows()) {
        SCOPED_TRACE(row[0]);
        EXPECT_EQ(hear("5 " + row[0]).words, "[cinque " + row[2] + "]");
        EXPECT_EQ(hear("0,05 " + row[0]).words, "[cinque " + row[5] + "]");
        // A code also in small letters after the amount.
        if (row[0].size() == 3 && row[0][0] >= 'A' && row[0][0] <= 'Z') {
            std::string code = row[0];
            for (char& ch : code) ch = static_cast<char>(ch - 'A' + 'a');
            EXPECT_EQ(hear("5 " + code).words, "[cinque " + row[2] + "]");
        }
        // A code in capitals also before it.
        if (std::all_of(row[0].begin(), row[0].end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; })) {
            EXPECT_EQ(hear(row[0] + " 5").words, "[cinque " + row[2] + "]");
        }
        const std::string one = hear("1 " + row[0]).words;
        EXPECT_TRUE(contains(one, row[1] + "]")) << one;
        EXPECT_TRUE(contains(one, row[3] == "f" ? "[una " : "[un")) << one;
    }
}

// Column 2 says where a symbol is read. Empty means between words, as "a & b"; "alone" means that
// between numbers it stays unread; any other value makes it an operator, read between numbers and
// not between words. Column 3, when filled, is the reading for a symbol standing by itself in
// brackets, and is checked whatever column 2 holds.
TEST(DataEntries, Symbols) {
    for (const Row& row : tables().symbols.rows()) {
        SCOPED_TRACE(row[0]);
        const std::string& only = Table::field(row, 2);
        if (only == "alone") {
            EXPECT_EQ(hear("3 " + row[0] + " 4").words, "[tre] " + row[0] + " [quattro]");
        } else if (!only.empty()) {
            // An operator that is a small letter is written closed up, "3x4"; others get spaces.
            // The length is in bytes, so a sign outside ASCII takes the spaced form even when it
            // is a single character.
            const std::string text = row[0].size() == 1 && row[0][0] >= 'a' && row[0][0] <= 'z'
                                         ? "3" + row[0] + "4"
                                         : "3 " + row[0] + " 4";
            EXPECT_TRUE(contains(hear(text).words, row[1])) << hear(text).words;
            // Between words it is no operator.
            EXPECT_FALSE(contains(hear("a " + row[0] + " b").words, row[1]))
                << hear("a " + row[0] + " b").words;
        } else {
            EXPECT_EQ(hear("a " + row[0] + " b").words, "a [" + row[1] + "] b");
        }
        if (!Table::field(row, 3).empty()) {
            EXPECT_EQ(hear("il segno (" + row[0] + ")").words, "il segno ( [" + row[3] + "] )");
        }
    }
}

TEST(DataEntries, AddressPiecesAndDomains) {
    for (const Row& row : tables().electronic.rows()) {
        SCOPED_TRACE(row[0]);
        const bool word = row[0][0] >= 'a' && row[0][0] <= 'z';
        // A start word makes an address even without a known domain.
        const std::string text = !word             ? "www.a" + row[0] + "b.it"
                                 : row[0] == "www" ? "www.casa"
                                                   : row[0] + "://casa";
        EXPECT_TRUE(contains(hear(text).words, row[1])) << hear(text).words;
        if (word) {
            EXPECT_EQ(Table::field(row, 2), "start");
            // The list must hold exactly one class: the start word and what follows form a single
            // span, with no second span for a piece of it.
            EXPECT_EQ(hear(text).classes, std::vector<std::string>{"electronic"});
        }
    }
    for (const Row& row : tables().domains.rows()) {
        SCOPED_TRACE(row[0]);
        EXPECT_EQ(hear("vedi casa." + row[0]).words, "vedi [casa punto " + row[0] + "]");
    }
}

// The two tables are checked in opposite ways. A letter's name must appear in brackets, and its
// full stop must not split "di H. Verdi" into two sentences. An acronym said as a word must come
// out without brackets, exactly as written.
TEST(DataEntries, LettersAndAcronymsReadAsWords) {
    for (const Row& row : tables().letters.rows()) {
        SCOPED_TRACE(row[0]);
        EXPECT_EQ(hear("di " + row[0] + ". Verdi").words, "di [" + row[1] + "] Verdi");
    }
    for (const Row& row : tables().acronyms.rows()) {
        SCOPED_TRACE(row[0]);
        // Not in the table, it would be spelled.
        EXPECT_EQ(hear("la " + row[0]).words, "la " + row[0]);
    }
}

// Column 1 gives the side: "after" puts the numeral after the context word, "parte III", and
// anything else before it. The ordinal's gender comes from column 2 and not from the article,
// which is "il" in these texts whatever the noun.
TEST(DataEntries, RomanContextsAndExclusions) {
    for (const Row& row : tables().romanContexts.rows()) {
        SCOPED_TRACE(row[0] + " " + row[1]);
        const std::string ordinal = row[2] == "f" ? "[terza]" : "[terzo]";
        const std::string text = row[1] == "after" ? "il " + row[0] + " III" : "il III " + row[0];
        EXPECT_TRUE(contains(hear(text).words, ordinal)) << hear(text).words;
        // An article takes no numeral of one letter: "il V" stays.
        if (Table::field(row, 3) == "article") {
            EXPECT_EQ(hear("x " + row[0] + " V").words, "x " + row[0] + " V");
        }
    }
    for (const Row& row : tables().romanExcluded.rows()) {
        SCOPED_TRACE(row[0]);
        const std::string heard = hear("Carlo " + row[0] + " e atto " + row[0]).words;
        // Fragments are enough, because the number behind each excluded numeral is not in the
        // table. "primo" and "decimo" catch first and tenth, and "esimo" the Italian ordinals from
        // eleventh on, such as "undicesimo".
        for (const char* ordinal : {"primo", "esimo", "decimo"})
            EXPECT_FALSE(contains(heard, ordinal)) << heard;
    }
}

// Each table here decides a form that depends on a neighbouring word: the gender of "uno", the
// words that it does not agree with, the beginnings that call for "uno", and how a scale word
// joins its currency.
TEST(DataEntries, GenderSkipsOnsetsScales) {
    for (const Row& row : tables().gender.rows()) {
        SCOPED_TRACE(row[0]);
        // A plural ending is glued to "bar" to make up a noun, and only the half shows its gender:
        // "mezza" or "mezzo". The noun belongs inside the bracket, since it is spoken between the
        // number and the half. The checks after the continue need a singular.
        if (row[2] == "plural") {
            EXPECT_EQ(hear("2½ bar" + row[0]).words,
                      "[due bar" + row[0] + " e " + (row[1] == "f" ? "mezza]" : "mezzo]"));
            continue;
        }
        // A "word" row is a whole noun and is used as it is; an ending gets "bar" in front, which
        // starts with a consonant and so never elides. Only a feminine whole word can therefore
        // reach the "un'" branch below, as "amica" does.
        const std::string noun = row[2] == "word" ? row[0] : "bar" + row[0];
        const std::string heard = hear("1 " + noun).words;
        EXPECT_EQ(heard, row[1] == "f" ? (noun[0] == 'a' || noun[0] == 'e' || noun[0] == 'i' ||
                                                  noun[0] == 'o' || noun[0] == 'u'
                                              ? "[un'" + noun + "]"
                                              : "[una] " + noun)
                                       : "[un] " + noun);
    }
    for (const Row& row : tables().agreementSkip.rows()) {
        SCOPED_TRACE(row[0]);
        // These words cannot be the noun that is counted, so "1 e 2" keeps "uno". Only the start
        // is compared, because what becomes of the 2 is not the table's concern here.
        EXPECT_TRUE(contains(hear("1 " + row[0] + " 2").words, "[uno] " + row[0]))
            << hear("1 " + row[0] + " 2").words;
    }
    for (const Row& row : tables().onsets.rows()) {
        SCOPED_TRACE(row[0]);
        // The onset plus "aro" makes up a word: "z" gives "zaro", which must take "uno" where
        // another masculine noun would take "un".
        EXPECT_EQ(hear("1 " + row[0] + "aro").words, "[uno] " + row[0] + "aro");
    }
    // An empty column 1 means that the scale word is spoken as written. Column 2 puts "di" before
    // the currency: "€ 4 mld" becomes "quattro miliardi di euro", but "€ 4 mila" is "quattro mila
    // euro". The sign written in front moves to the end in both.
    for (const Row& row : tables().scales.rows()) {
        SCOPED_TRACE(row[0]);
        const std::string& reading = Table::field(row, 1).empty() ? row[0] : row[1];
        const std::string of = Table::field(row, 2) == "di" ? " di" : "";
        EXPECT_EQ(hear("€ 4 " + row[0]).words, "[quattro " + reading + of + " euro]");
    }
}

// A trigger changes how the number after it is read: "time" makes 7.40 a clock time, "postcode"
// has five digits spoken one by one, and the remaining rows make "8°" an ordinal where it could be
// degrees. A trigger that ends in an apostrophe is joined to the number without a space.
TEST(DataEntries, TriggersAndFixedWords) {
    for (const Row& row : tables().triggers.rows()) {
        SCOPED_TRACE(row[0]);
        if (row[1] == "time") {
            EXPECT_TRUE(contains(hear(row[0] + " 7.40").words, "[sette e quaranta]"));
        } else if (row[1] == "postcode") {
            EXPECT_EQ(hear("x " + row[0] + " 20121").words, "x " + row[0] + " [due zero uno due uno]");
        } else {
            EXPECT_TRUE(
                contains(hear(row[0] + (row[0].back() == '\'' ? "" : " ") + "8° gradino").words, "[ottavo]"));
        }
    }
    // Pairs a key of the words table with a text whose reading needs that word. Two roles may
    // share a text, as both ends of "3-4" do, because each row looks only for its own word.
    struct Use {
        const char* role;
        const char* text;
    };
    const Use uses[] = {{"time.and", "9:15"},
                        {"time.midnight", "00:00"},
                        {"money.and", "€ 2,50"},
                        {"money.of", "€ 3 milioni"},
                        {"percent", "5%"},
                        {"range.from", "3-4"},
                        {"range.to", "3-4"},
                        {"phone.plus", "+39 06 12345"},
                        {"fraction.half", "1/2"},
                        {"fraction.halves", "3/2"},
                        {"fraction.and", "2 1/4"},
                        {"fraction.of", "3/4 l"},
                        {"time.from", "9:00-13:00"},
                        {"time.from.one", "1:00-2:00"},
                        {"time.from.midnight", "0:00-1:00"},
                        {"time.to", "9:00-13:00"},
                        {"time.to.one", "12:00-1:00"},
                        {"time.to.midnight", "22:00-24:00"},
                        {"number.plus", "+3%"},
                        {"number.comma", "3,14159"},
                        {"number.about", "x ~5"},
                        {"number.power", "2^10"},
                        {"number.over", "27/30"},
                        {"number.divided", "10 / 2"},
                        {"version.point", "kernel 5.10.3"},
                        {"range.from.year", "1861-1870"},
                        {"range.to.year", "1861-1870"},
                        {"time.minute", "10:01:00"},
                        {"time.minutes", "10:15:00"},
                        {"time.second", "10:00:01"},
                        {"time.seconds", "10:00:30"},
                        {"hashtag", "x #tag"}};
    // The loop runs over the table and not over the uses, so a row added to the table needs an
    // entry above. Without one the assertion ends the test at that row, before the null pointer is
    // used.
    for (const Row& row : tables().words.rows()) {
        SCOPED_TRACE(row[0]);
        const Use* use = nullptr;
        for (const Use& u : uses)
            if (row[0] == u.role) use = &u;
        ASSERT_NE(use, nullptr) << "a word nobody uses";
        EXPECT_TRUE(contains(hear(use->text).words, row[1]));
    }
}

// Column 2 holds the full name for a day but a number from 1 to 12 for a month. For "ago" it must
// be 8, which picks months[7], "agosto". The names are written out here because the table does not
// hold them.
TEST(DataEntries, ShortWeekdaysAndMonths) {
    const char* months[] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                            "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};
    for (const Row& row : tables().calendar.rows()) {
        SCOPED_TRACE(row[0]);
        if (row[1] == "day") {
            // A weekday is shown as a range from itself to itself, so that one row is enough to
            // know both ends of the expected reading.
            EXPECT_EQ(hear(row[0] + "-" + row[0]).words, "[da " + row[2] + " a " + row[2] + "]");
        } else {
            EXPECT_EQ(hear("3 " + row[0]).words, std::string("[tre ") + months[std::stoi(row[2]) - 1] + "]");
        }
    }
}

// The word after the fraction must be left outside the bracket and unchanged. An elided form is
// joined to "anno", as in "dell'anno", and any other is followed by a separate word.
TEST(DataEntries, Partitives) {
    for (const Row& row : tables().partitives.rows()) {
        SCOPED_TRACE(row[0]);
        const std::string after = row[0].back() == '\'' ? row[0] + "anno" : row[0] + " tutti";
        EXPECT_EQ(hear("il 1/4 " + after).words, "il [un quarto] " + after);
    }
}

// This table says only which small letters may follow a number; how they are said comes from the
// letters table, which is keyed by capitals. So "p" is looked up as "P", and "720p" must end in
// "pi". A suffix letter with no row there stops the test, since its name is read through the
// pointer.
TEST(DataEntries, SuffixLetters) {
    for (const Row& row : tables().suffixLetters.rows()) {
        SCOPED_TRACE(row[0]);
        std::string upper = row[0];
        upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
        const Row* name = tables().letters.first(upper);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(hear("720" + row[0]).words, "[sette cento venti " + name->at(1) + "]");
    }
}

// Columns 1 and 2 are written as "shortest-longest", for the first group and for an unbroken run.
// The shortest is cut out before the dash; without a dash find gives npos and the whole field is
// taken. The prefix is filled up with fives to that length, so neither minimum may be shorter than
// the prefix: the unsigned subtraction would wrap round.
TEST(DataEntries, PhonePrefixes) {
    for (const Row& row : tables().phonePrefixes.rows()) {
        SCOPED_TRACE(row[0]);
        // The shortest first group and the shortest run of digits each entry allows.
        const std::size_t group = std::stoul(row[1].substr(0, row[1].find('-')));
        const std::size_t alone = std::stoul(row[2].substr(0, row[2].find('-')));
        const std::string spaced = row[0] + std::string(group - row[0].size(), '5') + " 1234567";
        const std::string run = row[0] + std::string(alone - row[0].size(), '5');
        EXPECT_EQ(hear(spaced).classes, std::vector<std::string>{"telephone"}) << hear(spaced).words;
        EXPECT_EQ(hear(run).classes, std::vector<std::string>{"telephone"}) << hear(run).words;
        // Marks join groups only where the table says so.
        const std::string marked = row[0] + std::string(group - row[0].size(), '5') + "-1234567";
        // The comparison is between two truth values, so it works both ways: with "marks" the
        // dashed number must be one telephone span, and without it the dashed form must not be.
        EXPECT_EQ(hear(marked).classes.size() == 1 && hear(marked).classes[0] == "telephone",
                  Table::field(row, 3) == "marks")
            << hear(marked).words;
        // One digit short, the run is no phone number.
        EXPECT_TRUE(hear(run.substr(0, run.size() - 1)).classes.empty())
            << hear(run.substr(0, run.size() - 1)).words;
    }
}

// A "standard" row is read together with its number in one bracket, using the reading in column 2.
// Any other row is a word that stays outside and turns the number after it into a version, its
// full stop spoken as "punto".
TEST(DataEntries, VersionWordsAndStandards) {
    for (const Row& row : tables().versions.rows()) {
        SCOPED_TRACE(row[0]);
        if (row[1] == "standard") {
            EXPECT_EQ(hear(row[0] + " 754").words, "[" + row[2] + " sette cento cinquantaquattro]");
            continue;
        }
        // Groups of three digits are an amount without the word.
        const std::string heard = hear("x " + row[0] + " 3.200").words;
        EXPECT_TRUE(contains(heard, " [tre punto due cento]")) << heard;
    }
    // The control for the loop: after the neutral "x" the same digits are a thousands amount, so
    // the rows above did make the difference.
    EXPECT_EQ(hear("x 3.200").words, "x [tre mila due cento]");
}

// The noun after the sign turns degrees into an ordinal and gives it its gender. "gradino" is the
// control: with no row to name it, "5°" falls back to "cinque gradi".
TEST(DataEntries, OrdinalNouns) {
    for (const Row& row : tables().ordinalNouns.rows()) {
        SCOPED_TRACE(row[0]);
        EXPECT_EQ(hear("arrivò 5° " + row[0]).words,
                  std::string("arrivò [") + (row[1] == "f" ? "quinta" : "quinto") + "] " + row[0]);
    }
    EXPECT_EQ(hear("arrivò 5° gradino").words, "arrivò [cinque gradi] gradino");
}

// Column 1 decides between a cardinal, "due", and an ordinal, whose gender is in column 2; a
// cardinal row needs no gender. The neutral "x" in front means that the name alone must license
// the numeral.
TEST(DataEntries, RomanNames) {
    for (const Row& row : tables().romanNames.rows()) {
        SCOPED_TRACE(row[0]);
        const std::string heard = hear("x " + row[0] + " II").words;
        const std::string reading = row[1] == "cardinal" ? "due" : row[2] == "f" ? "seconda" : "secondo";
        EXPECT_EQ(heard, "x " + row[0] + " [" + reading + "]");
        // A ruler's name licenses "I".
        if (row[1] == "ordinal") {
            EXPECT_EQ(hear("x " + row[0] + " I").words,
                      "x " + row[0] + " [" + (row[2] == "f" ? "prima" : "primo") + "]");
        }
    }
}

TEST(DataEntries, LabelsAndSpelledWords) {
    for (const Row& row : tables().labels.rows()) {
        SCOPED_TRACE(row[0]);
        // Without the label "1 comma" would be "una comma".
        EXPECT_EQ(hear("x " + row[0] + " 1 comma").words, "x " + row[0] + " [uno] comma");
    }
    EXPECT_EQ(hear("x 1 comma").words, "x [una] comma");
    // Only the opening bracket right after "x" is checked: it shows that the word was replaced,
    // whereas a word left to the lexicon would appear as written. The spelling itself is not
    // compared.
    for (const Row& row : tables().spelled.rows()) {
        SCOPED_TRACE(row[0]);
        const std::string heard = hear("x " + row[0] + " y").words;
        EXPECT_TRUE(contains(heard, "x [")) << heard;
    }
}

// A denominator from this table turns the slash into "su", as in a mark out of thirty. The
// expected text is built from the normalizer's own reading of the denominator, so the table needs
// no column for it.
TEST(DataEntries, Marks) {
    for (const Row& row : tables().marks.rows()) {
        SCOPED_TRACE(row[0]);
        std::string den;
        ASSERT_TRUE(hear("x " + row[0]).words.find('[') != std::string::npos);
        den = hear(row[0]).words;
        // substr drops the first and last byte, the two brackets: "[trenta]" becomes "trenta", and
        // "11/30" is expected as "undici su trenta" in a single bracket.
        EXPECT_EQ(hear("11/" + row[0]).words, "[undici su " + den.substr(1, den.size() - 2) + "]");
    }
    // The control: 13 is no such denominator, so the slash is named and the three parts are read
    // as separate spans.
    EXPECT_EQ(hear("11/13").words, "[undici] [barra] [tredici]");
}
