/*
 * Parses SSML with libxml2 and flattens the tree into a list of events in document order.
 * parseSsml() rejects malformed input and a wrong root, then lets a Walker go through the tree
 * with a loop instead of recursion. The Walker writes Open and Close around elements whose content
 * is walked, and one event for a leaf such as <sub> or <break>. Doubtful markup adds a warning and
 * the walk goes on. The other functions recognise SSML, tidy language tags and read break times.
 */
#include "ssml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cctype>
#include <cmath>
#include <memory>

#include "errors.h"
#include "utf8.h"

namespace engine {

namespace {

constexpr const char* kSsmlNamespace = "http://www.w3.org/2001/10/synthesis";

std::string str(const xmlChar* s) {
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

std::u16string wide(const std::string& utf8) {
    std::u16string out;
    // libxml2 hands out valid UTF-8 only; a failure here would leave the text empty.
    decodeUtf8(utf8, out);
    return out;
}

// Owns a string that libxml2 allocated. Copying is deleted because two owners would free it twice.
struct XmlString {
    xmlChar* p;
    explicit XmlString(xmlChar* s) : p(s) {}
    ~XmlString() { xmlFree(p); }
    XmlString(const XmlString&) = delete;
    XmlString& operator=(const XmlString&) = delete;
};

// False means the attribute is absent, and out is then left as it was. An empty one such as
// alias="" returns true with an empty string.
bool attribute(xmlNode* node, const char* name, std::string& out) {
    XmlString v(xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name)));
    if (!v.p) return false;
    out = str(v.p);
    return true;
}

// Reads the element's own xml:lang; a language set on an ancestor is not looked up, and the result
// is then empty.
std::string xmlLang(xmlNode* node) {
    XmlString v(xmlGetNsProp(node, reinterpret_cast<const xmlChar*>("lang"), XML_XML_NAMESPACE));
    return v.p ? normaliseLang(str(v.p)) : std::string();
}

// An element in no namespace counts as SSML, so a <speak> without xmlns is accepted; one from a
// foreign namespace does not, even if its name matches.
bool isSsmlElement(xmlNode* node) {
    return node->type == XML_ELEMENT_NODE && (node->ns == nullptr || str(node->ns->href) == kSsmlNamespace);
}

// The text below an element, without descending recursively; nested elements are reported.
std::string gatherText(xmlNode* element, SsmlDocument& doc) {
    std::string text;
    xmlNode* node = element->children;
    // Goes down to children first, then to the next sister, and climbs until it is back at the
    // element. For <sub>a<b>c</b>d</sub> the result is "acd", with one warning for <b>.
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
    bool set = false;
    int line = 0;
    int column = 0;
    std::string message;
};

// Keeps the first report of level error or above, as later ones are often its consequences. Plain
// warnings are passed over and so do not reject the document. libxml2 puts the column in int2.
void recordError(void* ctx, xmlError* error) {
    auto* first = static_cast<FirstError*>(ctx);
    if (first->set || error == nullptr || error->level < XML_ERR_ERROR) return;
    first->set = true;
    first->line = error->line;
    first->column = error->int2;
    std::string message = error->message ? error->message : "malformed XML";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    if (message.find("Excessive depth") != std::string::npos)
        message = "elements nested too deeply (the limit is 256 levels)";
    first->message = message;
}

// Returns -1 for an unknown name, which must stay apart from the 0 of "none": emitBreak() replaces
// the first with medium and drops the second.
long breakStrengthMs(const std::string& strength) {
    if (strength == "none") return 0;
    if (strength == "x-weak") return 100;
    if (strength == "weak") return 250;
    if (strength == "medium") return 500;
    if (strength == "strong") return 750;
    if (strength == "x-strong") return 1000;
    return -1;
}

// Walks the tree in document order, with enter() on the way in and leave() on the way out.
// <speak>a<break time="1s"/>b</speak> gives Open, Text, Break, Text, Close. An Open has its Close,
// because leave() passes over just the nodes for which enter() wrote no Open.
class Walker {
  public:
    explicit Walker(SsmlDocument& doc) : doc_(doc) {}

