#include "ssml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <new>

#include "errors.h"
#include "ssml_elements.h"
#include "utf8.h"

namespace engine {

namespace {

constexpr const char* kSsmlNamespace = "http://www.w3.org/2001/10/synthesis";

std::string str(const xmlChar* s) {
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

// The attribute of that name (without a namespace when `ns` is null). Its value is read from its text
// children alone: entity references stay unexpanded there (the parser runs without XML_PARSE_NOENT), and
// expanding them, as xmlGetProp does, is what lets a few kilobytes of entities grow into gigabytes.
xmlAttr* findAttribute(xmlNode* node, const char* name, const xmlChar* ns) {
    for (xmlAttr* a = node->properties; a; a = a->next) {
        const bool sameNs = ns ? (a->ns && xmlStrEqual(a->ns->href, ns)) : a->ns == nullptr;
        if (sameNs && xmlStrEqual(a->name, reinterpret_cast<const xmlChar*>(name))) return a;
    }
    return nullptr;
}

bool isSsmlElement(xmlNode* node) {
    return node->type == XML_ELEMENT_NODE && (node->ns == nullptr || str(node->ns->href) == kSsmlNamespace);
}

// The text below an element, without descending recursively; nested elements are reported.
std::string gatherText(xmlNode* element, SsmlDocument& doc) {
    std::string text;
    xmlNode* node = element->children;
    while (node) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            text += str(node->content);
        } else if (node->type == XML_ELEMENT_NODE) {
            doc.warnings.push_back("SSML line " + std::to_string(xmlGetLineNo(node)) + ": element <" +
                                   str(node->name) + "> inside <" + str(element->name) +
                                   "> is ignored; its text is kept");
        }
        if (node->type == XML_ELEMENT_NODE && node->children) {
            node = node->children;
            continue;
        }
        while (node && node != element && !node->next) node = node->parent;
        if (!node || node == element) break;
        node = node->next;
    }
    return text;
}

struct FirstError {
    bool outOfMemory = false;  // libxml2 ran out: exit 4, not a malformed document
    bool set = false;
    int line = 0;
    int column = 0;
    std::string message;
};

// Called from inside libxml2: nothing may be thrown through its C frames.
void recordError(void* ctx, xmlError* error) noexcept {
    auto* first = static_cast<FirstError*>(ctx);
    if (error && (error->code == XML_ERR_NO_MEMORY || error->domain == XML_FROM_MEMORY))
        first->outOfMemory = true;
    if (first->set || error == nullptr || error->level < XML_ERR_ERROR) return;
    try {
        first->line = error->line;
        first->column = error->int2;
        std::string message = error->message ? error->message : "malformed XML";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        first->message = std::move(message);
        first->set = true;
    } catch (...) {
        first->outOfMemory = true;
    }
}

class Walker {
  public:
    explicit Walker(SsmlDocument& doc) : doc_(doc) {}

    void walk(xmlNode* root) {
        xmlNode* node = root;
        while (node) {
            bool descend = enter(node);
            if (descend && node->children) {
                node = node->children;
                continue;
            }
            // Leave this node and every ancestor that has no next sister.
            for (;;) {
                leave(node);
                if (node == root) return;
                if (node->next) {
                    node = node->next;
                    break;
                }
                node = node->parent;
            }
        }
    }

    void warn(xmlNode* node, const std::string& what) {
        doc_.warnings.push_back("SSML line " + std::to_string(xmlGetLineNo(node)) + ": " + what);
    }

    bool attribute(xmlNode* node, const char* name, const xmlChar* ns, std::string& out) {
        xmlAttr* a = findAttribute(node, name, ns);
        if (!a) return false;
        out.clear();
        const xmlNode* entity = nullptr;
        for (xmlNode* c = a->children; c; c = c->next) {
            if (c->type == XML_TEXT_NODE)
                out += str(c->content);
            else if (c->type == XML_ENTITY_REF_NODE && !entity)
                entity = c;
        }
        if (entity)
            warn(node, "entity references in attribute " + std::string(name) + " (&" + str(entity->name) +
                           "; ...) are not expanded");
        return true;
    }

