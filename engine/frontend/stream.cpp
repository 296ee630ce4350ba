// Streams: text fed in pieces of any size, cut where no token, number or blank line can span the cut
// (after a line end and the white space after it), each piece decoded and built as it comes.
#include <algorithm>
#include <new>

#include "call.h"
#include "errors.h"
#include "text/ssml.h"
#include "text/text_cutter.h"
#include "tree/ssml_feed.h"
#include "utf8.h"

namespace {

// Bytes kept before a cut is looked for.
constexpr std::size_t kPieceBytes = 1 << 16;

// A plain loop, which the compiler vectorizes; std::count went a byte at a time (nlp-it over fortunes-it
// 1.6 M instructions more).
std::size_t lineEnds(std::string_view bytes) {
    std::size_t n = 0;
    for (const char c : bytes) n += c == '\n';
    return n;
}

}  // namespace

struct nlp_it_stream {
    nlp_it_frontend* frontend = nullptr;
    nlp_it_format format{};
    std::string source;
    nlp_it_write_fn write = nullptr;
    nlp_it_message_fn message = nullptr;
    void* context = nullptr;

    nlp_it_status status = NLP_IT_OK;
    std::string error;
    bool finished = false;

    // The order of these members matters: the builder is made on the runner and the runner on the
    // leased worker, and destruction runs in reverse.
    std::unique_ptr<frontend::WorkerLease> lease;
    frontend::MessageBuffer* messages = nullptr;  // the worker's
    const engine::Reporter* reporter = nullptr;
    std::unique_ptr<frontend::SentenceRunner> runner;
    std::unique_ptr<engine::TreeBuilder> builder;

    bool decided = false;
    bool ssml = false;
    bool atStart = true;
    std::string pending;        // bytes not built yet
    std::size_t consumed = 0;   // bytes before `pending`
    std::size_t line = 1;       // the line `pending` starts on
    std::size_t units = 0;      // code units built so far, for the builder's messages
    std::size_t retryAt = 0;    // pending size at which to look for a cut again
    std::size_t squashAt = 0;   // pending size at which to squash leading white space again
    std::size_t leadWhite = 0;  // white space known after the byte-order mark, while undecided

    // Messages go out before the output gathered so far. A nonzero return from write becomes an
    // exception, which ends the stream with an error when it comes during feed or finish; with no
    // write function the output is dropped.
    void deliver() {
        if (messages && message) {
            const std::string all = messages->take();
            std::size_t start = 0;
            while (start < all.size()) {
                // A line end is always found, because take() closes each message with one.
                const std::size_t end = all.find('\n', start);
                message(context, all.substr(start, end - start).c_str());
                start = end + 1;
            }
        }
        if (runner && !runner->output.empty()) {
            if (write && write(context, runner->output.data(), runner->output.size()) != 0)
                throw engine::EngineError(engine::kExitFailure, "cannot write the output");
            runner->output.clear();
        }
    }

    void piece(std::string_view bytes) {
        if (atStart && bytes.starts_with("\xEF\xBB\xBF")) {
            bytes.remove_prefix(3);
            consumed += 3;
        }
        atStart = false;
        std::u16string text;
        if (auto err = engine::decodeUtf8(bytes, text))
            throw engine::EngineError(engine::kExitInput, frontend::utf8Message(source, bytes, err->offset,
                                                                                err->reason, line, consumed));
        builder->text(text, 0, units, true);  // the last tokens wait for the next piece, or finish
        units += text.size();
        consumed += bytes.size();
        line += lineEnds(bytes);
    }

    void feed(std::string_view bytes) {
        pending.append(bytes);
        if (!decided) {
            if (format.ssml < 0 && !startKnown()) {
                squashLeadingSpace();
                return;
            }
            decide();
        }
        if (ssml || pending.size() < std::max(kPieceBytes, retryAt)) return;
        // A piece ends where the tree builder's own cut would: after white space that holds a line break
        // (any white space once no line break has come for a while), so the cut moves no sentence boundary.
        const std::size_t cut = engine::lastPieceEnd(pending, pending.size() >= 2 * kPieceBytes);
        if (cut == 0) {
            // No cut yet: look again once the pending bytes have grown by half, so that a long run fed a
            // byte at a time is not scanned again for every byte.
            retryAt = pending.size() + pending.size() / 2;
            return;
        }
        retryAt = 0;
        piece(std::string_view(pending).substr(0, cut));
        pending.erase(0, cut);
        deliver();
    }

