// The keys of nlp_it_config_set. A new setting is one row here (and, where it changes the output, its field
// in the data hash); nlp-it and the bindings list the keys from nlp_it_config_key.
#include "frontend_internal.h"

namespace frontend {

namespace {

// Accepts exactly "on" and "off". Any other text is an error and leaves the field as it was.
nlp_it_status onOff(const std::string& value, bool& field) {
    if (value != "on" && value != "off") return NLP_IT_ERROR_ARGUMENT;
    field = value == "on";
    return NLP_IT_OK;
}

// Each row holds a key, its help text and a function that stores the value in the config. Path
// rows take any text and return OK: nothing here looks whether the file exists.
const Setting kSettings[] = {
    {"module", "the path of libNLP_IT.so (default: beside this library, then the install directory)",
     [](nlp_it_config& c, const std::string& v) {
         c.module = v;
         return NLP_IT_OK;
     }},
    {"lexicon", "a word<TAB>transcription file; each one given is looked up in the order given",
     [](nlp_it_config& c, const std::string& v) {
         // Adds to the list where the other rows replace, so setting the key twice gives two
         // lexicons, the first looked up first.
         c.lexicons.push_back(v);
         return NLP_IT_OK;
     }},
    {"rules", "on or off: the built-in letter-to-sound rules for words no lexicon has (default on)",
     [](nlp_it_config& c, const std::string& v) { return onOff(v, c.rules); }},
    {"system-lexicon", "on, off or a path: the Italian Festival lexicon and its corrections (default on)",
     [](nlp_it_config& c, const std::string& v) {
         // One value sets two fields: "off" gives false and no path, "on" gives true and no path,
         // and anything else, "On" included, gives true and is kept as the path.
         c.systemLexicon = v != "off";
         c.systemLexiconPath = v == "off" || v == "on" ? std::string() : v;
         return NLP_IT_OK;
     }},
    {"learned-rules",
     "a path or off: the letter-to-sound tables learned from the lexicon (default: installed)",
     [](nlp_it_config& c, const std::string& v) {
         // Only "off" is special here; any other value is taken as the path.
         c.learnedRules = v != "off";
         c.learnedRulesPath = v == "off" ? std::string() : v;
         return NLP_IT_OK;
     }},
    {"normalize", "on or off: times, money, units, abbreviations ... read as words (default on)",
     [](nlp_it_config& c, const std::string& v) { return onOff(v, c.normalize); }},
    {"typography", "on or off: typographic characters mapped before scanning (default on)",
     [](nlp_it_config& c, const std::string& v) {
         // The config stores the opposite, raw. Starting from the present value means a rejected
         // one leaves raw unchanged after the second inversion.
         bool mapped = !c.raw;
         const nlp_it_status s = onOff(v, mapped);
         c.raw = !mapped;
         return s;
     }},
    {"verbose", "on or off: notes such as passed-over text among the messages (default off)",
     [](nlp_it_config& c, const std::string& v) { return onOff(v, c.verbose); }},
    {"citation", "on or off: every word keeps its dictionary stress, function words too (default off)",
     [](nlp_it_config& c, const std::string& v) { return onOff(v, c.citation); }},
    {"foreign",
     "read, spell or remove: text in another language read by the Italian rules, spelled, or its "
     "sentence (its record) left out (default read)",
     [](nlp_it_config& c, const std::string& v) {
         // An unknown name is refused before the config is touched.
         const auto policy = engine::foreignPolicyNamed(v);
         if (!policy) return NLP_IT_ERROR_ARGUMENT;
         c.foreign = *policy;
         return NLP_IT_OK;
     }},
    {"synthesizer", "the path of the speech plugin libnlp_it_festival.so (default: beside this library)",
     [](nlp_it_config& c, const std::string& v) {
         c.synthesizer = v;
         return NLP_IT_OK;
     }},
};

}  // namespace

// The view is over a static table, so it stays valid for the whole run.
std::span<const Setting> settings() {
    return kSettings;
}

}  // namespace frontend