    void walk(xmlNode* root) {
        xmlNode* node = root;
        while (node) {
            bool descend = enter(node);
            // An element without children is not descended into but still goes through leave(), so
            // <p/> gives both Open and Close.
            if (descend && node->children) {
                node = node->children;
                continue;
            }
            // Leave this node and every ancestor that has no next sister.
            for (;;) {
                leave(node);
                // Tested before the sisters, so that comments after the root element are not
                // walked.
                if (node == root) return;
                if (node->next) {
                    node = node->next;
                    break;
                }
                node = node->parent;
            }
        }
    }

  private:
    void warn(xmlNode* node, const std::string& what) {
        doc_.warnings.push_back("SSML line " + std::to_string(xmlGetLineNo(node)) + ": " + what);
    }

    SsmlEvent event(SsmlEventKind kind, xmlNode* node) {
        SsmlEvent e;
        e.kind = kind;
        e.line = xmlGetLineNo(node);
        return e;
    }

    // Returns true when the walk goes into the node's children.
    bool enter(xmlNode* node) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            SsmlEvent e = event(SsmlEventKind::Text, node);
            e.text = wide(str(node->content));
            doc_.events.push_back(std::move(e));
            return false;
        }
        // The parser is not told to substitute entities, so a reference to a declared one arrives
        // as a node; &amp; and the other predefined ones are already plain text. The node's
        // children belong to the declaration, so the walk stays out of them.
        if (node->type == XML_ENTITY_REF_NODE) {
            warn(node, "entity &" + str(node->name) + "; is not expanded");
            return false;
        }
        if (node->type != XML_ELEMENT_NODE) return false;  // comments, processing instructions

        const std::string name = str(node->name);
        // A foreign element called break or p fails this test: it is treated as unsupported, with
        // a warning, and ends no sentence.
        const bool ssml = isSsmlElement(node);
        if (ssml && name == "break") {
            emitBreak(node);
            return false;
        }
        if (ssml && (name == "sub" || name == "say-as" || name == "phoneme")) {
            // A true result means the text below has been gathered into the leaf's event; going
            // into the children as well would speak it twice.
            if (emitLeaf(node, name)) return false;
            // Without its attribute the element's text is spoken as it stands.
        } else if (!(ssml && (name == "speak" || name == "p" || name == "s" || name == "lang"))) {
            warn(node, "element <" + name + "> is not supported; its text is spoken");
        }
        SsmlEvent e = event(SsmlEventKind::Open, node);
        e.element = name;
        e.lang = xmlLang(node);
        e.sentence = ssml && (name == "p" || name == "s");
        if (ssml && name == "lang" && e.lang.empty()) warn(node, "<lang> without xml:lang");
        doc_.events.push_back(std::move(e));
        return true;
    }

    void leave(xmlNode* node) {
        // Text and comments have no Close, and a leaf had no Open, so a Close for it would end its
        // parent too early.
        if (node->type != XML_ELEMENT_NODE || node == lastLeaf_) return;
        SsmlEvent e = event(SsmlEventKind::Close, node);
        e.element = str(node->name);
        // Must agree with the test in enter(), so that Open and Close of one element carry the
        // same flag.
        e.sentence = isSsmlElement(node) && (e.element == "p" || e.element == "s");
        doc_.events.push_back(std::move(e));
    }

    // Returns false before it adds an event or sets lastLeaf_, so enter() can go on and open the
    // element like any other.
    bool emitLeaf(xmlNode* node, const std::string& name) {
        SsmlEvent e;
        std::string attr;
        if (name == "sub") {
            if (!attribute(node, "alias", attr)) {
                warn(node, "<sub> without alias");
                return false;
            }
            e = event(SsmlEventKind::Sub, node);
            e.value = wide(attr);
        } else if (name == "say-as") {
            // An empty interpret-as counts as missing, while an empty alias or ph is accepted.
            if (!attribute(node, "interpret-as", attr) || attr.empty()) {
                warn(node, "<say-as> without interpret-as");
                return false;
            }
            e = event(SsmlEventKind::SayAs, node);
            e.kindName = attr;
        } else {
            if (!attribute(node, "ph", attr)) {
                warn(node, "<phoneme> without ph");
                return false;
            }
            e = event(SsmlEventKind::Phoneme, node);
            e.value = wide(attr);
        }
        e.lang = xmlLang(node);
        e.text = wide(gatherText(node, doc_));
        doc_.events.push_back(std::move(e));
        lastLeaf_ = node;
        return true;
    }

    void emitBreak(xmlNode* node) {
        // Set before the early return below: a break of 0 ms writes no event, and leave() would
        // otherwise write a Close without an Open.
        lastLeaf_ = node;
        long ms = -1;
        std::string attr;
        // Time comes first, then strength, then medium. With time="2" and strength="weak", the
        // missing unit gives -1 and a warning, and the break lasts 250 ms.
        if (attribute(node, "time", attr)) {
            ms = parseBreakTime(attr);
            if (ms < 0) warn(node, "<break> time \"" + attr + "\" is no time; strength decides");
        }
        if (ms < 0 && attribute(node, "strength", attr)) {
            ms = breakStrengthMs(attr);
            if (ms < 0) warn(node, "<break> strength \"" + attr + "\" is unknown; medium is used");
        }
        if (ms < 0) ms = breakStrengthMs("medium");
        // A break of no length is no prosodic break: it makes no break item.
        if (ms == 0) return;
        SsmlEvent e = event(SsmlEventKind::Break, node);
        e.lang = xmlLang(node);
        e.time = std::to_string(ms) + "ms";
        doc_.events.push_back(std::move(e));
        if (node->children) warn(node, "<break> holds content; it is ignored");
    }

    SsmlDocument& doc_;
    // A leaf (handled whole on entry) is left right after it is entered, so one pointer tells it apart.
    xmlNode* lastLeaf_ = nullptr;
};

}  // namespace