  private:
    class View : public SsmlElementView {
      public:
        View(Walker& walker, xmlNode* node) : walker_(walker), node_(node) {}
        bool attribute(const char* name, std::string& value) const override {
            return walker_.attribute(node_, name, nullptr, value);
        }
        bool hasContent() const override { return node_->children != nullptr; }
        void warn(const std::string& what) const override { walker_.warn(node_, what); }

      private:
        Walker& walker_;
        xmlNode* node_;
    };

    SsmlEvent event(SsmlEventKind kind, xmlNode* node) {
        SsmlEvent e;
        e.kind = kind;
        e.line = xmlGetLineNo(node);
        return e;
    }

    std::string xmlLang(xmlNode* node) {
        std::string tag;
        return attribute(node, "lang", XML_XML_NAMESPACE, tag) ? normaliseLang(tag) : std::string();
    }

    // Text on both sides of a comment or processing instruction is one text: "Ci<!-- x -->ao" is a word.
    void text(xmlNode* node) {
        std::u16string t = xmlText(str(node->content));
        if (joinText_ && !doc_.events.empty() && doc_.events.back().kind == SsmlEventKind::Text) {
            doc_.events.back().text += t;
        } else {
            SsmlEvent e = event(SsmlEventKind::Text, node);
            e.text = std::move(t);
            doc_.events.push_back(std::move(e));
        }
        joinText_ = true;
    }

    // Returns true when the walk goes into the node's children.
    bool enter(xmlNode* node) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            text(node);
            return false;
        }
        if (node->type == XML_ENTITY_REF_NODE) {
            warn(node, "entity &" + str(node->name) + "; is not expanded");
            joinText_ = false;
            return false;
        }
        if (node->type != XML_ELEMENT_NODE) return false;  // comments, processing instructions
        joinText_ = false;

        const std::string name = str(node->name);
        const SsmlElement* known = isSsmlElement(node) ? findSsmlElement(name) : nullptr;
        SsmlEvent e = event(SsmlEventKind::Open, node);
        e.name = name;
        e.element = known;
        e.lang = xmlLang(node);
        if (!known) {
            warn(node, "element <" + name + "> is not supported; its text is spoken");
            doc_.events.push_back(std::move(e));
            return true;
        }
        const SsmlRead read = known->read ? known->read(View(*this, node), e) : SsmlRead::Event;
        if (known->shape == SsmlShape::Silent || read == SsmlRead::Nothing) {
            skipped_ = node;
            return false;
        }
        if (known->shape == SsmlShape::Leaf && read == SsmlRead::Event) {
            e.kind = SsmlEventKind::Leaf;
            if (known->gathersText) e.text = xmlText(gatherText(node, doc_));
            doc_.events.push_back(std::move(e));
            skipped_ = node;
            return false;
        }
        // A container, or a leaf without its attribute, whose text is spoken as it stands.
        e.sentence = known->shape == SsmlShape::Container && known->sentence;
        doc_.events.push_back(std::move(e));
        return true;
    }

    void leave(xmlNode* node) {
        if (node->type != XML_ELEMENT_NODE) return;
        joinText_ = false;
        if (node == skipped_) return;
        SsmlEvent e = event(SsmlEventKind::Close, node);
        e.name = str(node->name);
        e.element = isSsmlElement(node) ? findSsmlElement(e.name) : nullptr;
        e.sentence = e.element && e.element->shape == SsmlShape::Container && e.element->sentence;
        doc_.events.push_back(std::move(e));
    }

    SsmlDocument& doc_;
    // An element handled whole on entry is left right after it is entered, so one pointer tells it apart.
    xmlNode* skipped_ = nullptr;
    bool joinText_ = false;  // the last event is text, and only comments came after it
};

// Our own bounds, checked before libxml2 sees the document, in one pass that knows comments, CDATA
// sections, processing instructions and declarations (whose quoted text may hold anything): libxml2
// compares each attribute of a start tag with every one before it, so very many attributes on one element
// cost time squared; and with XML_PARSE_HUGE it has no depth limit of its own.
// One pass over the document: where it is (offset, line) and how deep in elements.
class BoundsScan {
  public:
    explicit BoundsScan(std::string_view s) : s_(s), n_(s.size()) {}

