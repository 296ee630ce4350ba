// The host's pronunciation lexicon: word<TAB>transcription lines, looked up case-insensitively.
#ifndef NLP_IT_ENGINE_LEXICON_H
#define NLP_IT_ENGINE_LEXICON_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Full Unicode case folding, so that "Città", "CITTÀ" and "città" are one entry.
std::u16string foldCase(std::u16string_view word);
// The same into a buffer of the caller's, which keeps its capacity from word to word.
void foldCase(std::u16string_view word, std::u16string& out);

// Why a transcription is not in the lookup format (syllables cut by "|", phones by "-", each phone one of
// the module's phone keys with an optional trailing stress digit), or nullopt when it is.
std::optional<std::string> transcriptionProblem(std::string_view transcription);

class Lexicon {
  public:
    // Throws EngineError(kExitInput) naming the file and line of the first bad line.
    void loadFile(const std::string& path);
    // `name` stands for the file in messages.
    void loadText(std::string_view text, const std::string& name);

    const std::string* find(std::u16string_view word) const;
    std::size_t size() const { return entries_.size(); }
    // FNV-1a (64 bits) of each file's bytes as they were read, in load order: the data hash names what was
    // loaded, not what the file holds when it is asked for.
    const std::vector<uint64_t>& fileHashes() const { return fileHashes_; }

  private:
    struct Entry {
        std::string transcription;
        std::size_t line;
    };
    std::unordered_map<std::u16string, Entry> entries_;
    std::vector<uint64_t> fileHashes_;
};

}  // namespace engine

#endif  // NLP_IT_ENGINE_LEXICON_H
