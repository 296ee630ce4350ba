/*
 * Runs a converter into one buffer shared by both kinds of call, then has finish() copy the result
 * out as UTF-8 before the next call reuses it.
 */
#include "speaker.h"

#include <new>

#include "utf8.h"

namespace engine::normalize {

Speaker::Speaker(HConverter* converter) : converter_(converter), out_(CStrCreate(256)) {
    if (!out_) throw std::bad_alloc();
}

Speaker::~Speaker() {
    CStrDestroy(out_);
}

// A zero code with empty text still counts as failure. The cast through unsigned char keeps bytes
// above 0x7F from sign-extending where char is signed.
bool Speaker::finish(int rc, const char* what, const std::string& input, std::string& words) {
    words.clear();
    const char* text = CStrStr(out_);
    if (rc == 0 && text && *text) {
        // The converters write Latin-1.
        for (const char* p = text; *p; ++p)
            appendUtf8(words, static_cast<char32_t>(static_cast<unsigned char>(*p)));
        return true;
    }
    failure_ = std::string(what) + " on \"" + input + "\" (" + std::to_string(rc) + ")";
    return false;
}

bool Speaker::run(const char* name, const std::string& input, std::string& words) {
    // Without a converter, `words` and failure_ both stay as they were.
    if (!converter_) return false;
    CStrErase(out_, 0);
    return finish(HConverter_run(converter_, name, input.c_str(), out_), name, input, words);
}

bool Speaker::sayAs(const char* kind, const std::string& input, std::string& words) {
    if (!converter_) return false;
    CStrErase(out_, 0);
    return finish(HConverter_sayAs(converter_, input.c_str(), out_, kind, ",", "."), kind, input, words);
}

}  // namespace engine::normalize
