// Italian letter-to-sound rules. Every pass is a single left-to-right walk, so the cost is linear in the
// word.
//
// Pronunciation choices (where Italian usage varies):
// - s is voiced (z) between vowels and before a voiced consonant, the northern norm that most speakers
// follow.
// - z is ts, dz at the very start of the word; zz and single z between vowels are long (t|ts).
// - gn, gli, sc(e/i) and z between vowels are long, as Italian pronounces them: J|J, L|L, S|S, t|ts.
// - Geminates and long affricates are written as two phones split across syllables: t|t, t|tS, d|dZ.
// - A geminate with no vowel before or after it (watt, llama) is pronounced single.
// - w is w (most words with w are English loans), j is j, k is k, x is k-s, y behaves as i.
// - Stressed e and o are closed unless an accent (è, ò) or the exceptions data says open; unstressed are
// closed.
// - An elided article or preposition (l', dell', un') joins the next word as one phonological word; the
// stress
//   falls on the part after the last apostrophe. A trailing apostrophe (po', di') stresses the final vowel.
// - A lone letter that is no word (b, h, y) is read by its Italian name (bi, acca, ipsilon); a, e, i, o, u
// stay the words they are. Two to six letters without a vowel (tv, http) are spelled as one word stressed
// on the last name, but for the sounds of interjections.txt (mmm, brrr); see spell().
// - Letters of other Latin alphabets are folded to the nearest Italian letter (ñ -> n, ß -> ss); everything
// else
//   that is not a letter (digits, other scripts, lone surrogates) is left out.
#include "italian_rules.h"

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <vector>

#include "embedded_data.h"
#include "learned_rules.h"
#include "phones.h"
#include "stress_data.h"

