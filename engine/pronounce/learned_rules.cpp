#include "learned_rules.h"

#include <dlfcn.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>

#include "embedded_data.h"

namespace pronounce::detail {

namespace {

constexpr std::size_t kContext = 3;  // letters on each side, as learn_rules.py takes them

std::string_view field(std::string_view& line) {
    const std::size_t tab = line.find('\t');
    std::string_view f = line.substr(0, tab);
    line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
    return f;
}

bool isVowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

char contextLookup(const TextTable<char>& table, std::string_view word, std::size_t k) {
    std::string key;
    for (std::size_t n = kContext; n >= 1; --n) {
        key.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(k) - static_cast<std::ptrdiff_t>(n) +
                                      static_cast<std::ptrdiff_t>(i);
            key += at < 0 ? '#' : word[static_cast<std::size_t>(at)];
        }
        key += '_';
        for (std::size_t i = 1; i <= n; ++i) key += k + i < word.size() ? word[k + i] : '#';
        if (const char* found = table.find(key)) return *found;
    }
    return 0;
}

}  // namespace

void parseLearnedTables(std::string_view text, LearnedRules& any, LearnedRules& unknown) {
    DataLines lines(text);
    for (std::string_view line; lines.next(line);) {
        const uint32_t lineNo = lines.number();
        if (line.empty() || line.front() == '#') continue;
        const std::string_view kind = field(line);
        const std::string_view key = field(line);
        const std::string_view label = field(line);
        bool ok = !label.empty();
        if ((kind == "stress" || kind == "unknown") && ok) {
            unsigned fromEnd = 0;
            auto [p, ec] = std::from_chars(label.data(), label.data() + label.size(), fromEnd);
            const bool one = ec == std::errc() && p + 1 == label.data() + label.size() && fromEnd < 64;
            ok = one && std::string_view("eEoO-").find(*p) != std::string_view::npos;
            if (ok) {
                LearnedRules& r = kind == "unknown" ? unknown : any;
                r.stress.set(key, {static_cast<uint8_t>(fromEnd), *p});
                if (key.size() > r.longestSuffix) r.longestSuffix = key.size();
            }
        } else if (kind == "s" && (label == "s" || label == "z")) {
            any.s.set(key, label[0]);
            unknown.s.set(key, label[0]);
        } else if (kind == "z" && (label == "ts" || label == "dz")) {
            any.z.set(key, label[0]);
            unknown.z.set(key, label[0]);
        } else {
            ok = false;
        }
        if (!ok) {
            any.rejectedLines.push_back(lineNo);
            unknown.rejectedLines.push_back(lineNo);
        }
    }
}

LearnedRules parseLearnedRules(std::string_view text, bool unknownWords) {
    LearnedRules any, unknown;
    parseLearnedTables(text, any, unknown);
    return unknownWords ? unknown : any;
}

bool learnedStress(const LearnedRules& rules, std::string_view word, std::size_t& letter, char& quality) {
    for (std::size_t n = std::min(rules.longestSuffix, word.size());; --n) {
        if (const LearnedRules::Stress* found = rules.stress.find(word.substr(word.size() - n))) {
            if (found->fromEnd >= word.size()) return false;
            letter = word.size() - 1 - found->fromEnd;
            quality = found->quality;
            return isVowel(word[letter]);
        }
        if (n == 0) return false;
    }
}

char learnedS(const LearnedRules& rules, std::string_view word, std::size_t k) {
    return contextLookup(rules.s, word, k);
}
char learnedZ(const LearnedRules& rules, std::string_view word, std::size_t k) {
    return contextLookup(rules.z, word, k);
}

}  // namespace pronounce::detail

namespace pronounce {

namespace {

std::string binaryDir() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&defaultLearnedRulesPath), &info) == 0 || !info.dli_fname) return {};
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::canonical(info.dli_fname, ec);
    // Out of memory is no missing directory: the rules would go without their learned tables.
    if (ec == std::errc::not_enough_memory) throw std::bad_alloc();
    return ec ? std::string() : self.parent_path().string();
}

bool within(const std::string& dir, const std::string& root) {
    std::error_code ec;
    const std::filesystem::path r = std::filesystem::weakly_canonical(root, ec);
    if (ec == std::errc::not_enough_memory) throw std::bad_alloc();
    if (ec || dir.empty()) return false;
    const std::string prefix = r.string() + "/";
    return (dir + "/").rfind(prefix, 0) == 0;
}

}  // namespace

std::string defaultLearnedRulesPath() {
    const std::string dir = binaryDir();
#ifdef NLP_IT_BUILD_TREE
    // A binary of the build tree (library, command or test) reads the build's copy.
    if (within(dir, NLP_IT_BUILD_TREE)) return NLP_IT_BUILD_TREE "/share/nlp_it/learned_rules.txt";
#endif
    if (dir.empty()) return {};
    return (std::filesystem::path(dir).parent_path() / "share" / "nlp_it" / "learned_rules.txt").string();
}

LearnedRulesFile openLearnedRules(const std::string& asked) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<const LearnedTables>> open;
    const std::string path = asked.empty() ? defaultLearnedRulesPath() : asked;
    LearnedRulesFile file;
    std::lock_guard<std::mutex> lock(mutex);
    if (auto shared = open[path].lock()) {
        file.tables = std::move(shared);
        file.note = "learned rules " + path;
        return file;
    }
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    if (!in || std::filesystem::is_directory(path, ec)) {
        const std::string where = path.empty() ? std::string("no place to look") : path;
        const std::string why = "no learned rules: " + where + ": cannot be read";
        if (!asked.empty())
            file.error = why;
        else
            file.note = why + "; the letter-to-sound rules go without them";
        return file;
    }
    // Read into the string directly: a stream's << swallows a failed allocation, and the rules would be
    // read cut short without a word.
    // Read in large pieces: a character at a time the 576 KB cost 8.6 M instructions of the 54 M of
    // nlp-it "ciao" (callgrind). A failed allocation still throws here, outside any stream call.
    std::string text;
    for (char piece[1 << 16]; in.read(piece, sizeof piece) || in.gcount() > 0;)
        text.append(piece, static_cast<std::size_t>(in.gcount()));
    auto tables = std::make_shared<LearnedTables>();
    tables->path = path;
    tables->text = std::move(text);
    // Both tables in one pass over the lines: a pass for each cost nlp-it "ciao" 8.4 M more of its 35.5 M
    // instructions (callgrind).
    detail::parseLearnedTables(tables->text, tables->any, tables->unknown);
    if (in.bad()) {
        file.error = "learned rules " + path + ": read error";
        return file;
    }
    if (!tables->any.rejectedLines.empty() || !tables->unknown.rejectedLines.empty()) {
        const uint32_t line = !tables->any.rejectedLines.empty() ? tables->any.rejectedLines.front()
                                                                 : tables->unknown.rejectedLines.front();
        file.error = "learned rules " + path + " line " + std::to_string(line) + ": malformed";
        return file;
    }
    open[path] = tables;
    file.tables = std::move(tables);
    file.note = "learned rules " + path;
    return file;
}

const LearnedTables* defaultLearnedTables() {
    static const std::shared_ptr<const LearnedTables> tables = openLearnedRules({}).tables;
    return tables.get();
}

}  // namespace pronounce
