/*
 * Loads a voice's phoneme table from JSON and turns UTF-8 phoneme text into ID sequences with it.
 * Reading a file only collects its bytes; the JSON step does all the checking and fills the ID and
 * replacement tables, then copies out the three framing entries. Appending relies on those checks
 * and only reads the tables, so one loaded map can serve many calls. Bad input at load time is
 * thrown as an error, while an unknown phoneme in the text is returned to the caller.
 */
#include "phoneme_ids.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "errors.h"
#include "utf8.h"

namespace engine {

namespace {

// The one code point of a phoneme's text; nothing when it holds none or more than one (piper's runtime
// refuses those too).
std::optional<char32_t> singleCodePoint(const std::string& text) {
    std::u16string units;
    // Decoding gives UTF-16, where a code point above U+FFFF takes two units, so the test below is
    // whether one step used up all units, not whether there is just one.
    if (decodeUtf8(text, units) || units.empty()) return std::nullopt;
    std::size_t i = 0;
    const char32_t c = nextCodePoint(units, i);
    if (i != units.size()) return std::nullopt;
    return c;
}

}  // namespace

std::string describePhoneme(char32_t symbol) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(symbol));
    std::string s = hex;
    // Control characters (below U+0020, U+007F, U+0080 to U+009F) are named by number alone, since
    // printing them could garble the message.
    if (symbol >= 0x20 && symbol != 0x7F && !(symbol >= 0x80 && symbol < 0xA0)) {
        s += " \"";
        // A combining mark is shown on a dotted circle, so that the message can be read.
        if (symbol >= 0x300 && symbol < 0x370) appendUtf8(s, U'\u25CC');
        appendUtf8(s, symbol);
        s += '"';
    }
    return s;
}

PhonemeIdMap PhonemeIdMap::fromFile(const std::string& path) {
    // Reads errno when called, so it must run before another library call can change it.
    auto fail = [&] {
        return EngineError(kExitInput, "cannot read the voice config " + path + ": " + std::strerror(errno));
    };
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw fail();
    std::string text;
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    // fread gives 0 both at the end of the file and on an error; only ferror tells them apart.
    // errno is saved because fclose may overwrite it.
    const bool failed = std::ferror(f) != 0;
    const int error = errno;
    std::fclose(f);
    if (failed) {
        errno = error;
        throw fail();
    }
    return fromJson(text, path);
}

PhonemeIdMap PhonemeIdMap::fromJson(std::string_view json, const std::string& source) {
    auto bad = [&](const std::string& why) {
        return EngineError(kExitInput, "voice config " + source + ": " + why);
    };
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        throw bad(std::string("not JSON (") + e.what() + ")");
    }
    // contains() comes before the lookup because operator[] on a non-const object would insert a
    // null for a missing key.
    if (!doc.is_object() || !doc.contains("phoneme_id_map") || !doc["phoneme_id_map"].is_object())
        throw bad("no \"phoneme_id_map\" object");
    PhonemeIdMap map;
    for (const auto& [key, value] : doc["phoneme_id_map"].items()) {
        const std::optional<char32_t> phoneme = singleCodePoint(key);
        if (!phoneme) throw bad("the phoneme \"" + key + "\" is not one code point");
        // With empty lists refused, every phoneme in the table yields at least one ID.
        if (!value.is_array() || value.empty())
            throw bad("the IDs of \"" + key + "\" are no list of numbers");
        std::vector<int64_t> ids;
        for (const auto& id : value) {
            if (!id.is_number_integer()) throw bad("the IDs of \"" + key + "\" are no list of numbers");
            ids.push_back(id.get<int64_t>());
        }
        map.ids_[*phoneme] = std::move(ids);
    }
    if (doc.contains("phoneme_map")) {
        const auto& replacements = doc["phoneme_map"];
        if (!replacements.is_object()) throw bad("\"phoneme_map\" is no object");
        for (const auto& [key, value] : replacements.items()) {
            const std::optional<char32_t> phoneme = singleCodePoint(key);
            if (!phoneme) throw bad("the phoneme \"" + key + "\" of \"phoneme_map\" is not one code point");
            // An empty list is accepted and leaves this empty, so append() drops that phoneme
            // without an error.
            std::u32string to;
            if (!value.is_array()) throw bad("\"phoneme_map\" of \"" + key + "\" is no list of phonemes");
            for (const auto& p : value) {
                const std::optional<char32_t> one =
                    p.is_string() ? singleCodePoint(p.get<std::string>()) : std::nullopt;
                if (!one) throw bad("\"phoneme_map\" of \"" + key + "\" is no list of single phonemes");
                to += *one;
            }
            map.replacements_[*phoneme] = std::move(to);
        }
    }
    // Copies the framing IDs out once, so append() needs no lookup for them and cannot find them
    // absent.
    for (const auto& [symbol, into] : {std::pair{U'^', &map.bos_}, {U'$', &map.eos_}, {U'_', &map.pad_}}) {
        const auto found = map.ids_.find(symbol);
        if (found == map.ids_.end()) {
            std::string name;
            appendUtf8(name, symbol);
            throw bad("\"phoneme_id_map\" has no \"" + name + "\"");
        }
        *into = found->second;
    }
    return map;
}

// The pointer leads into the table itself and is null for an unknown phoneme.
const std::vector<int64_t>* PhonemeIdMap::idsOf(char32_t phoneme) const {
    const auto found = ids_.find(phoneme);
    return found == ids_.end() ? nullptr : &found->second;
}

// With "^" as 1, "_" as 0, "$" as 2 and "a" as 14, the text "a" appends 1 0 14 0 2, and an empty
// text 1 0 2. A phoneme with several IDs gets one pad after the last of them.
std::optional<PhonemeIdMap::Missing> PhonemeIdMap::append(std::string_view phonemes,
                                                          std::vector<int64_t>& ids) const {
    const std::size_t before = ids.size();
    std::u16string units;
    // Decoded before anything is appended, so malformed UTF-8 needs no undoing; it is reported as
    // U+FFFD at the decoder's offset.
    if (auto err = decodeUtf8(phonemes, units)) return Missing{U'\uFFFD', err->offset};
    ids.insert(ids.end(), bos_.begin(), bos_.end());
    ids.insert(ids.end(), pad_.begin(), pad_.end());
    std::size_t offset = 0;  // in bytes of `phonemes`, for the message
    auto one = [&](char32_t p) -> bool {
        const std::vector<int64_t>* found = idsOf(p);
        if (!found) return false;
        ids.insert(ids.end(), found->begin(), found->end());
        ids.insert(ids.end(), pad_.begin(), pad_.end());
        return true;
    };
    for (std::size_t i = 0; i < units.size();) {
        const char32_t c = nextCodePoint(units, i);
        // A replacement wins over the phoneme's own IDs and is applied once: its results go
        // straight to the ID table, so entries that name each other cannot loop.
        const auto replaced = replacements_.find(c);
        if (replaced != replacements_.end()) {
            for (char32_t r : replaced->second)
                if (!one(r)) {
                    ids.resize(before);
                    // Names the replacement that has no IDs, but at the offset of the phoneme it
                    // stands for in the text.
                    return Missing{r, offset};
                }
        } else if (!one(c)) {
            ids.resize(before);
            return Missing{c, offset};
        }
        // The code point's length in UTF-8, added only after its lookup so that a miss points at
        // its first byte: in "aʧ", ʧ is at 1 and whatever follows it at 3.
        offset += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
    ids.insert(ids.end(), eos_.begin(), eos_.end());
    return std::nullopt;
}

}  // namespace engine
