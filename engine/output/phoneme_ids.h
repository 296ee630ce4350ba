// Phoneme IDs for a piper voice: the voice's JSON config maps each phoneme (one code point) to its IDs;
// a phoneme string becomes the sequence piper's runtime takes: the IDs of "^", then every phoneme's IDs
// each followed by those of the pad "_", then the IDs of "$".
#ifndef NLP_IT_ENGINE_OUTPUT_PHONEME_IDS_H
#define NLP_IT_ENGINE_OUTPUT_PHONEME_IDS_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class PhonemeIdMap {
  public:
    // Reads the config's "phoneme_id_map" (and its "phoneme_map", which replaces a phoneme by others
    // first, when it has one). A file that cannot be read, is no JSON, or lacks the map or one of "^",
    // "_", "$" is an EngineError of bad input naming `source`.
    static PhonemeIdMap fromJson(std::string_view json, const std::string& source);
    static PhonemeIdMap fromFile(const std::string& path);

    // A phoneme the map has no ID for, and its byte offset in the phonemes.
    struct Missing {
        char32_t symbol;
        std::size_t offset;
    };
    // Appends the framed IDs of `phonemes` (UTF-8) to `ids`; on a missing phoneme returns it, with `ids`
    // as it was.
    std::optional<Missing> append(std::string_view phonemes, std::vector<int64_t>& ids) const;

  private:
    const std::vector<int64_t>* idsOf(char32_t phoneme) const;

    std::unordered_map<char32_t, std::vector<int64_t>> ids_;
    std::unordered_map<char32_t, std::u32string> replacements_;
    std::vector<int64_t> bos_, eos_, pad_;
};

// "U+02A7 ʧ": a phoneme as a message names it.
std::string describePhoneme(char32_t symbol);

}  // namespace engine

#endif  // NLP_IT_ENGINE_OUTPUT_PHONEME_IDS_H
