// nlp-it's SSML reading on documents built from the input: a document type with internal entities (each
// may name the ones before it, so that expanding them would grow without bound), then text, entity and
// character references, comments, and the SSML elements with attributes whose values hold references too.
// Checked: a document is refused with nlp-it's input error or read; what is read holds no more text than
// the document (no entity is ever expanded) and no more events or warnings than it has bytes; the read
// document runs through the module with the host's blocks all coming back.
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "engine/utf8.h"
#include "errors.h"
#include "support/byte_source.h"
#include "support/check.h"
#include "support/engine_driver.h"
#include "text/ssml.h"
#include "utils_host.h"

namespace {

constexpr const char* kElements[] = {"s",     "p",        "lang", "sub",   "say-as", "phoneme",
                                     "break", "metadata", "mark", "voice", "x:y",    "desc"};
constexpr const char* kAttributes[] = {"alias",    "ph",       "interpret-as", "time",
                                       "strength", "xml:lang", "name",         "xmlns:x"};
constexpr const char* kWords[] = {"ciao", "3",         "1.234,5", "è",      " ",        "\n",    "Ci",  "ao",
                                  ".",    "12/3/2024", "&amp;",   "&#233;", "&#x2028;", "&#13;", "&lt;"};

std::string entityName(unsigned i) {
    return "e" + std::to_string(i);
}

// A value or text made of words and references to the entities declared so far.
std::string pieces(fuzz::ByteSource& in, unsigned entities, unsigned count) {
    std::string out;
    for (unsigned k = 0; k < count && !in.empty(); ++k) {
        const unsigned pick = in.below(4);
        if (pick == 0 && entities > 0)
            out += "&" + entityName(in.below(entities)) + ";";
        else
            out += kWords[in.below(std::size(kWords))];
    }
    return out;
}

std::string document(fuzz::ByteSource& in) {
    std::string doc = "<?xml version=\"1.0\"?>\n";
    const unsigned entities = in.below(6);
    if (entities > 0) {
        doc += "<!DOCTYPE speak [";
        for (unsigned i = 0; i < entities; ++i)
            doc += "<!ENTITY " + entityName(i) + " \"" + pieces(in, i, 1 + in.below(12)) + "\">";
        doc += "]>\n";
    }
    doc += "<speak>";
    std::vector<std::string> open;
    while (!in.empty()) {
        switch (in.below(6)) {
            case 0:
            case 1:
                doc += pieces(in, entities, 1 + in.below(4));
                break;
            case 2:
                doc += "<!--" + std::string(in.flag() ? " x " : "") + "-->";
                break;
            case 3: {
                const std::string name = kElements[in.below(std::size(kElements))];
                doc += "<" + name;
                if (name == "x:y") doc += " xmlns:x=\"urn:x\"";
                for (unsigned a = in.below(5); a > 0; --a)
                    doc += std::string(" ") + kAttributes[in.below(std::size(kAttributes))] + "=\"" +
                           pieces(in, entities, 1 + in.below(6)) + "\"";
                if (in.flag()) {
                    doc += "/>";
                } else {
                    doc += ">";
                    open.push_back(name);
                }
                break;
            }
            default:
                if (!open.empty()) {
                    doc += "</" + open.back() + ">";
                    open.pop_back();
                }
        }
    }
    while (!open.empty()) {
        doc += "</" + open.back() + ">";
        open.pop_back();
    }
    return doc + "</speak>";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto format = static_cast<fuzz::EngineFormat>(data[0] % 4);
    fuzz::ByteSource in(data + 1, size - 1);
    const std::string doc = document(in);

    engine::SsmlDocument read;
    try {
        read = engine::parseSsml(doc);
    } catch (const engine::EngineError& e) {
        // Duplicate attributes, names the document does not declare and the like.
        FUZZ_CHECK(e.code() == engine::kExitInput, "refused with code %d: %s", e.code(), e.what());
        return 0;
    }
    std::size_t units = 0;
    for (const engine::SsmlEvent& e : read.events) units += e.text.size() + e.value.size();
    FUZZ_CHECK(units <= doc.size(), "%zu units of text read from a document of %zu bytes", units, doc.size());
    FUZZ_CHECK(read.events.size() <= doc.size(), "%zu events from %zu bytes", read.events.size(), doc.size());
    FUZZ_CHECK(read.warnings.size() <= doc.size(), "%zu warnings from %zu bytes", read.warnings.size(),
               doc.size());

    fuzz::runEngine(NLP_IT_MODULE_PATH, "", false, format, false);
    const size_t baseline = utils_live_blocks();
    fuzz::EngineRun run = fuzz::runEngine(NLP_IT_MODULE_PATH, doc, true, format, false);
    FUZZ_CHECK(!run.rejected, "refused on the second reading: %s", run.message.c_str());
    FUZZ_CHECK(utils_live_blocks() == baseline, "leaked %zu blocks", utils_live_blocks() - baseline);
    return 0;
}
