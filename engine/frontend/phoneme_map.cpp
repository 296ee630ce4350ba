// The C API of a piper voice's phoneme IDs: a map read once and used by any number of calls.
#include <new>

#include "errors.h"
#include "frontend_internal.h"

namespace {

// Runs read and keeps its exception as a status and message in the handle, so none crosses the C
// boundary. Callers get null only when the handle cannot be allocated; after any other failure
// they hold a handle whose status tells, and which they must still free.
template <class Read>
nlp_it_phoneme_map* make(Read&& read) {
    nlp_it_phoneme_map* map = new (std::nothrow) nlp_it_phoneme_map();
    if (!map) return nullptr;
    try {
        map->map = read();
    } catch (...) {
        map->status = frontend::caughtStatus(map->error);
    }
    return map;
}

}  // namespace

extern "C" {

nlp_it_phoneme_map* nlp_it_phoneme_map_load(const char* path) {
    return make([&] {
        if (!path) throw engine::EngineError(engine::kExitUsage, "no voice config path");
        return engine::PhonemeIdMap::fromFile(path);
    });
}

nlp_it_phoneme_map* nlp_it_phoneme_map_parse(const char* json, size_t length, const char* source) {
    return make([&] {
        // Null with length 0 counts as empty text and goes on to the parser; null with a length is
        // an argument error.
        if (!json && length > 0) throw engine::EngineError(engine::kExitUsage, "no voice config text");
        return engine::PhonemeIdMap::fromJson(std::string_view(json ? json : "", length),
                                              source ? source : "the text");
    });
}

nlp_it_status nlp_it_phoneme_map_status(const nlp_it_phoneme_map* map) {
    return map ? map->status : NLP_IT_ERROR_ARGUMENT;
}

// The text belongs to the map and is valid until the map is freed.
const char* nlp_it_phoneme_map_error(const nlp_it_phoneme_map* map) {
    return map ? map->error.c_str() : "no phoneme map";
}

void nlp_it_phoneme_map_free(nlp_it_phoneme_map* map) {
    delete map;
}

}  // extern "C"
