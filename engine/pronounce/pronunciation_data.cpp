/*
 * Parses three word lists into hash maps and looks words up in two of them. The parsers share one
 * line reader, which strips comments and passes on line number, word and value; each parser then
 * applies its own checks. A line that fails them or repeats a word only leaves its number in
 * `rejectedLines`, so the first entry for a word wins. The corrections need their bit filter built
 * once the map is filled, because a lookup asks it first. The built-in tables are parsed on first
 * use and then shared.
 */
#include "pronunciation_data.h"

#include <algorithm>

#include "embedded_data.h"
#include "phones.h"

namespace pronounce {

namespace {

// Syllables cut by "|", phones by "-", each a phone key with an optional stress digit 1.
bool wellFormed(std::string_view t) {
    if (t.empty()) return false;
    std::size_t start = 0;
    // With `<=` the piece after a final separator gets its own pass: "a|" is checked as "a" and
    // then as an empty phone. After the last piece `start` is past the size and the loop ends.
    while (start <= t.size()) {
        std::size_t end = t.find_first_of("|-", start);
        if (end == std::string_view::npos) end = t.size();
        std::string_view phone = t.substr(start, end - start);
        if (!phone.empty() && phone.back() == '1') phone.remove_suffix(1);
        bool known = false;
        for (const HostPhone& k : kHostPhones) known = known || phone == k.key;
        if (!known) return false;
        start = end + 1;
    }
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Calls f(lineNo, word, value) for each line "word<TAB>value", a "#" starting a comment.
template <typename F>
void forEachLine(std::string_view text, F f) {
    DataLines lines(text);
    for (std::string_view line; lines.next(line);) {
        const uint32_t lineNo = lines.number();
        if (line.empty()) continue;
        // "#" opens a comment at the start of a line or after a space; inside a transcription it is a phone.
        std::size_t hash = line.front() == '#' ? 0 : line.find(" #");
        if (hash == std::string_view::npos) hash = line.find("\t#");
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;
        const std::size_t tab = line.find('\t');
        std::string_view word = tab == std::string_view::npos ? line : trim(line.substr(0, tab));
        // A line without a tab goes on with an empty value, which all three parsers reject, so a
        // forgotten tab shows up in `rejectedLines`.
        std::string_view value =
            tab == std::string_view::npos ? std::string_view() : trim(line.substr(tab + 1));
        f(lineNo, word, value);
    }
}

}  // namespace

// Takes forms of one to three bytes, each giving one UTF-16 unit: C3 A8 becomes (3 << 6) | 0x28 =
// 0xE8. A four-byte form returns false. On failure `out` keeps what was converted before the bad
// byte.
bool utf8ToUtf16(std::string_view in, std::u16string& out) {
    out.clear();
    for (std::size_t i = 0; i < in.size();) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
        } else if (c >= 0xC2 && c < 0xE0 && i + 1 < in.size() && (in[i + 1] & 0xC0) == 0x80) {
            out.push_back(static_cast<char16_t>(((c & 0x1F) << 6) | (in[i + 1] & 0x3F)));
            i += 2;
        } else if (c >= 0xE0 && c < 0xF0 && i + 2 < in.size() && (in[i + 1] & 0xC0) == 0x80 &&
                   (in[i + 2] & 0xC0) == 0x80) {
            const char16_t u =
                static_cast<char16_t>(((c & 0x0F) << 12) | ((in[i + 1] & 0x3F) << 6) | (in[i + 2] & 0x3F));
            // Below 0x800 the three-byte form is overlong, and D800 to DFFF are surrogates:
            // neither is valid UTF-8. The bound 0xC2 above shuts out overlong two-byte forms.
            if (u < 0x800 || (u >= 0xD800 && u < 0xE000)) return false;
            out.push_back(u);
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

Corrections parseCorrections(std::string_view text) {
    Corrections c;
    std::u16string word;
    forEachLine(text, [&](uint32_t line, std::string_view w, std::string_view t) {
        if (!utf8ToUtf16(w, word) || word.empty() || !wellFormed(t) ||
            t.find('1') == std::string_view::npos) {
            c.rejectedLines.push_back(line);
            return;
        }
        if (!c.words.emplace(word, std::string(t)).second) c.rejectedLines.push_back(line);
    });
    // Without this call the filter stays all zero and find() returns null for every word.
    c.index();
    return c;
}

namespace {

// FNV-1a over UTF-16 units, the high half folded in before 12 bits are kept. The result, 0 to
// 4095, matches the filter's 64 words of 64 bits, so the mask and the array's size must change
// together.
std::size_t filterBit(std::u16string_view word) {
    uint32_t h = 2166136261u;
    for (char16_t u : word) h = (h ^ u) * 16777619u;
    return (h ^ (h >> 16)) & 4095;
}

}  // namespace

void Corrections::index() {
    filter.fill(0);
    for (const auto& [word, transcription] : words) {
        const std::size_t bit = filterBit(word);
        filter[bit / 64] |= uint64_t{1} << (bit % 64);
    }
}

// A clear bit proves the word absent and saves building a string key. A set bit may come from
// another word with the same hash bits, so the map decides. Bit 130, for example, is bit 2 of
// filter[2].
const std::string* Corrections::find(std::u16string_view word) const {
    const std::size_t bit = filterBit(word);
    if ((filter[bit / 64] >> (bit % 64) & 1) == 0) return nullptr;
    const auto it = words.find(std::u16string(word));
    return it == words.end() ? nullptr : &it->second;
}

Homographs parseHomographs(std::string_view text) {
    Homographs h;
    std::u16string word;
    forEachLine(text, [&](uint32_t line, std::string_view w, std::string_view pos) {
        std::string latin1;
        bool ok =
            utf8ToUtf16(w, word) && !word.empty() && !pos.empty() && pos.find(' ') == std::string_view::npos;
        // Runs even after a failed conversion, on whatever `word` then holds; `ok` keeps the
        // result out of the map.
        for (char16_t u : word) {
            if (u > 0xFF) ok = false;
            latin1.push_back(static_cast<char>(u));
        }
        if (!ok || !h.words.emplace(latin1, std::string(pos)).second) h.rejectedLines.push_back(line);
    });
    return h;
}

FunctionWords parseFunctionWords(std::string_view text) {
    static constexpr std::string_view kKinds[] = {"article",     "preposition", "articulated",
                                                  "conjunction", "clitic",      "negation"};
    FunctionWords f;
    forEachLine(text, [&](uint32_t line, std::string_view w, std::string_view kind) {
        // A written accent marks a stressed word (da, dà): an accented letter has no place here.
        bool ok = !w.empty() && std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
        for (char c : w) ok = ok && c >= 'a' && c <= 'z';
        // Widening `w` byte by byte gives correct UTF-16 only because `ok`, tested first, has
        // limited it to a-z.
        if (!ok || !f.words.emplace(std::u16string(w.begin(), w.end()), std::string(kind)).second)
            f.rejectedLines.push_back(line);
    });
    return f;
}

bool FunctionWords::contains(std::u16string_view word) const {
    // The longest entry has six letters: longer words are never looked for.
    if (word.size() > 6) return false;
    return words.find(std::u16string(word)) != words.end();
}

std::string_view builtinCorrectionsText() {
    return engine::dataFile("pronounce/corrections.txt");
}
std::string_view builtinHomographsText() {
    return engine::dataFile("pronounce/homographs.txt");
}

std::string_view builtinFunctionWordsText() {
    return engine::dataFile("pronounce/function_words.txt");
}
// The local static is initialised once, even if several threads make the first call. The two
// functions below work the same way.
const FunctionWords& builtinFunctionWords() {
    static const FunctionWords f = parseFunctionWords(builtinFunctionWordsText());
    return f;
}

const Corrections& builtinCorrections() {
    static const Corrections c = parseCorrections(builtinCorrectionsText());
    return c;
}
const Homographs& builtinHomographs() {
    static const Homographs h = parseHomographs(builtinHomographsText());
    return h;
}

}  // namespace pronounce
