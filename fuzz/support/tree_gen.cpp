/*
 * Turns fuzz bytes into item trees, texts and transcriptions, and flattens finished trees into
 * lists or strings. Builder reads one action after another from the ByteSource and grows the tree
 * under a stack of open elements, with the pick functions supplying tags and values from the same
 * bytes. Each choice depends on how many bytes the earlier ones took, so changing a table, a
 * modulus or the order of reads changes what a saved input builds. The tree walkers share one
 * pre-order traversal and do not alter the tree.
 */
#include "tree_gen.h"

#include <iterator>

#include "engine/utf8.h"

namespace fuzz {

namespace {

// Picked by remainder, so a unit listed twice, like the space, comes up about twice as often. No
// entry is zero, because the texts are handed on as zero-terminated strings.
constexpr char16_t kUnits[] = {
    // letters, accented letters of the class and look-alikes outside it
    u'a', u'e', u'i', u'o', u'u', u'c', u's', u't', u'n', u'r', u'A', u'Z', 0x00E8, 0x00E0, 0x00C9, 0x00F9,
    0x00F1, 0x00EA, 0x00C2, 0x00DF,
    // digits
    u'0', u'1', u'2', u'5', u'9',
    // punctuation, opening and pause marks
    u',', u'.', u'!', u'?', u';', u':', u'-', u'\'', u'"', u'(', u')', u'[', u'{', u'<', u'+', u'`', u'$',
    u'/', u'@',
    // spaces and their look-alikes
    u' ', u' ', u'\t', u'\n', u'\r', 0x00A0, 0x200B, 0x0085,
    // currency
    0x20AC, 0x00A3, 0x00A5,
    // what must merely be survived
    0x2019, 0x2014, 0x00AB, 0x00BB, 0x00B0, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFFFE, 0xFFFF, 0x0001, 0x001F,
    0x007F, 0x0301, 0x031A, 0x0261, 0x0254};

// The separators are repeated to make them common: five entries are "-" and three are "|". No
// entry is empty, which the pattern loop in pickTranscription relies on to finish.
constexpr const char* kPhoneSymbols[] = {"#",  "a", "e", "i",  "o",  "u",  "O",  "E", "j", "J",  "L", "S",
                                         "w",  "z", "p", "b",  "t",  "d",  "k",  "g", "f", "v",  "s", "m",
                                         "n",  "r", "l", "ts", "tS", "dZ", "dz", "x", "1", "0",  "9", "a1",
                                         "o0", "|", "|", "|",  "-",  "-",  "-",  "-", "-", "--", "||"};

constexpr const char16_t* kIpaNames[] = {u"a",      u"o",       u"\u0254", u"e", u"n", u"t", u"g", u"\u0261",
                                         u"\u0272", u"n\u031A", u"p",      u"r", u"",  u"x", u"#"};

// Besides two full tags these are near misses: a bare language, an empty string, swapped case and
// a trailing space.
constexpr const char16_t* kLangs[] = {u"it-IT", u"en-US", u"it", u"", u"IT-it", u"it-IT "};

constexpr const char* kFeatureNames[] = {"type",     "text", "alias", "ph",    "delay", "time",
                                         "xml:lang", "name", "tone",  "break", "tag",   "x"};

constexpr const char16_t* kDelays[] = {u"short", u"long", u"break", u""};

// Takes one byte for a table unit, or three when the first is 0xF0 or above: the other two form a
// raw unit, low byte first. A raw zero becomes 'x', since it would cut the text short at c_str().
char16_t pickUnit(ByteSource& in) {
    uint8_t b = in.u8();
    if (b < 0xF0) return kUnits[b % std::size(kUnits)];
    char16_t raw = in.u16();
    return raw == 0 ? u'x' : raw;
}

// The null result means "set no tag", which differs from the empty tag of case 7; callers must
// handle both.
const char16_t* pickTag(ByteSource& in) {
    switch (in.below(10)) {
        case 0:
            return TokenTagName();
        case 1:
            return WordTagName();
        case 2:
            return SubTagName();
        case 3:
            return PhonemeTagName();
        case 4:
            return BreakTagName();
        case 5:
            return SyllableTagName();
        case 6:
            return PhoneTagName();
        case 7:
            return u"";
        case 8:
            return u"speak";
        default:
            return nullptr;
    }
}

// Language and delay values come from their tables for 200 of 256 byte values and are free text
// otherwise. That deciding byte is read only when the name matches, because && stops early. A null
// tag becomes "other", as a value has to be returned here.
std::u16string pickValue(ByteSource& in, const char* feature, size_t maxLong) {
    std::string name = feature;
    if (name == "xml:lang" && in.u8() < 200) return kLangs[in.below(std::size(kLangs))];
    if (name == "delay" && in.u8() < 200) return kDelays[in.below(std::size(kDelays))];
    if (name == "tag") {
        const char16_t* tag = pickTag(in);
        return tag != nullptr ? tag : u"other";
    }
    return pickText(in, maxLong);
}

// The back of stack_ is the parent for the next item, and the root at its bottom is never popped.
// made_ holds the root and every item added through add(), open or closed, so that a later step
// can change any of them.
class Builder {
  public:
    Builder(ByteSource& in, const TreeShape& shape) : in_(in), shape_(shape) {}