namespace pronounce {
namespace detail {
namespace {

// ---- Letters
// ------------------------------------------------------------------------------------------------

// A call's strings and lists take their room from an arena on its stack (see transcribeWith).
using Text = std::pmr::string;

struct Letters {
    explicit Letters(std::pmr::memory_resource* arena) : ch(arena), accent(arena) {}
    Text ch;               // a-z only
    Text accent;           // Accent per letter
    size_t hostStart = 0;  // first letter after the last inner apostrophe
    bool trailingApostrophe = false;
    bool onlyLetters = true;  // nothing but letters and their combining marks
};

bool isApostrophe(char16_t u) {
    // ` and ´ stand in for an apostrophe (and, at the end, for a final accent: perche`).
    return u == u'\'' || u == u'\u2019' || u == u'\u2018' || u == u'\u02BC' || u == u'`' || u == u'\u00B4';
}

bool isVowelLetter(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}
bool isFrontLetter(char c) {
    return c == 'e' || c == 'i' || c == 'y';
}

// Latin-1 letters U+00C0..U+00FF by (unit - 0xC0) & 0x1F: 0 is no letter, 1 is æ, 2 is ß/ÿ.
constexpr char kLatin1Base[32] = {'a', 'a', 'a', 'a', 'a', 'a', 1,   'c', 'e', 'e', 'e',
                                  'e', 'i', 'i', 'i', 'i', 'd', 'n', 'o', 'o', 'o', 'o',
                                  'o', 0,   'o', 'u', 'u', 'u', 'u', 'y', 't', 2};
// Latin Extended-A U+0100..U+017F: '1' is ĳ, '2' is œ.
constexpr char kLatinExtA[] =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii11jjkkkllllllllllnnnnnnnnnoooooo22rrrrrrssssssss"
    "ttttttuuuuuuuuuuuuwwyyyzzzzzzs";
static_assert(sizeof(kLatinExtA) == 0x80 + 1);

struct Folded {
    char first = 0;  // 0: not a letter
    char second = 0;
    Accent accent = kNoAccent;
};

Folded fold(char16_t u) {
    if (u >= u'a' && u <= u'z') return {static_cast<char>(u), 0, kNoAccent};
    if (u >= u'A' && u <= u'Z') return {static_cast<char>(u - u'A' + 'a'), 0, kNoAccent};
    if (u >= 0xC0 && u <= 0xFF) {
        if (u == 0xD7 || u == 0xF7) return {};
        if (u == 0xDF) return {'s', 's', kNoAccent};
        if (u == 0xFF) return {'y', 0, kNoAccent};
        unsigned k = (u - 0xC0) & 0x1F;
        char base = kLatin1Base[k];
        if (base == 1) return {'a', 'e', kNoAccent};
        Accent accent = kNoAccent;
        if (k == 0 || k == 8 || k == 12 || k == 18 || k == 25) accent = kGrave;
        if (k == 1 || k == 9 || k == 13 || k == 19 || k == 26 || k == 29) accent = kAcute;
        return {base, 0, accent};
    }
    if (u >= 0x100 && u <= 0x17F) {
        char base = kLatinExtA[u - 0x100];
        if (base == '1') return {'i', 'j', kNoAccent};
        if (base == '2') return {'o', 'e', kNoAccent};
        return {base, 0, kNoAccent};
    }
    return {};
}

// Returns false when the word holds no letter.
bool readLetters(std::u16string_view word, Letters& out) {
    out.ch.clear();
    out.accent.clear();
    out.hostStart = 0;
    out.onlyLetters = true;
    out.ch.reserve(word.size() * 2);
    out.accent.reserve(word.size() * 2);
    bool pendingApostrophe = false;
    bool lastWasLetter = false;
    for (char16_t u : word) {
        if (isApostrophe(u)) {
            if (!out.ch.empty()) pendingApostrophe = true;
            lastWasLetter = false;
            out.onlyLetters = false;
            continue;
        }
        if (u == 0x0300 || u == 0x0301 || u == 0x0340 || u == 0x0341) {
            // A combining accent belongs to the vowel just read (decomposed text).
            if (lastWasLetter && isVowelLetter(out.ch.back()) && out.accent.back() == kNoAccent)
                out.accent.back() = (u == 0x0300 || u == 0x0340) ? kGrave : kAcute;
            continue;
        }
        if (u >= 0x0302 && u <= 0x036F) continue;  // other combining marks fold away
        Folded f = fold(u);
        if (f.first == 0) {
            lastWasLetter = false;
            out.onlyLetters = false;
            continue;
        }
        if (pendingApostrophe) {
            out.hostStart = out.ch.size();
            pendingApostrophe = false;
        }
        out.ch += f.first;
        out.accent += static_cast<char>(f.accent);
        if (f.second != 0) {
            out.ch += f.second;
            out.accent += static_cast<char>(kNoAccent);
        }
        lastWasLetter = true;
    }
    out.trailingApostrophe = pendingApostrophe;
    // Accents in the elided part do not stress the word.
    for (size_t k = 0; k < out.hostStart; ++k) out.accent[k] = kNoAccent;
    return !out.ch.empty();
}

// ---- Phones
// -------------------------------------------------------------------------------------------------

// The rules' names for the phones they write: each is the phone's index in the host's inventory
// (host/phones.h), which gives its key.
enum Phone : uint8_t {
    kA = 1,
    kE,
    kI,
    kO,
    kU,
    kOpenO,
    kOpenE,
    kJ,
    kGn,
    kGl,
    kSh,
    kW,
    kZ,
    kP,
    kB,
    kT,
    kD,
    kK,
    kG,
    kF,
    kV,
    kS,
    kM,
    kN,
    kR,
    kL,
    kTs,
    kTsh,
    kDzh,
    kDz,
};
constexpr bool hasKey(Phone phone, std::string_view key) {
    return kHostPhones[phone].key == key;
}
// The names run in the inventory's order to its end; a name added, dropped or moved shifts the ones after it.
static_assert(kDz + 1 == HOST_PHONE_COUNT);
static_assert(hasKey(kA, "a") && hasKey(kOpenE, "E") && hasKey(kJ, "j") && hasKey(kGn, "J") &&
              hasKey(kGl, "L") && hasKey(kSh, "S") && hasKey(kZ, "z") && hasKey(kG, "g") && hasKey(kS, "s") &&
              hasKey(kL, "l") && hasKey(kTs, "ts") && hasKey(kTsh, "tS") && hasKey(kDzh, "dZ") &&
              hasKey(kDz, "dz"));

enum Kind : uint8_t {
    kCons,
    kVowel,  // a syllable nucleus
    kHigh,   // unstressed i or u: nucleus or glide, decided by its neighbours
    kGlide,
};
enum Flag : uint8_t { kVoicable = 1, kHostPart = 2, kStressed = 4, kFromVowel = 8 };

struct Seg {
    uint8_t phone;
    uint8_t kind;
    uint8_t accent;
    uint8_t flags;
};
using Segs = std::pmr::vector<Seg>;

class Converter {
  public:
    Converter(const Letters& letters, size_t stressLetter, const Text& learned, Segs& segs)
        : l_(letters.ch),
          learned_(learned),
          acc_(letters.accent),
          hostStart_(letters.hostStart),
          stress_(stressLetter),
          segs_(segs) {
        for (size_t k = 0; k < l_.size(); ++k) {
            if (!isVowelLetter(l_[k])) continue;
            if (firstVowel_ == kNone) firstVowel_ = k;
            lastVowel_ = k;
        }
    }

