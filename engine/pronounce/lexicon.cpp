/*
 * Loads a pronunciation lexicon from word<TAB>transcription text and answers lookups regardless of
 * case. Each word goes through the same case folding when it is stored and when it is looked up,
 * which is what makes the two meet. A line is checked in full before its entry is added, and the
 * first bad one stops the load with an exception that carries its line number. Entries from
 * successive loads gather in one map, so a later text is also checked against what earlier ones
 * put there.
 */
#include "lexicon.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "errors.h"
#include "input_file.h"
#include "phones.h"
#include "tokens.h"
#include "utf8.h"

namespace engine {

namespace {

bool isPhoneKey(std::string_view phone) {
    for (const HostPhone& p : kHostPhones)
        if (p.key == phone) return true;
    return false;
}

// At most one trailing digit is taken as stress: "1" alone leaves nothing and is refused, while a
// phone ending in two digits is looked up with the first still attached.
std::optional<std::string> phoneProblem(std::string_view phone) {
    if (phone.empty()) return "empty phone";
    std::string_view symbol = phone;
    if (symbol.back() >= '0' && symbol.back() <= '9') symbol.remove_suffix(1);
    if (symbol.empty()) return "stress digit without a phone";
    if (!isPhoneKey(symbol)) return "unknown phone \"" + std::string(symbol) + "\"";
    return std::nullopt;
}

}  // namespace

// Latin-1 text folds without ICU: A-Z and the Latin-1 capitals take the small letter, ß becomes "ss"
// and µ the Greek mu, as Unicode's full folding has them; nothing else there changes.
static bool foldLatin1(std::u16string_view word, std::u16string& out) {
    // Written in place, one unit for one, until a ß that takes two (0.5 M fewer of the pipeline's 435 M
    // instructions over 200 KB of fortunes-it than a push_back a unit).
    out.resize(word.size());
    // Declared outside the loop because it marks where the one-for-one copy stopped; the second
    // loop resumes there.
    std::size_t k = 0;
    for (; k < word.size(); ++k) {
        const char16_t u = word[k];
        if (u > 0xFF || u == 0xDF) break;
        const bool capital = (u >= u'A' && u <= u'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7);
        out[k] = capital ? static_cast<char16_t>(u + 0x20) : u == 0xB5 ? u'\u03BC' : u;
    }
    if (k == word.size()) return true;
    // Drop the unfilled tail so that the rest can be appended: for "Maß" the first loop stops at k
    // = 2 with "ma", and the ß then makes it "mass".
    out.resize(k);
    for (char16_t u : word.substr(k)) {
        // `out` is left half filled here; foldCase overwrites it when it turns to ICU.
        if (u > 0xFF) return false;
        if ((u >= u'A' && u <= u'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
            out.push_back(static_cast<char16_t>(u + 0x20));
        else if (u == 0xDF)
            out.append(u"ss");
        else if (u == 0xB5)
            out.push_back(u'\u03BC');
        else
            out.push_back(u);
    }
    return true;
}

// `word` must not view into `out`, which is resized and overwritten while `word` is still being
// read.
void foldCase(std::u16string_view word, std::u16string& out) {
    if (foldLatin1(word, out)) return;
    // Folding can lengthen a word, so a few spare units usually save the second call.
    out.assign(word.size() + 8, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = u_strFoldCase(out.data(), static_cast<int32_t>(out.size()), word.data(),
                              static_cast<int32_t>(word.size()), U_FOLD_CASE_DEFAULT, &status);
    // On overflow ICU returns the length it needs, so the retry fits exactly. The status has to be
    // reset first, since ICU functions do nothing when handed a failing one.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<std::size_t>(n), u'\0');
        status = U_ZERO_ERROR;
        n = u_strFoldCase(out.data(), n, word.data(), static_cast<int32_t>(word.size()), U_FOLD_CASE_DEFAULT,
                          &status);
    }
    if (U_FAILURE(status)) {
        // A word ICU cannot fold is kept as it stands, so it matches only the same spelling.
        out.assign(word);
        return;
    }
    out.resize(static_cast<std::size_t>(n));
}

std::u16string foldCase(std::u16string_view word) {
    std::u16string out;
    foldCase(word, out);
    return out;
}

std::optional<std::string> transcriptionProblem(std::string_view t) {
    if (t.empty()) return "empty transcription";
    for (char c : t) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x21 || u > 0x7E) return "transcription holds a character that is no phone symbol";
    }
    std::size_t start = 0;
    // `<=` gives a trailing "|" one more round, in which the empty rest is reported as an empty
    // syllable; the inner loop does the same for a trailing "-".
    while (start <= t.size()) {
        std::size_t bar = t.find('|', start);
        std::string_view syllable = t.substr(start, bar == std::string_view::npos ? t.npos : bar - start);
        if (syllable.empty()) return "empty syllable";
        std::size_t ps = 0;
        while (ps <= syllable.size()) {
            std::size_t dash = syllable.find('-', ps);
            std::string_view phone =
                syllable.substr(ps, dash == std::string_view::npos ? syllable.npos : dash - ps);
            if (auto problem = phoneProblem(phone)) return problem;
            if (dash == std::string_view::npos) break;
            ps = dash + 1;
        }
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return std::nullopt;
}

void Lexicon::loadFile(const std::string& path) {
    const std::string text = readInputFile(path, "lexicon ");
    loadText(text, path);
    uint64_t h = 0xCBF29CE484222325u;
    for (unsigned char c : text) h = (h ^ c) * 0x100000001B3u;
    // Reached only when the whole text loaded; a file that throws adds no hash.
    fileHashes_.push_back(h);
}

void Lexicon::loadText(std::string_view text, const std::string& name) {
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        std::string_view line = text.substr(pos, eol == std::string_view::npos ? text.npos : eol - pos);
        pos = eol == std::string_view::npos ? text.size() : eol + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto fail = [&](const std::string& why) {
            throw EngineError(kExitInput, name + ":" + std::to_string(lineNo) + ": " + why);
        };
        // Removed before the tests below, so that a comment or blank first line is still
        // recognised behind the mark.
        if (lineNo == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        if (line.front() == '#') continue;

        std::size_t tab = line.find('\t');
        // `fail` always throws, so the code after each check can rely on it having passed.
        if (tab == std::string_view::npos) fail("expected word<TAB>transcription");
        if (line.find('\t', tab + 1) != std::string_view::npos) fail("more than one tab");
        std::string_view wordBytes = line.substr(0, tab);
        std::string_view transcription = line.substr(tab + 1);
        if (wordBytes.empty()) fail("empty word");
        std::u16string word;
        if (auto err = decodeUtf8(wordBytes, word))
            fail("malformed UTF-8 in the word at byte " + std::to_string(err->offset) + ": " + err->reason);
        for (char16_t u : word) {
            // Text never holds a word with these: the tree builder takes each separator for a space and
            // passes a NUL or a byte-order mark over, so such an entry would never be found.
            if (isSeparator(u)) fail("the word holds a space; entries are single words");
            if (u == 0 || u == u'\uFEFF') fail("the word holds a NUL or a byte-order mark");
        }
        if (auto problem = transcriptionProblem(transcription)) fail(*problem);

        std::u16string key = foldCase(word);
        // An existing entry is left untouched, with its first line number. Repeating a word with
        // the same transcription is therefore harmless, even in another case, and only a differing
        // one is an error.
        auto [it, inserted] = entries_.try_emplace(std::move(key), Entry{std::string(transcription), lineNo});
        if (!inserted && it->second.transcription != transcription) {
            std::string why = "\"";
            why += wordBytes;
            why += "\" already has another transcription, on line ";
            why += std::to_string(it->second.line);
            fail(why);
        }
    }
}

// The pointer leads into the map's own entry: later loads do not move it, but it must not outlive
// the Lexicon.
const std::string* Lexicon::find(std::u16string_view word) const {
    if (entries_.empty()) return nullptr;
    auto it = entries_.find(foldCase(word));
    return it == entries_.end() ? nullptr : &it->second.transcription;
}

}  // namespace engine