// Looks at the first characters and no further. "<speaker>" passes here, but parseSsml() refuses
// it as a root.
bool looksLikeSsml(std::string_view s) {
    if (s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    s.remove_prefix(i);
    return s.starts_with("<speak") || s.starts_with("<?xml");
}

// Splits at "-" or "_" and joins with "-". After the first part, two letters become upper case and
// four get a capital: "ZH_hant-tw" gives "zh-Hant-TW". An empty tag stays empty.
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

// Takes digits with at most one dot and a unit, without sign or exponent. "1.5s" builds 1, adds 5
// * 0.1 and multiplies by 1000, which gives 1500.
long parseBreakTime(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    double scale;
    // Has to be tested before "s", since "250ms" also ends in "s" and would leave "250m", which is
    // no number.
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
            // Checked at each digit, so an endless run of digits is refused early instead of
            // growing on.
            if (value > 1e9) return -1;
        } else {
            return -1;
        }
    }
    // Refuses ".s", which has a dot but no digit; ".5s" and "5.s" pass as 500 and 5000 ms.
    if (!digits) return -1;
    return std::lround(value * scale);
}

SsmlDocument parseSsml(std::string_view utf8) {
    FirstError first;
    // The handler points at a local variable, so it has to be taken off again on each way out,
    // before first goes out of scope.
    xmlSetStructuredErrorFunc(&first, recordError);
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!ctxt) {
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        throw EngineError(kExitFailure, "out of memory while reading SSML");
    }
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> xml(
        xmlCtxtReadMemory(ctxt.get(), utf8.data(), static_cast<int>(utf8.size()), "input", "UTF-8",
                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    // Some errors, such as an undeclared namespace prefix, leave wellFormed set; first.set catches
    // those.
    if (!xml || !ctxt->wellFormed || first.set) {
        // The handler heard nothing, so the context's own last error is tried for a line and a
        // message.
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
    // The events hold copies of their strings, so the XML tree can be freed when this returns.
    Walker(doc).walk(root);
    return doc;
}

}  // namespace engine