    void run() {
        while (i_ < n_) {
            if (s_[i_] != '<') {
                step();
                continue;
            }
            const std::string_view rest = s_.substr(i_);
            if (rest.starts_with("<!--")) {
                i_ += 4;
                skipPast("-->");
            } else if (rest.starts_with("<![CDATA[")) {
                skipPast("]]>");
            } else if (rest.starts_with("<?")) {
                skipPast("?>");
            } else if (rest.starts_with("<!")) {
                declaration();
            } else {
                tag(rest.starts_with("</"));
            }
        }
    }

  private:
    void step() {
        if (s_[i_] == '\n') ++line_, lineStart_ = i_ + 1;
        ++i_;
    }

    void skipPast(std::string_view end) {
        while (i_ < n_ && !s_.substr(i_).starts_with(end)) step();
        i_ = std::min(n_, i_ + end.size());
    }

    // Steps through a declaration or a tag: quoted text is passed over whole, and `unquoted` sees every
    // other character, may move past a construct of its own, and returns true at the end.
    template <class Unquoted>
    void scanUnquoted(Unquoted unquoted) {
        char quote = 0;
        while (i_ < n_) {
            const char c = s_[i_];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else {
                const std::size_t at = i_;
                if (unquoted(c)) return;
                if (i_ != at) continue;
            }
            step();
        }
    }

    // <!DOCTYPE ... [ <!ENTITY e "..."> ... ]>
    void declaration() {
        i_ += 2;
        int brackets = 0;
        scanUnquoted([&](char c) {
            if (s_.substr(i_).starts_with("<!--")) {
                i_ += 4;
                skipPast("-->");
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                ++i_;
                return true;
            }
            return false;
        });
    }

    void tag(bool endTag) {
        const long tagLine = line_;
        if (!endTag && ++depth_ > kMaxSsmlDepth)
            throw EngineError(kExitInput, "SSML line " + std::to_string(line_) + ", column " +
                                              std::to_string(i_ - lineStart_ + 1) +
                                              ": elements nested too deeply (the limit is " +
                                              std::to_string(kMaxSsmlDepth) + " levels)");
        if (endTag && depth_ > 0) --depth_;
        std::size_t count = 0;
        ++i_;
        scanUnquoted([&](char c) {
            if (c == '=' && ++count > kMaxSsmlAttributes) {
                throw EngineError(kExitInput, "SSML line " + std::to_string(tagLine) + ": more than " +
                                                  std::to_string(kMaxSsmlAttributes) +
                                                  " attributes on one element");
            } else if (c == '>') {
                if (!endTag && s_[i_ - 1] == '/' && depth_ > 0) --depth_;  // <break/>
                ++i_;
                return true;
            }
            return false;
        });
    }

    const std::string_view s_;
    const std::size_t n_;
    std::size_t i_ = 0;
    long line_ = 1;
    std::size_t lineStart_ = 0;
    std::size_t depth_ = 0;
};

void checkBounds(std::string_view s) {
    BoundsScan(s).run();
}

}  // namespace

std::optional<bool> ssmlStart(std::string_view s) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (s.size() < bom.size() && bom.starts_with(s)) return std::nullopt;
    if (s.starts_with(bom)) s.remove_prefix(bom.size());
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    s.remove_prefix(i);
    for (std::string_view mark : {std::string_view("<speak"), std::string_view("<?xml")}) {
        if (s.starts_with(mark)) return true;
        if (s.size() < mark.size() && mark.starts_with(s)) return std::nullopt;
    }
    // Any other start tag opens a document too, so that a mistyped root (<speek>) is refused by name
    // rather than read aloud: a "<", a letter, then a ">" before any other "<".
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (s.empty()) return std::nullopt;
    if (s[0] != '<') return false;
    if (s.size() < 2) return std::nullopt;
    if (!letter(s[1])) return false;
    constexpr std::size_t kTagReach = 4096;
    for (std::size_t k = 2; k < s.size() && k < kTagReach; ++k) {
        if (s[k] == '>') return true;
        if (s[k] == '<') return false;
    }
    return s.size() < kTagReach ? std::nullopt : std::optional<bool>(false);
}

bool looksLikeSsml(std::string_view s) {
    return ssmlStart(s).value_or(false);
}