    void run() {
        size_t i = 0;
        const size_t n = l_.size();
        while (i < n) {
            const char c = l_[i];
            switch (c) {
                case 'a':
                    vowel(i, kA);
                    ++i;
                    break;
                case 'e':
                    vowel(i, kE);
                    ++i;
                    break;
                case 'o':
                    vowel(i, kO);
                    ++i;
                    break;
                case 'i':
                case 'y':
                    vowel(i, kI);
                    ++i;
                    break;
                case 'u':
                    vowel(i, kU);
                    ++i;
                    break;
                case 'h':
                    ++i;
                    break;  // silent; after c and g it is read with them
                case 'c':
                    i = letterC(i);
                    break;
                case 'g':
                    i = letterG(i);
                    break;
                case 's':
                    i = letterS(i);
                    break;
                case 'z':
                    i = letterZ(i);
                    break;
                case 'q':
                    i = letterQ(i);
                    break;
                case 'x':
                    cons(kK);
                    cons(kS);
                    ++i;
                    break;
                case 'j':
                    glide(kJ);
                    ++i;
                    break;
                case 'w':
                    glide(kW);
                    while (i < n && l_[i] == 'w') ++i;
                    break;
                default:
                    i = plain(i);
                    break;
            }
        }
    }

  private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    char at(size_t k) const { return k < l_.size() ? l_[k] : '\0'; }
    bool vowelAt(size_t k) const { return k < l_.size() && isVowelLetter(l_[k]); }
    bool vowelBefore(size_t k) const { return k > 0 && isVowelLetter(l_[k - 1]); }
    // A doubled consonant at letters [i, j) is long only with a vowel somewhere before and after it.
    bool long_(size_t i, size_t j) const {
        return firstVowel_ != kNone && firstVowel_ < i && lastVowel_ >= j;
    }
    // The i of cia, gio, sciu, glia: a spelling device, silent unless stressed.
    bool silentI(size_t k) const { return at(k) == 'i' && acc_[k] == kNoAccent && vowelAt(k + 1); }

    void push(uint8_t phone, uint8_t kind, uint8_t accent = kNoAccent, uint8_t flags = 0) {
        segs_.push_back(Seg{phone, kind, accent, flags});
    }
    void cons(Phone p, uint8_t flags = 0) { push(p, kCons, kNoAccent, flags); }
    void glide(Phone p) { push(p, kGlide); }
    void vowel(size_t i, Phone p) {
        uint8_t accent = static_cast<uint8_t>(acc_[i]);
        uint8_t flags = (i >= hostStart_ ? kHostPart : 0) | (i == stress_ ? kStressed : 0);
        bool high = p == kI || p == kU;
        push(p, high && accent == kNoAccent ? kHigh : kVowel, accent, flags);
    }