    // White space before the first mark, however long, may not make the stream hold it all: whole lines
    // of it keep only their line ends, which is all that either reading (text or SSML) makes of them.
    void squashLeadingSpace() {
        if (pending.size() < std::max(kPieceBytes, squashAt)) return;
        const std::size_t from = pending.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        const std::size_t lastBreak = pending.rfind('\n');
        if (lastBreak != std::string::npos && lastBreak >= from) {
            std::size_t kept = from;
            for (std::size_t i = from; i < lastBreak; ++i)
                if (pending[i] == '\n') pending[kept++] = '\n';
            const std::size_t removed = lastBreak - kept;
            pending.erase(kept, removed);
            consumed += removed;
            leadWhite -= removed;
        }
        squashAt = 2 * pending.size();  // line ends alone: squashed again only once they have doubled
    }

    // Whether the start tells SSML from text yet. The white space known so far is not scanned again.
    bool startKnown() {
        constexpr std::string_view bom = "\xEF\xBB\xBF";
        if (pending.size() < bom.size() && bom.starts_with(pending)) return false;
        const std::size_t from = pending.starts_with(bom) ? bom.size() : 0;
        std::size_t i = from + leadWhite;
        while (i < pending.size() &&
               (pending[i] == ' ' || pending[i] == '\t' || pending[i] == '\n' || pending[i] == '\r'))
            ++i;
        leadWhite = i - from;
        if (i == pending.size()) return false;
        return pending[i] != '<' || engine::ssmlStart(std::string_view(pending).substr(i)).has_value();
    }

    void decide() {
        decided = true;
        ssml = format.ssml == 1 || (format.ssml < 0 && engine::looksLikeSsml(pending));
    }

    // Order matters here: the remaining bytes are built, the builder releases the tokens it held
    // back, the runner closes its output, and only then is the last of it delivered.
    void finish() {
        if (!decided) decide();
        if (ssml) {
            std::u16string text;
            // The decoded text is not used further; decoding serves to report malformed bytes with
            // their position before parsing.
            if (auto err = engine::decodeUtf8(pending, text))
                throw engine::EngineError(engine::kExitInput,
                                          frontend::utf8Message(source, pending, err->offset, err->reason));
            engine::SsmlDocument doc = engine::parseSsml(pending);
            for (const std::string& w : doc.warnings) reporter->warn(w);
            engine::feedSsml(*builder, doc);
        } else if (!pending.empty()) {
            piece(pending);
        }
        pending.clear();
        builder->finish();
        runner->end();
        deliver();
    }

    template <class Step>
    nlp_it_status guarded(Step&& step) {
        if (status != NLP_IT_OK) return status;
        try {
            frontend::ThreadBinding binding(lease->worker());
            step();
            frontend::checkAllocations(lease->worker());
        } catch (...) {
            status = frontend::caughtStatus(error);
        }
        if (status != NLP_IT_OK && messages) {
            // The warnings that came before the error still go out.
            try {
                const std::string all = messages->take();
                std::size_t start = 0;
                while (message && start < all.size()) {
                    const std::size_t end = all.find('\n', start);
                    message(context, all.substr(start, end - start).c_str());
                    start = end + 1;
                }
            } catch (...) {
            }
        }
        return status;
    }
};

namespace frontend {

void detachStream(nlp_it_stream* s) {
    if (s->lease) {
        ThreadBinding binding(s->lease->worker());
        s->builder.reset();
    }
    s->builder.reset();
    s->runner.reset();
    s->messages = nullptr;
    s->reporter = nullptr;
    s->lease.reset();
    if (s->frontend && s->status == NLP_IT_OK) {
        s->status = NLP_IT_ERROR_ARGUMENT;
        s->error = "the front end was closed before the stream";
    }
    s->frontend = nullptr;
}

}  // namespace frontend