std::string normaliseLang(std::string_view tag) {
    std::string out;
    std::size_t start = 0;
    int index = 0;
    while (start <= tag.size()) {
        std::size_t end = tag.find_first_of("-_", start);
        std::string_view sub = tag.substr(start, end == std::string_view::npos ? tag.npos : end - start);
        std::string part(sub);
        for (char& c : part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (index > 0 && part.size() == 2) {
            for (char& c : part) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        } else if (index > 0 && part.size() == 4 && !part.empty()) {
            part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
        }
        if (index > 0) out += '-';
        out += part;
        ++index;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The module's locale is "it-IT"; plain Italian is taken as that.
    if (out == "it") out = "it-IT";
    return out;
}

long parseBreakTime(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    double scale;
    if (t.ends_with("ms")) {
        scale = 1.0;
        t.remove_suffix(2);
    } else if (t.ends_with("s")) {
        scale = 1000.0;
        t.remove_suffix(1);
    } else {
        return -1;
    }
    if (t.empty()) return -1;
    double value = 0;
    double fraction = 0.1;
    bool dot = false;
    bool digits = false;
    for (char c : t) {
        if (c == '.' && !dot) {
            dot = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (dot) {
                value += (c - '0') * fraction;
                fraction /= 10;
            } else {
                value = value * 10 + (c - '0');
            }
            if (value > 1e9) return -1;
        } else {
            return -1;
        }
    }
    if (!digits) return -1;
    return std::lround(value * scale);
}

// XML_PARSE_HUGE lifts libxml2's fixed limits on one text or name (about 10 MB), which depended on the
// document's layout; the bounds checked before parsing are ours. But it also lifts libxml2's guard against
// entity amplification (a few hundred bytes of nested entities referenced from an attribute grew into
// gigabytes), so a document that declares entities is parsed with the guard and the fixed limits.
int hugeOption(std::string_view utf8) {
    return utf8.find("<!ENTITY") == std::string_view::npos ? XML_PARSE_HUGE : 0;
}

SsmlDocument parseSsml(std::string_view utf8) {
    if (utf8.size() > kMaxSsmlBytes)
        throw EngineError(kExitInput, "SSML of " + std::to_string(utf8.size()) +
                                          " bytes is beyond the limit of " + std::to_string(kMaxSsmlBytes) +
                                          " bytes");
    checkBounds(utf8);
    // libxml2 2.9 may crash instead of failing when an allocation fails half way through a large document;
    // room for what it takes (its copy of the input, the text nodes, a doubling buffer) is asked for first,
    // so that a document there is no memory for is out of memory here.
    if (utf8.size() > (1u << 20)) {
        std::unique_ptr<char[]> room(new (std::nothrow) char[4 * utf8.size()]);
        if (!room) throw EngineError(kExitFailure, "out of memory while reading SSML");
    }
    FirstError first;
    xmlSetStructuredErrorFunc(&first, recordError);
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!ctxt) {
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        throw EngineError(kExitFailure, "out of memory while reading SSML");
    }
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> xml(
        xmlCtxtReadMemory(ctxt.get(), utf8.data(), static_cast<int>(utf8.size()), "input", "UTF-8",
                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES |
                              hugeOption(utf8)),
        xmlFreeDoc);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (first.outOfMemory || ctxt->errNo == XML_ERR_NO_MEMORY)
        throw EngineError(kExitFailure, "out of memory while reading SSML");
    if (!xml || !ctxt->wellFormed || first.set) {
        if (!first.set) {
            const xmlError* last = xmlCtxtGetLastError(ctxt.get());
            if (last) recordError(&first, const_cast<xmlError*>(last));
        }
        std::string where =
            first.set ? "SSML line " + std::to_string(first.line) + ", column " + std::to_string(first.column)
                      : std::string("SSML");
        throw EngineError(kExitInput, where + ": " + (first.set ? first.message : "malformed document"));
    }
    xmlNode* root = xmlDocGetRootElement(xml.get());
    if (!root || !isSsmlElement(root) || str(root->name) != "speak") {
        long line = root ? xmlGetLineNo(root) : 1;
        throw EngineError(kExitInput, "SSML line " + std::to_string(line) +
                                          ": the root element must be <speak>" +
                                          (root ? ", not <" + str(root->name) + ">" : std::string()));
    }
    SsmlDocument doc;
    Walker(doc).walk(root);
    return doc;
}

}  // namespace engine