    size_t letterC(size_t i) {
        char next = at(i + 1);
        if (next == 'c') {
            if (long_(i, i + 2)) cons(isFrontLetter(at(i + 2)) ? kT : kK);
            return i + 1;  // the second c decides its own sound
        }
        if (next == 'q') {
            if (long_(i, i + 2)) cons(kK);
            return i + 1;
        }
        if (next == 'h') {
            cons(kK);
            return i + 2;
        }
        if (next == 'k') return i + 1;  // ck in loans (jack, check) is one k
        if (isFrontLetter(next)) {
            cons(kTsh);
            return silentI(i + 1) ? i + 2 : i + 1;
        }
        cons(kK);
        return i + 1;
    }

    size_t letterG(size_t i) {
        char next = at(i + 1);
        if (next == 'g') {
            if (long_(i, i + 2)) cons(isFrontLetter(at(i + 2)) ? kD : kG);
            return i + 1;
        }
        if (next == 'h') {
            cons(kG);
            return i + 2;
        }
        if (next == 'n') {
            if (vowelBefore(i) && vowelAt(i + 2)) cons(kGn);
            cons(kGn);
            return i + 2;
        }
        if (next == 'l' && at(i + 2) == 'i') {
            if (vowelBefore(i)) cons(kGl);
            cons(kGl);
            return silentI(i + 2) ? i + 3 : i + 2;
        }
        if (isFrontLetter(next)) {
            cons(kDzh);
            return silentI(i + 1) ? i + 2 : i + 1;
        }
        if (next == 'u' && acc_[i + 1] == kNoAccent && vowelAt(i + 2)) {
            cons(kG);
            glide(kW);
            return i + 2;
        }
        cons(kG);
        return i + 1;
    }

    size_t letterS(size_t i) {
        char next = at(i + 1);
        if (next == 's') {
            if (long_(i, i + 2)) cons(kS);
            cons(kS);
            return i + 2;
        }
        if (next == 'c' && isFrontLetter(at(i + 2))) {
            if (vowelBefore(i)) cons(kSh);
            cons(kSh);
            return silentI(i + 2) ? i + 3 : i + 2;
        }
        if (learned_[i] == 's')
            cons(kS);
        else if (learned_[i] == 'z')
            cons(kZ);
        else
            cons(kS, kVoicable);
        return i + 1;
    }

    size_t letterZ(size_t i) {
        // The learned tables say ts or dz; without them z is dz at the start of the word, else ts.
        const bool voiced = learned_[i] == 'd' || (learned_[i] == 0 && i == 0);
        if (at(i + 1) == 'z') {
            if (long_(i, i + 2)) cons(voiced ? kD : kT);
            cons(voiced ? kDz : kTs);
            return i + 2;
        }
        if (i > 0 && vowelBefore(i) && vowelAt(i + 1)) cons(voiced ? kD : kT);
        cons(voiced ? kDz : kTs);
        return i + 1;
    }

    size_t letterQ(size_t i) {
        char next = at(i + 1);
        if (next == 'q') {
            if (long_(i, i + 2)) cons(kK);
            return i + 1;
        }
        if (next == 'u' && acc_[i + 1] == kNoAccent && vowelAt(i + 2)) {
            cons(kK);
            glide(kW);
            return i + 2;
        }
        cons(kK);
        return i + 1;
    }

    size_t plain(size_t i) {
        Phone p;
        switch (l_[i]) {
            case 'b':
                p = kB;
                break;
            case 'd':
                p = kD;
                break;
            case 'f':
                p = kF;
                break;
            case 'k':
                p = kK;
                break;
            case 'l':
                p = kL;
                break;
            case 'm':
                p = kM;
                break;
            case 'n':
                p = kN;
                break;
            case 'p':
                p = kP;
                break;
            case 'r':
                p = kR;
                break;
            case 't':
                p = kT;
                break;
            case 'v':
                p = kV;
                break;
            default:
                return i + 1;
        }
        if (at(i + 1) == l_[i]) {
            if (long_(i, i + 2)) cons(p);
            cons(p);
            return i + 2;
        }
        cons(p);
        return i + 1;
    }