extern "C" {

nlp_it_stream* nlp_it_stream_open(nlp_it_frontend* frontend, const nlp_it_format* format,
                                  nlp_it_write_fn write, nlp_it_message_fn message, void* context) {
    auto* s = new (std::nothrow) nlp_it_stream();
    if (!s) return nullptr;
    if (!frontend) {
        s->status = NLP_IT_ERROR_ARGUMENT;
        s->error = "no front end";
        return s;
    }
    if (frontend->status != NLP_IT_OK) {
        s->status = frontend->status;
        s->error = frontend->error;
        return s;
    }
    try {
        {
            std::lock_guard<std::mutex> lock(frontend->streamsMutex);
            frontend->streams.push_back(s);
        }
        s->frontend = frontend;
        if (!frontend::readFormat(format, s->format)) {
            s->status = NLP_IT_ERROR_ARGUMENT;
            s->error = "the format's size is unset: initialise it with nlp_it_format_init";
            return s;
        }
        s->source = s->format.source ? s->format.source : "the input";
        s->format.source = nullptr;
        s->format.words = 0;
        s->write = write;
        s->message = message;
        s->context = context;
        s->lease = std::make_unique<frontend::WorkerLease>(frontend);
        s->messages = &s->lease->worker().messages;
        s->reporter = &s->lease->worker().reporter;
        s->runner =
            std::make_unique<frontend::SentenceRunner>(frontend, s->format, s->lease->worker(), nullptr);
        s->runner->drain = [s] { s->deliver(); };
        s->builder = std::make_unique<engine::TreeBuilder>(frontend->module->processor(),
                                                           frontend->module->converter(), *s->reporter,
                                                           *s->runner, frontend->config.raw);
        s->builder->setNormalizer(s->lease->worker().normalizer.get());
        s->builder->setForeignPolicy(frontend->config.foreign);
        s->runner->begin();
    } catch (...) {
        // An unknown output name, say: the stream reports it, as the one-shot call does.
        s->status = frontend::caughtStatus(s->error);
    }
    if (s->status != NLP_IT_OK && s->frontend) {
        // Failed half way: nothing of the front end is kept, only the message.
        std::lock_guard<std::mutex> lock(frontend->streamsMutex);
        std::erase(frontend->streams, s);
        frontend::detachStream(s);
    }
    return s;
}

// Bytes after finish are refused as a bad argument, without changing the stored status.
nlp_it_status nlp_it_stream_feed(nlp_it_stream* stream, const char* bytes, size_t length) {
    if (!stream) return NLP_IT_ERROR_ARGUMENT;
    if (stream->finished) return NLP_IT_ERROR_ARGUMENT;
    if (!bytes && length > 0) return NLP_IT_ERROR_ARGUMENT;
    return stream->guarded([&] { stream->feed(std::string_view(bytes ? bytes : "", length)); });
}

nlp_it_status nlp_it_stream_finish(nlp_it_stream* stream) {
    if (!stream) return NLP_IT_ERROR_ARGUMENT;
    // A repeated finish returns the stored status and builds nothing twice.
    if (stream->finished) return stream->status;
    const nlp_it_status s = stream->guarded([&] { stream->finish(); });
    // Set even after a failure, so the stream takes no more input either way.
    stream->finished = true;
    return s;
}

const char* nlp_it_stream_error(const nlp_it_stream* stream) {
    return stream ? stream->error.c_str() : "no stream";
}

void nlp_it_stream_close(nlp_it_stream* stream) {
    if (!stream) return;
    if (nlp_it_frontend* f = stream->frontend) {
        std::lock_guard<std::mutex> lock(f->streamsMutex);
        std::erase(f->streams, stream);
    }
    frontend::detachStream(stream);
    delete stream;
}

}  // extern "C"
