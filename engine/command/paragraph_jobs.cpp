#include "paragraph_jobs.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "errors.h"
#include "ordered_jobs.h"

namespace engine {

namespace {

// Paragraphs are gathered into jobs of about this many bytes (a longer paragraph is a job of its own).
constexpr std::size_t kJobBytes = 1 << 16;

// A JSON document's sentences follow this; the command joins the documents of its jobs there.
constexpr std::string_view kSentencesHead = "\"sentences\":[";

bool white(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

struct Job {
    std::string text;
    std::size_t firstByte = 0;  // of the input
    std::size_t firstLine = 1;
    nlp_it_result* result = nullptr;
    nlp_it_status status = NLP_IT_OK;
    bool ssml = false;  // an SSML document, read whole
    bool done = false;
    ~Job() { nlp_it_result_free(result); }
};

class ParagraphJobs {
  public:
    ParagraphJobs(nlp_it_frontend* fe, const nlp_it_format& format, InputReader& input, StandardOutput& out)
        : fe_(fe),
          format_(format),
          input_(input),
          out_(out),
          output_(format.output_name ? format.output_name : "") {}

    void run(std::size_t jobs) {
        begin();
        runInOrder<Job>(
            jobs, [&] { return next(); },
            [&](Job& j) {
                nlp_it_format f = format_;
                f.ssml = j.ssml ? NLP_IT_INPUT_SSML : NLP_IT_INPUT_TEXT;
                j.status = nlp_it_phonemize(fe_, j.text.data(), j.text.size(), &f, &j.result);
            },
            [&](Job& j) { emit(j); });
        end();
    }

  private:
    std::unique_ptr<Job> next() {
        auto job = std::make_unique<Job>();
        if (first_) {
            // Enough of the start to tell SSML, which is one document and so one job.
            while (!ended_ && format_.ssml < 0 &&
                   nlp_it_looks_like_ssml(pending_.data(), pending_.size()) < 0)
                if (!input_.read(pending_)) ended_ = true;
            if (format_.ssml == 1 ||
                (format_.ssml < 0 && nlp_it_looks_like_ssml(pending_.data(), pending_.size()) == 1)) {
                while (!ended_)
                    if (!input_.read(pending_)) ended_ = true;
                job->ssml = true;
            }
        }
        for (;;) {
            if (job->ssml) {
                job->text = std::move(pending_);
                pending_.clear();
                break;
            }
            const std::size_t cut = paragraphCut(pending_, std::min(pending_.size(), kJobBytes));
            if (cut != std::string::npos) {
                job->text = pending_.substr(0, cut);
                pending_.erase(0, cut);
                break;
            }
            if (ended_ || !input_.read(pending_)) {
                ended_ = true;
                if (pending_.empty()) return nullptr;
                job->text = std::move(pending_);
                pending_.clear();
                break;
            }
        }
        // A byte-order mark belongs to the start of the input only.
        if (first_ && job->text.starts_with("\xEF\xBB\xBF")) {
            job->text.erase(0, 3);
            consumed_ += 3;
        }
        first_ = false;
        job->firstByte = consumed_;
        job->firstLine = line_;
        consumed_ += job->text.size();
        line_ += static_cast<std::size_t>(std::count(job->text.begin(), job->text.end(), '\n'));
        return job;
    }

    // The JSON document's head (version, data hash, up to its sentences) is the library's: that of an empty
    // text's document.
    void begin() {
        if (output_ != "json") return;
        nlp_it_format f = format_;
        f.ssml = NLP_IT_INPUT_TEXT;
        nlp_it_result* empty = nullptr;
        const nlp_it_status status = nlp_it_phonemize(fe_, "", 0, &f, &empty);
        struct Free {
            nlp_it_result* r;
            ~Free() { nlp_it_result_free(r); }
        } guard{empty};
        if (!empty) throw EngineError(kExitFailure, "out of memory");
        if (status != NLP_IT_OK) throw EngineError(static_cast<ExitCode>(status), nlp_it_result_error(empty));
        size_t n = 0;
        const char* bytes = nlp_it_result_output(empty, &n);
        const std::string_view document(bytes, n);
        const std::size_t at = document.find(kSentencesHead);
        if (at == std::string_view::npos)
            throw EngineError(kExitFailure, "the JSON document has no sentences");
        out_.write(document.substr(0, at + kSentencesHead.size()));
    }
    void end() {
        if (output_ == "json") out_.write("\n]}\n");
    }

    void emit(Job& j) {
        if (!j.result) throw EngineError(kExitFailure, "out of memory");
        printMessages(nlp_it_result_messages(j.result));
        if (j.status != NLP_IT_OK) {
            std::string error = nlp_it_result_error(j.result);
            relocate(error, j);
            out_.flush();
            throw EngineError(static_cast<ExitCode>(j.status), error);
        }
        size_t n = 0;
        const char* p = nlp_it_result_output(j.result, &n);
        std::string_view text(p, n);
        if (output_ == "tree") {
            renumber(text);
        } else if (output_ == "json") {
            // {"version":...,"sentences":[ BODY \n]}\n, the bodies joined by commas.
            constexpr std::string_view tail = "\n]}\n";
            const std::size_t at = text.find(kSentencesHead);
            if (at != std::string_view::npos && text.ends_with(tail))
                text = text.substr(at + kSentencesHead.size(),
                                   text.size() - at - kSentencesHead.size() - tail.size());
            if (!text.empty()) {
                if (sentences_ > 0) out_.write(",");
                out_.write(text);
            }
        } else {
            out_.write(text);
        }
        sentences_ += nlp_it_result_sentence_count(j.result);
    }

    // "sentence K" at the start of a line is the K-th of its paragraph job: it follows on from the jobs
    // before.
    void renumber(std::string_view text) {
        constexpr std::string_view mark = "sentence ";
        std::size_t start = 0;
        std::string line;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            end = end == std::string_view::npos ? text.size() : end + 1;
            std::string_view l = text.substr(start, end - start);
            if (l.starts_with(mark)) {
                std::size_t k = mark.size();
                std::size_t number = 0;
                while (k < l.size() && l[k] >= '0' && l[k] <= '9')
                    number = number * 10 + static_cast<std::size_t>(l[k++] - '0');
                line = std::string(mark) + std::to_string(number + sentences_);
                line.append(l.substr(k));
                out_.write(line);
            } else {
                out_.write(l);
            }
            start = end;
        }
    }

    // The front end names the byte and line within the job; the input's are further on.
    static void relocate(std::string& error, const Job& j) {
        const std::string at = " at byte ";
        const std::size_t a = error.find(at);
        const std::size_t l = error.rfind("(line ");
        if (a == std::string::npos || l == std::string::npos) return;
        std::size_t k = a + at.size(), byte = 0;
        while (k < error.size() && error[k] >= '0' && error[k] <= '9')
            byte = byte * 10 + static_cast<std::size_t>(error[k++] - '0');
        std::size_t m = l + 6, line = 0;
        while (m < error.size() && error[m] >= '0' && error[m] <= '9')
            line = line * 10 + static_cast<std::size_t>(error[m++] - '0');
        error = error.substr(0, a + at.size()) + std::to_string(byte + j.firstByte) +
                error.substr(k, l + 6 - k) + std::to_string(line + j.firstLine - 1) + error.substr(m);
    }

    nlp_it_frontend* fe_;
    nlp_it_format format_;
    InputReader& input_;
    StandardOutput& out_;
    std::string output_;
    std::string pending_;
    bool ended_ = false;
    bool first_ = true;
    std::size_t consumed_ = 0;
    std::size_t line_ = 1;
    std::size_t sentences_ = 0;
};

}  // namespace

std::size_t paragraphCut(std::string_view text, std::size_t from) {
    std::size_t i = text.find('\n', from);
    while (i != std::string_view::npos) {
        std::size_t end = i;
        int feeds = 0;
        while (end < text.size() && white(text[end])) feeds += text[end++] == '\n';
        if (end == text.size()) return std::string_view::npos;
        if (feeds >= 2) return end;
        i = text.find('\n', end);
    }
    return std::string_view::npos;
}

void runParagraphJobs(nlp_it_frontend* frontend, const nlp_it_format& format, int jobs, InputReader& input,
                      StandardOutput& out) {
    const std::size_t n =
        jobs > 0 ? static_cast<std::size_t>(jobs) : std::max(1u, std::thread::hardware_concurrency());
    ParagraphJobs(frontend, format, input, out).run(n);
}

}  // namespace engine