    // Each step reads at least one byte, so the loop ends even if steps add nothing. The item
    // limit is tested only between steps: with maxItems 10 and 9 items made, a syllable with four
    // phones brings the count to 14. The root is not counted.
    Item* run() {
        Item* root = utt_create();
        if (root == nullptr) return nullptr;
        if (in_.flag()) item_set_wstring(root, "xml:lang", kLangs[in_.below(std::size(kLangs))]);
        stack_.push_back(root);
        made_.push_back(root);
        while (!in_.empty() && items_ < shape_.maxItems) step();
        return root;
    }

  private:
    // Items are counted and recorded only when they were really made; callers have to test for
    // null.
    Item* add(Item* owner) {
        Item* item = item_add_daughter(owner, nullptr);
        if (item != nullptr) {
            ++items_;
            made_.push_back(item);
        }
        return item;
    }

    Item* tagged(Item* owner, const char16_t* tag) {
        Item* item = add(owner);
        if (item != nullptr && tag != nullptr) item_set_wstring(item, "tag", tag);
        return item;
    }

    void leaf(Item* owner) {
        Item* text = add(owner);
        if (text != nullptr) item_set_wstring(text, "text", pickText(in_, shape_.maxLongText).c_str());
    }

    // About one item in six gets a language. Once the input has run out the byte reads as 0, so
    // the item gets "it-IT".
    void maybeLang(Item* item) {
        if (in_.u8() < 40) item_set_wstring(item, "xml:lang", kLangs[in_.below(std::size(kLangs))]);
    }

    // Past the depth limit the item stays in the tree but is not opened, so later items become its
    // siblings. The root counts: maxDepth 3 allows the root and two open elements, whose daughters
    // sit at depth 3 and a leaf below those at depth 4.
    void push(Item* item) {
        if (item != nullptr && static_cast<int>(stack_.size()) < shape_.maxDepth) stack_.push_back(item);
    }

    // Actions with two case labels come up twice as often. A failed add gives up the step, and the
    // next one starts from the same parent.
    void step() {
        Item* parent = stack_.back();
        switch (in_.below(14)) {
            case 0:
            case 1: {  // token, the commonest item
                Item* token = tagged(parent, TokenTagName());
                if (token == nullptr) return;
                static constexpr const char16_t* kTypes[] = {nullptr, u"text", u"digit", u"punc"};
                unsigned t = in_.below(5);
                // 0 leaves the token without a type, 1 to 3 take a known one, and 4 writes free
                // text on the next line.
                if (t < 4 && kTypes[t] != nullptr) item_set_wstring(token, "type", kTypes[t]);
                if (t == 4) item_set_wstring(token, "type", pickText(in_, 8).c_str());
                maybeLang(token);
                switch (in_.below(4)) {
                    case 0:
                        break;  // no daughter
                    case 1:
                        tagged(token, pickTag(in_));
                        break;
                    default:
                        leaf(token);
                }
                // An opened token takes later items as daughters, beside any leaf it already has.
                if (in_.u8() < 30) push(token);
                return;
            }
            case 2: {
                Item* sub = tagged(parent, SubTagName());
                if (sub == nullptr) return;
                if (in_.u8() < 220) item_set_wstring(sub, "alias", pickText(in_, shape_.maxLongText).c_str());
                maybeLang(sub);
                if (in_.flag()) push(sub);
                return;
            }
            case 3: {
                Item* phoneme = tagged(parent, PhonemeTagName());
                if (phoneme == nullptr) return;
                if (in_.u8() < 220) {
                    std::string ph = pickTranscription(in_, shape_.maxLongText);
                    // Widens char by char without decoding. pickTranscription never puts out a
                    // zero, so c_str() passes the whole string.
                    std::u16string wide(ph.begin(), ph.end());
                    item_set_wstring(phoneme, "ph", wide.c_str());
                }
                maybeLang(phoneme);
                if (in_.u8() < 200) leaf(phoneme);
                if (in_.u8() < 30) push(phoneme);
                return;
            }
            case 4: {
                Item* pause = tagged(parent, BreakTagName());
                if (pause != nullptr && in_.flag())
                    item_set_wstring(pause, "time", pickText(in_, 16).c_str());
                return;
            }
            case 5: {
                Item* word = tagged(parent, WordTagName());
                if (word == nullptr) return;
                if (in_.u8() < 220) item_set_wstring(word, "name", pickText(in_, shape_.maxLongText).c_str());
                maybeLang(word);
                if (in_.u8() < 20) push(word);
                return;
            }
            case 6: {  // syllables that no run of the stages made
                Item* syllable = tagged(parent, SyllableTagName());
                if (syllable == nullptr) return;
                maybeLang(syllable);
                for (unsigned n = in_.below(5); n > 0; --n) {
                    Item* phone = tagged(syllable, in_.u8() < 220 ? PhoneTagName() : pickTag(in_));
                    if (phone != nullptr && in_.u8() < 230)
                        item_set_wstring(phone, "name", kIpaNames[in_.below(std::size(kIpaNames))]);
                }
                return;
            }
            case 7:
            case 8: {  // an element around later items, of any kind or none
                Item* container = tagged(parent, pickTag(in_));
                if (container == nullptr) return;
                maybeLang(container);
                push(container);
                return;
            }
            case 9:
            case 10:
                // Closes the innermost element but keeps the root, so stack_.back() stays valid.
                if (stack_.size() > 1) stack_.pop_back();
                return;
            case 11: {  // a feature on an item made earlier
                // made_ holds at least the root, so below() never gets 0. The choice may hit a
                // closed item, and a new "tag" can change its kind after its daughters were added.
                Item* item = made_[in_.below(static_cast<unsigned>(made_.size()))];
                const char* name = kFeatureNames[in_.below(std::size(kFeatureNames))];
                item_set_wstring(item, name, pickValue(in_, name, shape_.maxLongText).c_str());
                return;
            }
            case 12:
                leaf(parent);
                return;
            default:
                add(parent);
                return;
        }
    }

