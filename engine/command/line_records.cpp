#include "line_records.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "ordered_jobs.h"
#include "utf8.h"

namespace engine {

namespace {

// A batch is this many records, or fewer that hold this many bytes.
constexpr std::size_t kBatchRecords = 256;
// Tested before a record is added, so a batch can exceed it by its last record, and one huge line
// still fits in a batch.
constexpr std::size_t kBatchBytes = 1 << 18;

struct Record {
    std::size_t line;    // from 1
    std::size_t offset;  // of the line's first byte in the input
    std::string text;    // the line without its line end (and without the id)
    std::string id;
    std::size_t idOffset = 0;  // of the id's first byte in the input
};

struct Batch {
    std::vector<Record> records;
    std::size_t bytes = 0;
    std::string output;    // the records' lines
    std::string messages;  // what stderr gets, in order
    bool failed = false;   // output holds the records before the failing one
    ExitCode code = kExitOk;
    std::string error;
    // Set by runInOrder() under its lock; the single-threaded loop does not use it.
    bool done = false;
};

void appendJsonString(std::string& out, std::string_view s) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += c == '\n' ? "\\n" : c == '\t' ? "\\t" : c == '\r' ? "\\r" : "\\u00";
            if (c != '\n' && c != '\t' && c != '\r') {
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        } else if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(s[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(s[i + 2]) == 0xA9)) {
            // U+2028 and U+2029 end lines for some readers of JSON Lines.
            out += static_cast<unsigned char>(s[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

class LineRecords {
  public:
    LineRecords(nlp_it_frontend* frontend, const nlp_it_format& format, const Options& options,
                InputReader& input, StandardOutput& out)
        : frontend_(frontend), format_(format), options_(options), input_(input), out_(out) {
        json_ = options.format == "json";
        ids_ = options.format == "ids";
        text_ = options.format == "text";
        if (json_) {
            version_ = nlp_it_version();
            data_ = nlp_it_data_hash(frontend);
            if (data_.empty()) throw EngineError(kExitFailure, "out of memory");
        }
    }

    void run() {
        const int jobs = options_.records.jobs == 0
                             ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))
                             : options_.records.jobs;
        if (jobs <= 1) {
            while (std::unique_ptr<Batch> batch = nextBatch()) {
                process(*batch);
                emit(*batch);
            }
            return;
        }
        runThreaded(static_cast<std::size_t>(jobs));
    }

  private:
    // Reads records until the batch is full or the input ends; null at the end.
    std::unique_ptr<Batch> nextBatch() {
        auto batch = std::make_unique<Batch>();
        while (batch->records.size() < kBatchRecords && batch->bytes < kBatchBytes) {
            std::size_t nl = pending_.find('\n', std::max(start_, scan_));
            while (nl == std::string::npos && !ended_) {
                // Keep only the unfinished line before reading on.
                pending_.erase(0, start_);
                start_ = 0;
                scan_ = pending_.size();
                if (!input_.read(pending_)) ended_ = true;
                nl = pending_.find('\n', scan_);
            }
            if (nl == std::string::npos) {
                // The last line, without a line end, is a record too.
                if (start_ >= pending_.size()) break;
                nl = pending_.size();
            }
            std::string_view line(pending_.data() + start_, nl - start_);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            Record r{++lines_, consumed_, {}, {}, consumed_};
            if (options_.records.id) {
                const std::size_t sep = line.find(options_.records.idSeparator);
                if (sep == std::string_view::npos) {
                    r.id.assign(line);
                } else {
                    r.id.assign(line.substr(0, sep));
                    r.text.assign(line.substr(sep + options_.records.idSeparator.size()));
                }
                r.offset +=
                    r.id.size() + (sep == std::string_view::npos ? 0 : options_.records.idSeparator.size());
            } else {
                r.text.assign(line);
            }
            batch->bytes += r.text.size() + r.id.size() + 1;
            batch->records.push_back(std::move(r));
            const std::size_t next = std::min(nl + 1, pending_.size());
            consumed_ += next - start_;
            start_ = next;
            scan_ = start_;
        }
        if (batch->records.empty()) return nullptr;
        return batch;
    }

    void process(Batch& b) {
        std::u16string check;
        for (const Record& r : b.records) {
            const std::string where = "line " + std::to_string(r.line);
            // The id is copied into the output, so it must be valid whatever --skip-bad says.
            if (auto err = decodeUtf8(r.id, check)) {
                b.failed = true;
                b.code = kExitInput;
                b.error = "malformed UTF-8 in " + input_.name() + " at byte " +
                          std::to_string(r.idOffset + err->offset) + " (" + where +
                          ", in the id): " + err->reason;
                break;
            }
            if (auto err = decodeUtf8(r.text, check)) {
                const std::string what = "malformed UTF-8 in " + input_.name() + " at byte " +
                                         std::to_string(r.offset + err->offset) + " (" + where +
                                         "): " + err->reason + windows1252Hint(r.text, err->offset);
                if (!options_.records.skipBad) {
                    b.failed = true;
                    b.code = kExitInput;
                    b.error = what;
                    break;
                }
                b.messages += "nlp-it: warning: " + what + "; the record is left empty\n";
                line(b, r, nullptr);
                continue;
            }
            nlp_it_result* result = nullptr;
            const nlp_it_status status =
                nlp_it_phonemize(frontend_, r.text.data(), r.text.size(), &format_, &result);
            if (!result) {
                b.failed = true;
                b.code = kExitFailure;
                b.error = "out of memory";
                break;
            }
            const std::string messages = nlp_it_result_messages(result);
            if (!messages.empty()) collectMessages(b, messages, where);
            if (status != NLP_IT_OK) {
                const std::string what = where + ": " + nlp_it_result_error(result);
                if (status == NLP_IT_ERROR_INPUT && options_.records.skipBad) {
                    b.messages += "nlp-it: warning: " + what + "; the record is left empty\n";
                    line(b, r, nullptr);
                    nlp_it_result_free(result);
                    continue;
                }
                b.failed = true;
                b.code = static_cast<ExitCode>(status);
                b.error = what;
                nlp_it_result_free(result);
                break;
            }
            line(b, r, result);
            nlp_it_result_free(result);
        }
        b.records.clear();
        b.records.shrink_to_fit();
    }

    static void collectMessages(Batch& b, const std::string& messages, const std::string& where) {
        std::size_t start = 0;
        while (start < messages.size()) {
            std::size_t end = messages.find('\n', start);
            if (end == std::string::npos) end = messages.size();
            std::string_view m(messages.data() + start, end - start);
            b.messages += "nlp-it: ";
            constexpr std::string_view warning = "warning: ";
            if (m.substr(0, warning.size()) == warning) {
                b.messages += warning;
                m.remove_prefix(warning.size());
            }
            b.messages += where + ": ";
            b.messages += m;
            b.messages += '\n';
            start = end + 1;
        }
    }

    // The record's output line; `result` null for an empty one.
    void line(Batch& b, const Record& r, nlp_it_result* result) {
        size_t length = 0;
        const char* ipa = !result ? ""
                          : text_ ? nlp_it_result_output(result, &length)
                                  : nlp_it_result_ipa(result, &length);
        // The text's last sentence ends its line.
        if (text_ && length > 0 && ipa[length - 1] == '\n') --length;
        size_t idCount = 0;
        const int64_t* ids = result ? nlp_it_result_ids(result, &idCount) : nullptr;
        if (!json_) {
            if (options_.records.id) {
                b.output += r.id;
                b.output += options_.records.idSeparator;
            }
            if (ids_) {
                for (size_t i = 0; i < idCount; ++i) {
                    if (i) b.output += ' ';
                    b.output += std::to_string(ids[i]);
                }
                b.output += '\n';
                return;
            }
            // A line end inside a separator would break the one-line promise. Appended whole and mended
            // in place: a byte at a time it cost --lines --format ipa over the first 200 KB of fortunes-it
            // 348.2 M instructions, 343.4 M so.
            const std::size_t at = b.output.size();
            b.output.append(ipa, length);
            for (std::size_t i = at; i < b.output.size(); ++i)
                if (b.output[i] == '\n' || b.output[i] == '\r') b.output[i] = ' ';
            b.output += '\n';
            return;
        }
        std::string& o = b.output;
        o += "{\"line\":" + std::to_string(r.line);
        if (options_.records.id) {
            o += ",\"id\":";
            appendJsonString(o, r.id);
        }
        o += ",\"ipa\":";
        appendJsonString(o, std::string_view(ipa, length));
        if (format_.phoneme_map) {
            o += ",\"ids\":[";
            for (size_t i = 0; i < idCount; ++i) {
                if (i) o += ',';
                o += std::to_string(ids[i]);
            }
            o += ']';
        }
        o += ",\"words\":[";
        const size_t n = result ? nlp_it_result_word_count(result) : 0;
        for (size_t i = 0; i < n; ++i) {
            nlp_it_word w;
            nlp_it_word_init(&w);
            nlp_it_result_word(result, i, &w);
            if (i) o += ',';
            o += "{\"word\":";
            appendJsonString(o, w.text);
            o += ",\"ipa\":";
            appendJsonString(o, w.ipa);
            o += ",\"transcription\":";
            appendJsonString(o, w.transcription);
            o += ",\"begin\":" + std::to_string(w.begin_char) + ",\"end\":" + std::to_string(w.end_char);
            o += ",\"pause\":" + std::to_string(w.pause) + "}";
        }
        o += "],\"version\":";
        appendJsonString(o, version_);
        o += ",\"data\":";
        appendJsonString(o, data_);
        o += "}\n";
    }

    void emit(Batch& b) {
        out_.write(b.output);
        if (!b.messages.empty()) {
            // Flushed first, so that the records' lines come before their messages when both
            // streams go to the same place.
            out_.flush();
            std::fputs(b.messages.c_str(), stderr);
        }
        if (b.failed) {
            out_.flush();
            throw EngineError(b.code, b.error);
        }
    }

    // Batches go to `jobs` threads; the oldest is printed as soon as it is done, and no more than a few
    // per thread wait, so memory stays bounded when the output is slower than the work.
    void runThreaded(std::size_t jobs) {
        // On an error emit throws, and the batches after the failed one are dropped.
        runInOrder<Batch>(
            jobs, [&] { return nextBatch(); }, [&](Batch& b) { process(b); }, [&](Batch& b) { emit(b); });
    }

    nlp_it_frontend* frontend_;
    nlp_it_format format_;
    const Options& options_;
    InputReader& input_;
    StandardOutput& out_;
    bool json_ = false;
    bool ids_ = false;
    bool text_ = false;  // the record's words as read, its sentences on one line
    std::string version_, data_;

    std::string pending_;  // input read; the lines before start_ are taken
    std::size_t start_ = 0;
    std::size_t scan_ = 0;
    bool ended_ = false;
    std::size_t lines_ = 0;
    std::size_t consumed_ = 0;
};

}  // namespace

void runLineRecords(nlp_it_frontend* frontend, const nlp_it_format& format, const Options& options,
                    InputReader& input, StandardOutput& out) {
    LineRecords(frontend, format, options, input, out).run();
}

}  // namespace engine
