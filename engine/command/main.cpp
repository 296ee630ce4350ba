// nlp-it: reads text or SSML, drives the Italian module as a host speech engine does, prints the result.
// The work is the front end library's (engine/frontend, include/nlp_it/frontend.h); this is its command.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "cli.h"
#include "command/run.h"
#include "errors.h"

namespace engine {

namespace {

// An exception nothing catches (out of memory in a static initializer, before main) ends the command with
// exit 4 and the usual message instead of an abort. Installed before the other static initializers run.
[[noreturn]] void uncaught() {
    static const char kOutOfMemory[] = "nlp-it: error: out of memory\n";
    bool memory = false;
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::bad_alloc&) {
            memory = true;
        } catch (...) {
        }
    }
    if (!memory) std::abort();  // a fault of ours: the core dump tells where
    (void)!write(2, kOutOfMemory, sizeof kOutOfMemory - 1);
    _exit(kExitFailure);
}

__attribute__((constructor(101))) void installUncaught() {
    std::set_terminate(uncaught);
}

int run(int argc, char** argv) {
    Options options;
    if (int code = parseCommandLine(argc, argv, options); code >= 0) return code;
    return runCommandLine(options);
}

}  // namespace

}  // namespace engine

int main(int argc, char** argv) {
    try {
        return engine::run(argc, argv);
    } catch (const engine::EngineError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "nlp-it: error: %s\n", e.what());
        return e.code();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "nlp-it: error: out of memory\n");
        return engine::kExitFailure;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nlp-it: error: %s\n", e.what());
        return engine::kExitFailure;
    }
}
