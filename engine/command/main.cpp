// nlp-it: reads text or SSML, drives the Italian module as a host speech engine does, prints the result.
// The work is the front end library's (engine/frontend, include/nlp_it/frontend.h); this is its command.
#include <cstdio>
#include <new>

#include "cli.h"
#include "command/run.h"
#include "errors.h"

namespace engine {

namespace {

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