    const Text& l_;
    const Text& learned_;  // per letter: s/z for an s, t/d for a z, as learned; 0 where nothing is
    const Text& acc_;
    size_t hostStart_;
    size_t stress_;
    Segs& segs_;
    size_t firstVowel_ = kNone;
    size_t lastVowel_ = kNone;
};

void toGlide(Seg& s) {
    s.kind = kGlide;
    s.flags |= kFromVowel;
    s.phone = s.phone == kI ? kJ : kW;
}

// Unstressed i and u next to a vowel are glides (piede, uomo, mai); in a run of i and u alone the u carries
// the syllable (più, lui, fiume) and an i run is a hiatus (zii).
void resolveHighVowels(Segs& segs) {
    const size_t n = segs.size();
    size_t i = 0;
    while (i < n) {
        if (segs[i].kind != kVowel && segs[i].kind != kHigh) {
            ++i;
            continue;
        }
        size_t runEnd = i;
        while (runEnd < n && (segs[runEnd].kind == kVowel || segs[runEnd].kind == kHigh)) ++runEnd;
        for (size_t a = i; a < runEnd;) {
            if (segs[a].kind != kHigh) {
                ++a;
                continue;
            }
            size_t b = a;
            while (b < runEnd && segs[b].kind == kHigh) ++b;
            const size_t next = b;
            const bool left = a > i;
            const bool right = b < runEnd;
            if (left) toGlide(segs[a++]);
            if (right && b > a) toGlide(segs[--b]);
            if (b - a == 1) {
                segs[a].kind = kVowel;
            } else if (b > a) {
                size_t u = a;
                while (u < b && segs[u].phone != kU) ++u;
                for (size_t k = a; k < b; ++k) {
                    if (u == b || k == u)
                        segs[k].kind = kVowel;
                    else
                        toGlide(segs[k]);
                }
            }
            a = next;
        }
        i = runEnd;
    }
}

bool isVoiced(uint8_t p) {
    return p == kB || p == kD || p == kG || p == kL || p == kM || p == kN || p == kR || p == kV ||
           p == kDzh || p == kDz;
}
bool isVocalic(const Seg& s) {
    return s.kind == kVowel || s.kind == kGlide;
}

void voiceS(Segs& segs) {
    for (size_t i = 0; i < segs.size(); ++i) {
        if (segs[i].phone != kS || !(segs[i].flags & kVoicable)) continue;
        const Seg* next = i + 1 < segs.size() ? &segs[i + 1] : nullptr;
        if (next == nullptr) continue;
        if ((next->kind == kCons && isVoiced(next->phone)) ||
            (i > 0 && isVocalic(segs[i - 1]) && isVocalic(*next)))
            segs[i].phone = kZ;
    }
}

// ---- Syllables
// ----------------------------------------------------------------------------------------------

bool isStopOrFV(uint8_t p) {
    return p == kP || p == kB || p == kT || p == kD || p == kK || p == kG || p == kF || p == kV;
}
bool isLiquid(uint8_t p) {
    return p == kL || p == kR;
}
bool isSibilant(uint8_t p) {
    return p == kS || p == kZ;
}
bool followsS(uint8_t p) {
    return isStopOrFV(p) || isLiquid(p) || p == kM || p == kN || p == kTsh || p == kDzh;
}

// Two consonants that may open a syllable: a stop or f/v with l/r (not tl, dl), or s with a consonant.
bool onset2(uint8_t a, uint8_t b) {
    if (isStopOrFV(a) && isLiquid(b)) return !((a == kT || a == kD) && b == kL);
    return isSibilant(a) && followsS(b);
}
bool onset3(uint8_t a, uint8_t b, uint8_t c) {
    return isSibilant(a) && isStopOrFV(b) && onset2(b, c);
}

// Index of the first segment of the syllable that holds nucleus q, given the previous nucleus p.
size_t syllableStart(const Segs& segs, size_t p, size_t q) {
    size_t e = q;
    while (e > p + 1 && segs[e - 1].kind == kGlide) --e;  // glides lean on the vowel after them
    const size_t len = e - (p + 1);
    if (len >= 3 && onset3(segs[e - 3].phone, segs[e - 2].phone, segs[e - 1].phone)) return e - 3;
    if (len >= 2 && onset2(segs[e - 2].phone, segs[e - 1].phone)) return e - 2;
    if (len >= 1) return e - 1;
    return e;
}

// Working storage of one call.
struct Scratch {
    explicit Scratch(std::pmr::memory_resource* arena)
        : letters(arena), learned(arena), segs(arena), nuclei(arena) {}
    Letters letters;
    Text learned;
    Segs segs;
    std::pmr::vector<size_t> nuclei;
};

// ---- Letter names
// -----------------------------------------------------------------------------------------

// The Italian names of the letters that are no word by themselves, as transcriptions. j is "i lunga"
// and w "doppia vu", each said as one word stressed on its last part.
constexpr std::string_view kLetterNames[26] = {
    "",                  // a: the word a
    "b-i1",              // bi
    "tS-i1",             // ci
    "d-i1",              // di
    "",                  // e
    "E1-f|f-e",          // effe
    "dZ-i1",             // gi
    "a1-k|k-a",          // acca
    "",                  // i
    "i|l-u1-n|g-a",      // i lunga
    "k-a1-p|p-a",        // cappa
    "E1-l|l-e",          // elle
    "E1-m|m-e",          // emme
    "E1-n|n-e",          // enne
    "",                  // o
    "p-i1",              // pi
    "k-u1",              // cu
    "E1-r|r-e",          // erre
    "E1-s|s-e",          // esse
    "t-i1",              // ti
    "",                  // u
    "v-u1",              // vu
    "d-o-p|p-j-a|v-u1",  // doppia vu
    "i1-k-s",            // ics
    "i1-p|s-i|l-o-n",    // ipsilon
    "dz-E1|t-a",         // zeta
};

constexpr size_t kLongestSpelled = 6;

// The sounds of interjections.txt, each run of a letter written once, and whether one is a sound as written
// too (tsk) or only drawn out (psst, but ps).
const std::unordered_map<std::string, bool>& interjections() {
    static const std::unordered_map<std::string, bool> sounds = [] {
        std::unordered_map<std::string, bool> s;
        const std::string_view text = engine::dataFile("pronounce/interjections.txt");
        DataLines lines(text);
        for (std::string_view line; lines.next(line);)
            if (!line.empty() && line.front() != '#')
                s.emplace(line.substr(0, line.find('\t')), line.ends_with("\tas written"));
        return s;
    }();
    return sounds;
}

// A word of one letter that is no word of its own (b, k, y), or a run of two to six letters without a
// vowel (tv, pc, http, cshrc), is said letter by letter as one word, stressed on the last name as Italians
// say tivù; a listed sound (mmm, brrr, psst) stays silent. Abbreviations read as words (km, dott) belong in
// a lexicon.
bool spell(const Letters& letters, std::string& out) {
    const Text& ch = letters.ch;
    if (!letters.onlyLetters || ch.empty() || ch.size() > kLongestSpelled) return false;
    std::string runs;
    for (size_t k = 0; k < ch.size(); ++k) {
        if (kLetterNames[ch[k] - 'a'].empty()) return false;
        if (ch.size() > 1 && ch[k] == 'y') return false;  // y is a vowel inside a word (ny, gym)
        if (k == 0 || ch[k] != ch[k - 1]) runs += ch[k];
    }
    if (const auto sound = interjections().find(runs);
        ch.size() > 1 && sound != interjections().end() && (sound->second || runs.size() < ch.size()))
        return false;
    for (size_t k = 0; k < ch.size(); ++k) {
        if (k > 0) out += '|';
        for (char c : kLetterNames[ch[k] - 'a'])
            if (c != '1' || k + 1 == ch.size()) out += c;
    }
    return true;
}

}  // namespace

bool transcribeWith(std::u16string_view word, std::string& out, const StressTable* exceptions,
                    const LearnedRules* learned) {
    out.clear();
    // A call's own (no thread_local: its destructor must be registered when a thread first uses it, which
    // aborts when memory is short), its buffers carved from 1 KB of the stack, enough for a word of some
    // twenty letters; a longer word's go on to the heap. Allocated one by one they cost the 13,227 calls
    // over fortunes-it 2.5 M of their 43.7 M instructions, the pipeline 1,911.2 M to 1,908.6 M (callgrind);
    // 4 KB of room cost 0.2 M more D1 misses than 1 KB (callgrind --cache-sim).
    std::byte room[1024];
    std::pmr::monotonic_buffer_resource arena(room, sizeof room);
    Scratch scratch(&arena);
    Letters& letters = scratch.letters;
    if (!readLetters(word, letters)) return false;
    if (spell(letters, out)) return true;

    // A written accent decides (an apostrophe after a final vowel counts as one); then the exceptions data;
    // then an elided ending (quell', sant') stresses its last vowel; otherwise the next-to-last syllable.
    size_t stressLetter = static_cast<size_t>(-1);
    for (size_t k = letters.hostStart; k < letters.ch.size(); ++k)
        if (letters.accent[k] != kNoAccent) stressLetter = k;
    if (stressLetter == static_cast<size_t>(-1) && letters.trailingApostrophe) {
        // An apostrophe after a final vowel is typed in place of its accent (e', puo', perche'): a final e or
        // o is open, except in the -ché of perché, poiché, benché.
        const Text& ch = letters.ch;
        const size_t last = ch.size() - 1;
        const char v = ch[last];
        if (v == 'a' || v == 'e' || v == 'i' || v == 'o' || v == 'u') {
            const bool che = v == 'e' && last >= 2 && ch[last - 1] == 'h' && ch[last - 2] == 'c';
            letters.accent[last] = static_cast<char>(che ? kAcute : kGrave);
            stressLetter = last;
        }
    }
    if (stressLetter == static_cast<size_t>(-1) && exceptions != nullptr) {
        std::string_view host = std::string_view(letters.ch).substr(letters.hostStart);
        uint32_t vowel = 0;
        Accent accent = kNoAccent;
        if (findStress(*exceptions, host, vowel, accent) && vowel < host.size()) {
            stressLetter = letters.hostStart + vowel;
            letters.accent[stressLetter] = static_cast<char>(accent);
        }
    }

    // The tables learned from the lexicon: the stress where nothing above decided, and s/z, ts/dz.
    const std::string_view host = std::string_view(letters.ch).substr(letters.hostStart);
    Text& decisions = scratch.learned;
    decisions.assign(letters.ch.size(), '\0');
    if (learned != nullptr) {
        size_t vowels = 0;
        for (char c : host) vowels += isVowelLetter(c) ? 1 : 0;
        size_t letter = 0;
        char quality = '-';
        if (stressLetter == static_cast<size_t>(-1) && vowels >= 2 &&
            learnedStress(*learned, host, letter, quality)) {
            stressLetter = letters.hostStart + letter;
            letters.accent[stressLetter] =
                static_cast<char>(quality == 'e' || quality == 'o' ? kAcute : kGrave);
        }
        for (size_t k = 0; k < host.size(); ++k) {
            const size_t at = letters.hostStart + k;
            if (host[k] == 's' && k > 0 && k + 1 < host.size() && isVowelLetter(host[k - 1]) &&
                isVowelLetter(host[k + 1]))
                decisions[at] = learnedS(*learned, host, k);
            if (host[k] == 'z' && (k == 0 || host[k - 1] != 'z')) decisions[at] = learnedZ(*learned, host, k);
        }
    }

    Segs& segs = scratch.segs;
    segs.clear();
    segs.reserve(letters.ch.size() * 2);
    Converter(letters, stressLetter, decisions, segs).run();
    resolveHighVowels(segs);
    voiceS(segs);

    std::pmr::vector<size_t>& nuclei = scratch.nuclei;
    nuclei.clear();
    nuclei.reserve(segs.size());
    size_t hostNuclei = 0;
    size_t stressed = static_cast<size_t>(-1);
    for (size_t k = 0; k < segs.size(); ++k) {
        if (segs[k].kind != kVowel) continue;
        nuclei.push_back(k);
        if (segs[k].flags & kHostPart) ++hostNuclei;
        if (segs[k].flags & kStressed) stressed = nuclei.size() - 1;
    }
    if (nuclei.empty()) return false;
    if (stressed == static_cast<size_t>(-1)) {
        // A final falling diphthong carries the stress: vorrei, andai, operai, colui.
        const size_t n = segs.size();
        const bool diphthongEnd = n >= 2 && (segs[n - 1].flags & kFromVowel) && segs[n - 1].phone == kJ &&
                                  segs[n - 2].kind == kVowel;
        if (letters.trailingApostrophe || hostNuclei < 2 || diphthongEnd)
            stressed = nuclei.size() - 1;
        else
            stressed = nuclei.size() - 2;
    }

    // Written into the arena, a separator, a key and a stress digit at most for each phone, and given to
    // `out` at once: appended to `out` one piece at a time, with a strlen for each key, the 13,227 calls
    // over fortunes-it ran 41.0 M instructions rather than 37.0 M, the pipeline 1,706.9 M rather than
    // 1,702.8 M (callgrind).
    static_assert(HOST_PHONE_KEY_MAX == 2);
    char* const text = static_cast<char*>(arena.allocate(segs.size() * 4, 1));
    char* to = text;
    size_t nextNucleus = 1;
    size_t nextStart = nuclei.size() > 1 ? syllableStart(segs, nuclei[0], nuclei[1]) : segs.size();
    for (size_t k = 0; k < segs.size(); ++k) {
        if (k == nextStart) {
            *to++ = '|';
            ++nextNucleus;
            nextStart = nextNucleus < nuclei.size()
                            ? syllableStart(segs, nuclei[nextNucleus - 1], nuclei[nextNucleus])
                            : segs.size();
        } else if (k > 0) {
            *to++ = '-';
        }
        uint8_t phone = segs[k].phone;
        const bool isStressed = k == nuclei[stressed];
        if (isStressed && segs[k].accent == kGrave) {
            if (phone == kE) phone = kOpenE;
            if (phone == kO) phone = kOpenO;
        }
        const char* key = kHostPhones[phone].key;
        *to++ = key[0];
        if (key[1] != '\0') *to++ = key[1];
        if (isStressed) *to++ = '1';
    }
    out.assign(text, static_cast<size_t>(to - text));
    return true;
}

}  // namespace detail

bool spellLetters(std::u16string_view word, std::string& out) {
    static constexpr std::string_view kVowelNames[26] = {"a1", "", "", "",   "e1", "", "", "", "i1", "",  "",
                                                         "",   "", "", "o1", "",   "", "", "", "",   "u1"};
    out.clear();
    std::size_t letters = 0, lastName = 0;
    for (char16_t u : word) {
        const char16_t c = u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u - u'A' + u'a') : u;
        if (c < u'a' || c > u'z') continue;
        const std::string_view name =
            detail::kLetterNames[c - u'a'].empty() ? kVowelNames[c - u'a'] : detail::kLetterNames[c - u'a'];
        if (letters++ > 0) out += '|';
        lastName = out.size();
        out += name;
    }
    // One word stressed on its last name, as Italians say a spelling (tivù): the earlier names lose theirs.
    for (std::size_t k = lastName; k-- > 0;)
        if (out[k] == '1') out.erase(k, 1);
    return letters > 0;
}

bool transcribeItalian(std::u16string_view word, std::string& out) {
    return detail::transcribeWith(word, out, &detail::builtinStressTable(), nullptr);
}

bool transcribeItalianLearned(std::u16string_view word, std::string& out, const LearnedTables* learned,
                              bool inNoLexicon) {
    return detail::transcribeWith(word, out, &detail::builtinStressTable(),
                                  !learned      ? nullptr
                                  : inNoLexicon ? &learned->unknown()
                                                : &learned->any());
}

}  // namespace pronounce