    ByteSource& in_;
    const TreeShape& shape_;
    std::vector<Item*> stack_;
    std::vector<Item*> made_;
    int items_ = 0;
};

}  // namespace

// The first byte sets the length: below 0xFA it gives 0 to 23 units by remainder. From 0xFA up a
// long run is made instead, unless maxLong is 0; then 0xFA gives 250 % 24 = 10 units.
std::u16string pickText(ByteSource& in, size_t maxLong) {
    std::u16string out;
    uint8_t length = in.u8();
    // With maxLong 300, a 16-bit value of 500 gives 500 % 301 = 199 units.
    if (length >= 0xFA && maxLong > 0) {
        // A long run of a short pattern: a single word, digit string or space run past every fixed size.
        size_t total = in.u16() % (maxLong + 1);
        std::u16string pattern;
        for (unsigned n = 1 + in.below(3); n > 0; --n) pattern += pickUnit(in);
        while (out.size() < total) out += pattern;
        // Cuts the last repetition, so the length is exact even when it is no multiple of the
        // pattern.
        out.resize(total);
        return out;
    }
    for (unsigned n = length % 24; n > 0; --n) out += pickUnit(in);
    return out;
}

// The first byte chooses the form: below 0xB0 well formed, from 0xFA up a long repeated pattern,
// and in between up to 19 loose symbols. With maxLong 0 the top range also falls to the loose
// form. When the input has run out, the well-formed branch gives "a-|".
std::string pickTranscription(ByteSource& in, size_t maxLong) {
    std::string out;
    uint8_t length = in.u8();
    if (length >= 0xFA && maxLong > 0) {
        size_t total = in.u16() % (maxLong + 1);
        std::string pattern = kPhoneSymbols[in.below(std::size(kPhoneSymbols))];
        if (in.flag()) pattern += kPhoneSymbols[in.below(std::size(kPhoneSymbols))];
        while (out.size() < total) out += pattern;
        out.resize(total);
        return out;
    }
    if (length < 0xB0) {
        // Well formed: one to four syllables of one to four phones, a stress digit now and then, and now
        // and then an empty syllable or phone.
        static constexpr const char* kKeys[] = {"a", "e", "i", "o", "u",  "O",  "E",  "j",  "J", "L", "S",
                                                "w", "z", "p", "b", "t",  "d",  "k",  "g",  "f", "v", "s",
                                                "m", "n", "r", "l", "ts", "tS", "dZ", "dz", "#", "x"};
        for (unsigned syllables = 1 + length % 4; syllables > 0; --syllables) {
            for (unsigned phones = 1 + in.below(4); phones > 0; --phones) {
                uint8_t b = in.u8();
                out += kKeys[b % std::size(kKeys)];
                // A byte of 225 picks key 225 % 32 = 1, "e", and adds the digit 225 % 10 = 5,
                // giving "e5".
                if (b >= 0xE0) out += static_cast<char>('0' + b % 10);
                // Separates phones; after the last phone a byte divisible by 16 still adds a "-",
                // which leaves an empty phone.
                if (phones > 1 || b % 16 == 0) out += '-';
            }
            // After the last syllable one draw in eight adds a "|", which leaves an empty
            // syllable.
            if (syllables > 1 || in.below(8) == 0) out += '|';
        }
        return out;
    }
    for (unsigned n = length % 20; n > 0; --n) {
        uint8_t b = in.u8();
        if (b < 0xF0) {
            out += kPhoneSymbols[b % std::size(kPhoneSymbols)];
        } else {
            char raw = static_cast<char>(in.u8());
            // A zero would end the string early where it is passed on through c_str().
            out += raw == 0 ? '?' : raw;
        }
    }
    return out;
}

// Replaces the pronouncer's answers with 0 to 8 new ones; with none, each lookup answers 0. Six
// draws in eight give a transcription, one gives 0 and one a value from -1 down to -256.
void loadTranscriptions(ByteSource& in, Pronouncer& pronouncer, size_t maxLong) {
    pronouncer.clear();
    for (unsigned n = in.below(9); n > 0; --n) {
        // One long answer at most: every word may draw it, and a tree of long words all drawing long
        // transcriptions grows past what a run can check in time.
        const size_t longest = pronouncer.size() == 0 ? maxLong : 0;
        switch (in.below(8)) {
            case 0:
                pronouncer.add("", 0);
                break;
            case 1:
                pronouncer.add("", -1 - static_cast<int32_t>(in.u8()));
                break;
            default: {
                std::string text = pickTranscription(in, longest);
                // An empty text would make the pronouncer answer with its result value, here 0,
                // instead of a transcription.
                if (text.empty()) text.push_back('a');
                pronouncer.add(text);
            }
        }
    }
}

// Returns null if the root cannot be created. Nothing here frees the tree, so that is left to the
// caller.
Item* buildTree(ByteSource& in, const TreeShape& shape) {
    return Builder(in, shape).run();
}

namespace {

// Pre-order without recursion, with each item's depth below the root.
template <typename Visit>
void forEachItem(Item* root, Visit visit) {
    Item* item = root;
    int depth = 0;
    while (item != nullptr) {
        visit(item, depth);
        // Goes down before going sideways, which gives each parent before its daughters. The links
        // are read after the visit, so a visitor must not move or remove items.
        if (Item* first = item_daughter(item); first != nullptr) {
            item = first;
            ++depth;
            continue;
        }
        // Climbs until an item has a next sibling or the root is reached, lowering depth at each
        // level.
        while (item != root && item_next(item) == nullptr) {
            item = item_parent(item);
            --depth;
        }
        // Being back at the root means the walk is done; siblings of the root are not visited.
        item = item == root ? nullptr : item_next(item);
    }
}

}  // namespace

// The pointers are the tree's own items and are good only as long as it keeps them.
std::vector<Item*> walkOrder(Item* root) {
    std::vector<Item*> out;
    forEachItem(root, [&](Item* item, int) { out.push_back(item); });
    return out;
}

// One line for each item: its depth, then its features as name=value. A null value shows as
// "(null)", which tells it apart from an empty one.
std::string dumpTree(Item* root) {
    std::string out;
    forEachItem(root, [&](Item* item, int depth) {
        out += std::to_string(depth);
        for (int i = 0; i < item_feat_count(item); ++i) {
            out += ' ';
            out += item_feat_name_at(item, i);
            out += '=';
            const char16_t* value = item_feat_value_at(item, i);
            out += value == nullptr ? std::string("(null)") : utf8(value);
        }
        out += '\n';
    });
    return out;
}

// Meant for exact comparison rather than reading. A root with tag "ab" gives 1, newline, "tag",
// "=", 0, 2, "ab", 0. Features count in their stored order, and a null value looks the same as an
// empty one.
std::u16string fingerprint(Item* root) {
    std::u16string out;
    forEachItem(root, [&](Item* item, int depth) {
        out += static_cast<char16_t>(depth + 1);
        for (int i = 0; i < item_feat_count(item); ++i) {
            out += u'\n';
            for (const char* name = item_feat_name_at(item, i); *name != 0; ++name)
                out += static_cast<char16_t>(*name);
            out += u'=';
            // Length first, so that no value can run into the next.
            const std::u16string value =
                item_feat_value_at(item, i) != nullptr ? item_feat_value_at(item, i) : u"";
            // The length takes two units, high half first: 70000 is written as 1 and 4464.
            out += static_cast<char16_t>(value.size() >> 16);
            out += static_cast<char16_t>(value.size() & 0xFFFF);
            out += value;
        }
        out += u'\0';
    });
    return out;
}

std::string utf8(const std::u16string& text) {
    return engine::toUtf8(text);
}

}  // namespace fuzz
