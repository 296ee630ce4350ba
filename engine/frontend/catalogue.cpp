// What the library offers, listed for its users (nlp-it's options and help, the Python package): the
// output formats and the typographic table as the engine has them, the statuses, SSML detection.
#include <optional>
#include <string>
#include <vector>

#include "frontend_internal.h"
#include "output/output.h"
#include "text/ssml.h"
#include "text/typography.h"
#include "utf8.h"

namespace {

// Answers a C caller's questions about what the library offers, with no front end needed. The list
// functions take an index, so a caller counts up from 0 until it gets null, or 0 from the
// typographic one. Formats and settings are fetched from their tables on each call, while the
// typographic table is first converted to UTF-8 and kept.
struct TypographyEntry {
    std::string from, to;
    const char* name;
};

const std::vector<TypographyEntry>& typographyEntries() {
    // Built on the first call and kept until the program exits, so the pointers handed out stay
    // valid. The language lets one thread build it while others wait, and a build that throws is
    // tried again on the next call.
    static const std::vector<TypographyEntry> entries = [] {
        std::vector<TypographyEntry> out;
        std::size_t count = 0;
        const engine::TypographicMapping* table = engine::typographicMappings(count);
        for (std::size_t i = 0; i < count; ++i) {
            TypographyEntry e{{}, engine::toUtf8(table[i].to), table[i].description};
            engine::appendUtf8(e.from, static_cast<char32_t>(table[i].from));
            out.push_back(std::move(e));
        }
        return out;
    }();
    return entries;
}

}  // namespace

extern "C" {

const char* nlp_it_output_name(size_t index) {
    const auto formats = engine::outputFormats();
    return index < formats.size() ? formats[index].name.data() : nullptr;
}

const char* nlp_it_output_description(size_t index) {
    const auto formats = engine::outputFormats();
    return index < formats.size() ? formats[index].description.data() : nullptr;
}

const char* nlp_it_config_key(size_t index) {
    const auto settings = frontend::settings();
    return index < settings.size() ? settings[index].key : nullptr;
}

const char* nlp_it_config_key_description(size_t index) {
    const auto settings = frontend::settings();
    return index < settings.size() ? settings[index].description : nullptr;
}

const char* nlp_it_status_name(int status) {
    switch (status) {
        case NLP_IT_OK:
            return "ok";
        case NLP_IT_ERROR_ARGUMENT:
            return "argument";
        case NLP_IT_ERROR_INPUT:
            return "input";
        case NLP_IT_ERROR_MODULE:
            return "module";
        case NLP_IT_ERROR_FAILURE:
            return "failure";
    }
    return nullptr;
}

// Each out pointer may be null to skip that part; past the end nothing is written.
int nlp_it_typography(size_t index, const char** from, const char** to, const char** name) {
    try {
        const auto& entries = typographyEntries();
        if (index >= entries.size()) return 0;
        if (from) *from = entries[index].from.c_str();
        if (to) *to = entries[index].to.c_str();
        if (name) *name = entries[index].name;
        return 1;
    } catch (const std::bad_alloc&) {
        // The first call allocates the table, and an exception must not pass into a C caller.
        return 0;
    }
}

int nlp_it_looks_like_ssml(const char* text, size_t length) {
    if (!text) return 0;
    const std::optional<bool> ssml = engine::ssmlStart(std::string_view(text, length));
    // Three answers: 1 for true, 0 for false, -1 when ssmlStart returns no value. Null text has
    // already given 0.
    return ssml ? (*ssml ? 1 : 0) : -1;
}

}  // extern "C"
