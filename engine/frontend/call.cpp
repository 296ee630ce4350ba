#include "call.h"

#include <algorithm>
#include <cstdlib>

#include "errors.h"
#include "speech/segments_writer.h"

namespace frontend {

namespace {

// --format segments: what the speech stage would hand the synthesizer.
class SegmentsWriter : public engine::Writer {
  public:
    void sentence(Item* root, std::string& out) override {
        const std::string lines = speech::sentenceSegments(root, count_ + 1);
        if (lines.empty()) return;
        ++count_;
        out += lines;
    }

  private:
    int count_ = 0;
};

}  // namespace

SentenceRunner::SentenceRunner(nlp_it_frontend* frontend, const nlp_it_format& format, Worker& worker,
                               SourceSpans* spans)
    : processor_(frontend->module->processor()),
      host_(worker.host),
      worker_(worker),
      reporter_(worker.reporter),
      foreign_(frontend->config.foreign),
      wordsOnly_(format.output == NLP_IT_OUTPUT_TRANSCRIBE || format.output == NLP_IT_OUTPUT_TEXT),
      wantWords_(format.words != 0),
      options_(renderOptions(format)) {
    static constexpr const char* kNames[] = {"ipa", "tree", "json", "transcribe", "text", "ids"};
    const char* name = format.output_name;
    if (!name && format.output > NLP_IT_OUTPUT_IPA && format.output <= NLP_IT_OUTPUT_IDS)
        name = kNames[format.output];
    const RenderOptions& options = options_;
    if (format.phoneme_map) {
        if (format.phoneme_map->status != NLP_IT_OK || !format.phoneme_map->map)
            throw engine::EngineError(engine::kExitUsage,
                                      "the phoneme map failed to load: " + format.phoneme_map->error);
        phonemeMap_ = &*format.phoneme_map->map;
    }
    if (name && std::string_view(name) == "ids") {
        if (!phonemeMap_)
            throw engine::EngineError(engine::kExitUsage,
                                      "phoneme IDs need a piper voice's config (its phoneme_id_map)");
        idsOutput_ = true;
        name = nullptr;
    }
    // The engine's IPA writer knows nlp-it's notation only; the renderer writes the others.
    if (name && options.notation != Notation::NlpIt && std::string_view(name) == "ipa") name = nullptr;
    // nlp-it's own IPA line comes from the engine's writer, in half the renderer's instructions (--lines
    // --format ipa over the first 200 KB of fortunes-it, a call a line: 399.6 M to 367.2 M); the renderer
    // stays for separators, notations, words and IDs.
    const bool ipa = name ? std::string_view(name) == "ipa" : format.output == NLP_IT_OUTPUT_IPA;
    if (ipa && engineIpaLine(options) && !phonemeMap_ && !idsOutput_ && !wantWords_) {
        renderedOutput_ = name == nullptr;
        name = "ipa";
        linesFromWriter_ = true;
    }
    if (name && std::string_view(name) == "segments") {
        ownWriter_ = std::make_unique<SegmentsWriter>();
        writer_ = ownWriter_.get();
        name = nullptr;
    }
    if (name) {
        const engine::OutputFormat* table = engine::findOutputFormat(name);
        if (!table) throw engine::EngineError(engine::kExitUsage, std::string("no output format ") + name);
        if (!table->make) throw engine::EngineError(engine::kExitUsage, std::string("no writer for ") + name);
        // The IPA writer keeps nothing from one text to the next, so the worker keeps it for its next call:
        // made for each call it cost 3.4 M instructions of 341 M (--lines --format ipa, 200 KB, as above).
        const bool ipaTable = table->name == "ipa";
        if (!ipaTable || !worker.ipaWriter) {
            ownWriter_ = table->make(worker.host);
            if (ipaTable) worker.ipaWriter = std::move(ownWriter_);
        }
        writer_ = ipaTable ? worker.ipaWriter.get() : ownWriter_.get();
        wordsOnly_ = table->wordsOnly;
        if (writer_->recordsOrigin()) writer_->setOrigin(nlp_it_version(), cachedDataHash(*frontend));
    }
    if (!wordsOnly_ && !linesFromWriter_) {
        renderer_ = std::make_unique<SentenceRenderer>(options, spans, &worker.host);
        renderer_->keepPlaces(phonemeMap_ != nullptr);
        espeak_ = options.notation == Notation::Espeak;
    }
}

void SentenceRunner::checkIds(const std::string& line) {
    const std::size_t before = ids_.size();
    const auto missing = phonemeMap_->append(line, ids_);
    if (!missing) {
        if (idsOutput_) {
            for (std::size_t i = before; i < ids_.size(); ++i) {
                if (i > before) output += ' ';
                output += std::to_string(ids_[i]);
            }
            output += '\n';
        }
        ids_.resize(before);
        return;
    }
    std::string where = "between the words";
    for (const WordPlace& w : renderer_->places()) {
        if (missing->offset >= w.end) {
            where = "after the word \"" + w.name + "\"";
            continue;
        }
        if (missing->offset >= w.begin) {
            if (!w.spoken)
                throw engine::EngineError(
                    engine::kExitInput,
                    "the word \"" + w.name + "\" has no pronunciation, so no phoneme IDs");
            where = "in the word \"" + w.name + "\"";
        }
        break;
    }
    throw engine::EngineError(engine::kExitInput, "the voice has no phoneme ID for " +
                                                      engine::describePhoneme(missing->symbol) + " " + where);
}

void SentenceRunner::sentence(Item* root) {
    ++sentences;
    // A negative result says the stage lost work to a failed allocation: a cut sentence is no result.
    auto stage = [](int32_t rc, const char* name) {
        if (rc < 0)
            throw engine::EngineError(engine::kExitFailure,
                                      std::string("out of memory in the module's ") + name + " stage");
    };
    stage(processor_->token2Word(processor_, root), "token to word");
    if (!wordsOnly_) {
        stage(processor_->word2Phone(processor_, root), "word to phone");
        stage(processor_->word2Phrase(processor_, root), "word to phrase");
    }
    // A reading, a converter or a stage that lost something to a failed allocation may have gone on
    // without it: no such sentence is written.
    checkAllocations(worker_);
    if (std::string why; host_.takeLookupFailure(why))
        throw engine::EngineError(engine::kExitFailure, why.empty()
                                                            ? "out of memory while looking up a pronunciation"
                                                            : "looking up a pronunciation failed: " + why);
    if (foreignText(root)) return;
    if (visit) return visit(root);
    if (writer_) {
        const std::size_t at = output.size();
        writer_->sentence(root, output);
        if (linesFromWriter_) {
            // The renderer ends even a sentence without words with a line end.
            if (output.size() == at && renderedOutput_) output += '\n';
            if (keepLines) {
                std::string_view line(output);
                line.remove_prefix(at);
                if (line.ends_with('\n')) line.remove_suffix(1);
                lines.emplace_back(line);
            }
        }
    }
    if (renderer_ && (!writer_ || keepLines || wantWords_)) {
        std::string line;
        renderer_->sentence(root, line, wantWords_ ? &words : nullptr);
        if (phonemeMap_ && !line.empty()) checkIds(line);
        // A sentence whose words the espeak notation all leaves out makes no line, as one without words.
        if (!writer_ && !idsOutput_ && !(line.empty() && espeak_)) {
            output += line;
            output += '\n';
        }
        if (keepLines) lines.push_back(std::move(line));
    }
    host_.takeForeignWords();  // the words' transcriptions asked again while rendering
    if (drain && output.size() >= (1 << 16)) drain();
}

bool SentenceRunner::foreignText(Item* root) {
    // Without -v the words matter only to a sentence left out: naming them in a note nobody sees cost the
    // pipeline 3.5 M of its 438 M instructions over 200 KB of fortunes-it.
    if (!reporter_.verbose() && foreign_ != engine::ForeignPolicy::kRemove) {
        host_.takeForeignWords();
        return false;
    }
    std::vector<std::u16string> looked = host_.takeForeignWords(), words;
    const char16_t* lang = item_feat_wstring(root, "foreign");
    if (lang) {
        // The words of the elements in another language, whatever read them.
        const char16_t* word = WordTagName();
        for (Item* w = utt_walk_next_tag(root, root, 1, word); w; w = utt_walk_next_tag(w, root, 1, word)) {
            bool inside = false;
            for (Item* up = item_parent(w); up && up != root && !inside; up = item_parent(up))
                inside = item_feat_present(up, "foreign") != 0;
            const char16_t* name = item_feat_wstring(w, "name");
            if (inside && name && std::find(words.begin(), words.end(), name) == words.end())
                words.emplace_back(name);
        }
    }
    for (std::u16string& w : looked)
        if (std::find(words.begin(), words.end(), w) == words.end()) words.push_back(std::move(w));
    if (words.empty() && !lang) return false;
    std::string names;
    for (const std::u16string& w : words) names += (names.empty() ? "\"" : ", \"") + engine::toUtf8(w) + "\"";
    const char* done = foreign_ == engine::ForeignPolicy::kRemove  ? "the sentence left out"
                       : foreign_ == engine::ForeignPolicy::kSpell ? "spelled"
                                                                   : "read as Italian";
    reporter_.note("text in another language" + (lang ? " (" + engine::toUtf8(lang) + ")" : std::string()) +
                   ", " + done + ": " + names);
    if (foreign_ != engine::ForeignPolicy::kRemove) return false;
    removed = true;
    host_.takeForeignWords();
    return true;
}

std::string utf8Message(const std::string& source, std::string_view input, std::size_t offset,
                        const std::string& reason, std::size_t lineBase, std::size_t byteBase) {
    const std::size_t upto = std::min(offset, input.size());
    const std::size_t line =
        lineBase + static_cast<std::size_t>(std::count(input.begin(), input.begin() + upto, '\n'));
    return "malformed UTF-8 in " + source + " at byte " + std::to_string(byteBase + offset) + ": " + reason +
           " (line " + std::to_string(line) + ")" + engine::windows1252Hint(input, offset);
}

}  // namespace frontend
