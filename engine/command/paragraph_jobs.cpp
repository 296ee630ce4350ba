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
// A paragraph longer than this is not held whole for a job: it goes through one stream.

// A JSON document's sentences follow this; the command joins the documents of its jobs there.
constexpr std::string_view kSentencesHead = "\"sentences\":[";

bool white(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

struct Job {
    std::string text;
    std::size_t firstByte = 0;  // of the input
    std::size_t firstLine = 1;
    nlp_it_result* result = nullptr;  // an SSML document's
    nlp_it_status status = NLP_IT_OK;
    bool ssml = false;  // an SSML document, read whole
    bool done = false;
    bool outOfMemory = false;
    // A paragraph job's, through a stream of its own.
    std::string output;
    std::string messages;  // one per line
    std::string error;
    ~Job() { nlp_it_result_free(result); }
};

// A paragraph job through a stream of its own, as one job's stream would read the whole input. A one-shot
// call would also render every sentence's IPA for the result, which the command never reads: that was a
// seventh of the CPU time of plain text on several jobs.
void streamJob(nlp_it_frontend* fe, const nlp_it_format& format, Job& j) {
    struct Sink {
        static int write(void* context, const char* bytes, size_t length) {
            try {
                static_cast<Job*>(context)->output.append(bytes, length);
                return 0;
            } catch (...) {
                static_cast<Job*>(context)->outOfMemory = true;
                return 1;
            }
        }
        static void message(void* context, const char* text) {
            try {
                Job& job = *static_cast<Job*>(context);
                job.messages += text;
                job.messages += '\n';
            } catch (...) {
                static_cast<Job*>(context)->outOfMemory = true;
            }
        }
    };
    nlp_it_stream* stream = nlp_it_stream_open(fe, &format, &Sink::write, &Sink::message, &j);
    if (!stream) {
        j.outOfMemory = true;
        return;
    }
    j.status = nlp_it_stream_feed(stream, j.text.data(), j.text.size());
    if (j.status == NLP_IT_OK) j.status = nlp_it_stream_finish(stream);
    if (j.status != NLP_IT_OK) j.error = nlp_it_stream_error(stream);
    nlp_it_stream_close(stream);
}

class ParagraphJobs {
  public:
    ParagraphJobs(nlp_it_frontend* fe, const nlp_it_format& format, std::size_t maxJobBytes,
                  InputReader& input, StandardOutput& out)
        : fe_(fe),
          maxJobBytes_(maxJobBytes),
          format_(format),
          input_(input),
          out_(out),
          output_(format.output_name ? format.output_name : "") {}

    void run(std::size_t jobs) {
        begin();
        for (;;) {
            serialNext_ = false;
            runInOrder<Job>(
                jobs, [&] { return next(); },
                [&](Job& j) {
                    nlp_it_format f = format_;
                    f.ssml = j.ssml ? NLP_IT_INPUT_SSML : NLP_IT_INPUT_TEXT;
                    if (j.ssml) {
                        f.ipa = 0;  // the output alone is read
                        j.status = nlp_it_phonemize(fe_, j.text.data(), j.text.size(), &f, &j.result);
                        if (!j.result) j.outOfMemory = true;
                    } else {
                        streamJob(fe_, f, j);
                    }
                },
                [&](Job& j) { emit(j); });
            if (!serialNext_) break;
            // The jobs before are all out: the stretch without a blank line goes through one stream.
            serialStretch();
        }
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
            // Looked for from where the last look stopped (the white space at the end may still grow into
            // a blank line): each byte is scanned once, however long the paragraph.
            const std::size_t cut =
                paragraphCut(pending_, std::max(std::min(pending_.size(), kJobBytes), scanFrom_));
            if (cut != std::string::npos) {
                job->text = pending_.substr(0, cut);
                pending_.erase(0, cut);
                scanFrom_ = 0;
                break;
            }
            std::size_t k = pending_.size();
            while (k > 0 && white(pending_[k - 1])) --k;
            scanFrom_ = k;
            if (pending_.size() >= maxJobBytes_ && !ended_) {
                // No blank line for this long: the rest of the paragraph goes through one stream, in bounded
                // memory, once the jobs before it are out.
                serialNext_ = true;
                scanFrom_ = 0;
                return nullptr;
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
        if (j.outOfMemory) throw EngineError(kExitFailure, "out of memory");
        if (j.status == NLP_IT_ERROR_INPUT && !j.ssml) {
            // One stream prints the sentences before the error, and so does the job's text through a
            // stream whose output is joined as a job's.
            std::string error = j.error;
            relocate(error, j);
            streamed(j.text, nullptr);
            out_.flush();
            throw EngineError(kExitInput, error);
        }
        printMessages(j.ssml ? nlp_it_result_messages(j.result) : j.messages);
        if (j.status != NLP_IT_OK) {
            std::string error = j.ssml ? nlp_it_result_error(j.result) : j.error;
            relocate(error, j);
            out_.flush();
            throw EngineError(static_cast<ExitCode>(j.status), error);
        }
        std::string_view text = j.output;
        if (j.ssml) {
            size_t n = 0;
            const char* p = nlp_it_result_output(j.result, &n);
            text = std::string_view(p, n);
        }
        // The sentences the job wrote: the tree numbers them; JSON needs only whether there were any.
        std::size_t written = j.ssml ? nlp_it_result_sentence_count(j.result) : 0;
        if (output_ == "tree") {
            std::size_t counted = 0;
            renumber(text, &counted);
            if (!j.ssml) written = counted;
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
                if (!j.ssml) written = 1;
            }
        } else {
            out_.write(text);
        }
        sentences_ += written;
    }

    // A paragraph longer than maxJobBytes_: pending_ and the input up to the next blank line, fed to one
    // stream whose output is joined as a job's is.
    void serialStretch() {
        if (first_ && pending_.starts_with("\xEF\xBB\xBF")) {
            pending_.erase(0, 3);
            consumed_ += 3;
        }
        first_ = false;
        Job where;
        where.firstByte = consumed_;
        where.firstLine = line_;
        std::string window = std::move(pending_);
        pending_.clear();
        StreamJoin join(*this);
        auto feed = [&](std::string_view bytes) {
            consumed_ += bytes.size();
            line_ += static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
            if (nlp_it_stream_feed(join.stream, bytes.data(), bytes.size()) != NLP_IT_OK) join.fail(where);
        };
        for (;;) {
            const std::size_t cut = paragraphCut(window, 0);
            if (cut != std::string::npos) {
                feed(std::string_view(window).substr(0, cut));
                pending_ = window.substr(cut);
                break;
            }
            // Everything up to the white space at the end is fed; that white space may become a blank line.
            std::size_t k = window.size();
            while (k > 0 && white(window[k - 1])) --k;
            feed(std::string_view(window).substr(0, k));
            window.erase(0, k);
            if (ended_ || !input_.read(window)) {
                ended_ = true;
                feed(window);
                break;
            }
        }
        join.finish(where);
    }

    // Runs `text` through a stream, its output joined as a job's; an input error ends it quietly (the
    // caller reports it).
    void streamed(const std::string& text, const Job* where) {
        StreamJoin join(*this);
        if (nlp_it_stream_feed(join.stream, text.data(), text.size()) != NLP_IT_OK ||
            nlp_it_stream_finish(join.stream) != NLP_IT_OK) {
            if (where) join.fail(*where);
            join.flushHeld();
            return;
        }
        join.finish(Job());
    }

    // A stream whose output goes out as a job's would: the tree's sentences renumbered, the JSON document's
    // head and tail left out and its sentences joined by commas to those before.
    struct StreamJoin {
        explicit StreamJoin(ParagraphJobs& p) : owner(p) {
            nlp_it_format f = p.format_;
            f.ssml = NLP_IT_INPUT_TEXT;
            stream = nlp_it_stream_open(p.fe_, &f, &StreamJoin::write, &StreamJoin::message, this);
            if (!stream) throw EngineError(kExitFailure, "out of memory");
        }
        ~StreamJoin() { nlp_it_stream_close(stream); }
        StreamJoin(const StreamJoin&) = delete;
        StreamJoin& operator=(const StreamJoin&) = delete;

        static int write(void* context, const char* bytes, size_t length) {
            try {
                static_cast<StreamJoin*>(context)->take(std::string_view(bytes, length));
                return 0;
            } catch (...) {
                return 1;
            }
        }
        static void message(void*, const char* text) { printMessages(text); }

        void take(std::string_view text) {
            if (owner.output_ == "tree") {
                // The stream writes whole sentences, so whole lines.
                owner.renumber(text, &counted);
            } else if (owner.output_ == "json") {
                held += text;
                if (!headGone) {
                    const std::size_t at = held.find(kSentencesHead);
                    if (at == std::string::npos) return;
                    held.erase(0, at + kSentencesHead.size());
                    headGone = true;
                }
                // The document's tail is held back until the stream ends.
                if (held.size() > 4) {
                    const std::string_view out = std::string_view(held).substr(0, held.size() - 4);
                    if (!wrote && owner.sentences_ + counted > 0) owner.out_.write(",");
                    owner.out_.write(out);
                    wrote = true;
                    counted += 1;
                    held.erase(0, held.size() - 4);
                }
            } else {
                owner.out_.write(text);
            }
        }
        void flushHeld() {
            if (owner.output_ == "json" && headGone && held.size() > 4 && !held.ends_with("\n]}\n")) {
                if (!wrote && owner.sentences_ + counted > 0) owner.out_.write(",");
                owner.out_.write(held);
                counted += 1;
                held.clear();
            }
        }
        void finish(const Job& where) {
            if (nlp_it_stream_finish(stream) != NLP_IT_OK) fail(where);
            owner.sentences_ += counted;
        }
        [[noreturn]] void fail(const Job& where) {
            std::string error = nlp_it_stream_error(stream);
            const nlp_it_status status = nlp_it_stream_finish(stream);
            flushHeld();
            owner.relocate(error, where);
            owner.out_.flush();
            throw EngineError(static_cast<ExitCode>(status == NLP_IT_OK ? NLP_IT_ERROR_FAILURE : status),
                              error);
        }

        ParagraphJobs& owner;
        nlp_it_stream* stream = nullptr;
        std::string held;
        bool headGone = false;
        bool wrote = false;
        std::size_t counted = 0;  // sentences written (tree), or 1 once any JSON sentence was
    };

    // "sentence K" at the start of a line is the K-th of its paragraph job: it follows on from the jobs
    // before.
    void renumber(std::string_view text, std::size_t* counted = nullptr) {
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
                if (counted) *counted = number;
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
    std::size_t maxJobBytes_;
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
    std::size_t scanFrom_ = 0;  // pending_ before it holds no paragraph cut
    bool serialNext_ = false;   // the last next() stopped at a paragraph beyond maxJobBytes_
};

}  // namespace

// Finds the first run of white space, from `from` on, that holds two or more line feeds, and
// returns the position after it. The run stays with the text before the cut, so no byte is lost:
// "uno\n \ndue" from 0 gives 6. A single line feed does not cut.
std::size_t paragraphCut(std::string_view text, std::size_t from) {
    std::size_t i = text.find('\n', from);
    while (i != std::string_view::npos) {
        std::size_t end = i;
        int feeds = 0;
        while (end < text.size() && white(text[end])) feeds += text[end++] == '\n';
        // The run may go on in input not yet read, so there is no answer yet; the caller reads
        // more or takes the rest as the last job.
        if (end == text.size()) return std::string_view::npos;
        if (feeds >= 2) return end;
        i = text.find('\n', end);
    }
    return std::string_view::npos;
}

void runParagraphJobs(nlp_it_frontend* frontend, const nlp_it_format& format, int jobs, std::size_t jobBytes,
                      InputReader& input, StandardOutput& out) {
    const std::size_t n =
        jobs > 0 ? static_cast<std::size_t>(jobs) : std::max(1u, std::thread::hardware_concurrency());
    ParagraphJobs(frontend, format, jobBytes, input, out).run(n);
}

}  // namespace engine
