#include "convention.h"

#include <algorithm>
#include <new>
#include <vector>

namespace pronounce {

namespace {

// One phone of the word and whether a syllable starts with it. A flat list rather than a list of syllables:
// every word the host hands over passes through here.
struct Phone {
    std::string_view key;  // without the stress digit
    bool stressed = false;
    bool opens = false;  // the first phone of a syllable
};

// A word's phones, on the stack for every word the lexicon has: a vector that grew for each word took a
// third of festivalToLookup's time (four allocations a word, callgrind over the first 200 KB of
// fortunes-it). A longer list moves to the heap. No thread_local: registering one with a destructor aborts
// when memory is short.
class PhoneList {
  public:
    PhoneList() = default;
    PhoneList(const PhoneList&) = delete;
    PhoneList& operator=(const PhoneList&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Phone& operator[](std::size_t k) { return data_[k]; }
    const Phone& operator[](std::size_t k) const { return data_[k]; }
    Phone& back() { return data_[size_ - 1]; }
    void push_back(const Phone& p) {
        if (size_ == capacity_) grow();
        new (data_ + size_++) Phone(p);
    }
    void erase(std::size_t k) {
        std::copy(data_ + k + 1, data_ + size_, data_ + k);
        --size_;
    }

  private:
    void grow() {
        std::vector<Phone> more(data_, data_ + size_);
        more.resize(capacity_ * 2);
        heap_.swap(more);
        data_ = heap_.data();
        capacity_ = heap_.size();
    }

    // Left unset until pushed: setting all of them took as long as the rest of a short word's conversion.
    union Inline {
        Inline() {}
        Phone phones[32];
    } inline_;
    std::vector<Phone> heap_;
    Phone* data_ = inline_.phones;
    std::size_t size_ = 0, capacity_ = 32;
};

bool isVowel(std::string_view p) {
    return isVowelPhone(p);
}

// Keys are one or two letters: compared here rather than by memcmp, a call for each comparison. With
// the byte loops below in place of find and find_first_of and the one copy in write(), the whole pipeline
// over the first 200 KB of fortunes-it ran 2.1 M fewer of its 322 M instructions (callgrind).
bool sameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}
bool keyIs(std::string_view k, char first, char second = 0) {
    return second == 0 ? k.size() == 1 && k[0] == first : k.size() == 2 && k[0] == first && k[1] == second;
}

Phone readPhone(std::string_view text, bool opens) {
    Phone p;
    p.opens = opens;
    if (!text.empty() && text.back() >= '0' && text.back() <= '9') {
        p.stressed = text.back() != '0';
        text.remove_suffix(1);
    }
    p.key = text;
    if (keyIs(p.key, 'n', 'g') || keyIs(p.key, 'n', 'f')) p.key = "n";
    return p;
}

// The syllable that starts at `s`: its end.
std::size_t syllableEnd(const PhoneList& ph, std::size_t s) {
    std::size_t e = s + 1;
    while (e < ph.size() && !ph[e].opens) ++e;
    return e;
}

bool syllableHasVowel(const PhoneList& ph, std::size_t s, std::size_t e) {
    for (std::size_t k = s; k < e; ++k)
        if (isVowel(ph[k].key)) return true;
    return false;
}

// What a reading of the phones saw that normalize() may change; it passes over the steps that cannot.
// Most words need none: over fortunes-it this, with write() bounded by the reading rather than counting
// its length first, took the pipeline from 1,907.3 M to 1,901.7 M instructions (callgrind).
struct Needs {
    bool affricate = false;  // a syllable opening with the long affricate that closes the one before
    bool join = false;       // a syllable without a vowel
    bool glide = false;      // a syllable opening with an unstressed i or u, not the first
};

// The phones of a word as they are read, and what they need.
struct Reading {
    PhoneList ph;
    Needs needs;
    bool anyVowel = false;
    bool syllableVowel = false;  // the syllable being read holds one
    std::size_t keyBytes = 0;    // at least what write() puts out, less the separators and stress digits

    [[gnu::always_inline]] void add(const Phone& p) {
        if (p.opens && !ph.empty()) {
            needs.join = needs.join || !syllableVowel;
            const std::string_view before = ph.back().key;
            needs.affricate = needs.affricate || (sameKey(before, p.key) &&
                                                  (keyIs(before, 't', 's') || keyIs(before, 't', 'S') ||
                                                   keyIs(before, 'd', 'z') || keyIs(before, 'd', 'Z')));
            needs.glide = needs.glide || (!p.stressed && (keyIs(p.key, 'i') || keyIs(p.key, 'u')));
        }
        if (p.opens) syllableVowel = false;
        ph.push_back(p);
        const bool vowel = isVowel(p.key);
        syllableVowel = syllableVowel || vowel;
        anyVowel = anyVowel || vowel;
        keyBytes += p.key.size();
    }
    // After the last phone.
    void end() { needs.join = needs.join || (!ph.empty() && !syllableVowel); }
};

void normalize(PhoneList& ph, const Needs& needs) {
    // Long affricates: the first half, closing a syllable, is the stop.
    for (std::size_t k = 0; needs.affricate && k + 1 < ph.size(); ++k) {
        if (!ph[k + 1].opens || !sameKey(ph[k].key, ph[k + 1].key)) continue;
        if (keyIs(ph[k].key, 't', 's') || keyIs(ph[k].key, 't', 'S')) ph[k].key = "t";
        if (keyIs(ph[k].key, 'd', 'z') || keyIs(ph[k].key, 'd', 'Z')) ph[k].key = "d";
    }
    // Syllables without a vowel join the one before (the first: the one after); a final doubled consonant
    // becomes one.
    std::size_t syllables = 0;
    for (std::size_t k = 0; needs.join && k < ph.size(); ++k) syllables += ph[k].opens ? 1 : 0;
    for (std::size_t s = 0; s < ph.size() && syllables > 1;) {
        const std::size_t e = syllableEnd(ph, s);
        if (syllableHasVowel(ph, s, e)) {
            s = e;
            continue;
        }
        --syllables;
        if (s == 0) {
            if (e < ph.size()) ph[e].opens = false;
            ph[0].opens = true;
            s = 0;
            continue;
        }
        ph[s].opens = false;
        if (e == ph.size() && sameKey(ph[s - 1].key, ph[s].key)) ph.erase(s);
        // Go back to the syllable just grown.
        while (s > 0 && !ph[s].opens) --s;
    }
    // Falling diphthongs: a lone unstressed i or u after a vowel, before a consonant or the end (a joined
    // syllable may have been one).
    for (std::size_t k = 1; (needs.glide || needs.join) && k < ph.size(); ++k) {
        Phone& p = ph[k];
        const bool lone = p.opens && (k + 1 == ph.size() || ph[k + 1].opens) && !p.stressed &&
                          (keyIs(p.key, 'i') || keyIs(p.key, 'u'));
        if (!lone || !isVowel(ph[k - 1].key)) continue;
        if (k + 1 < ph.size() && isVowel(ph[k + 1].key)) continue;
        p.key = keyIs(p.key, 'i') ? "j" : "w";
        p.opens = false;
    }
}

// Written whole into a buffer, then given to `out` at once: the keys may point into `out` itself.
// `bound`: no less than the text's length (the reading's key bytes and two for each phone).
void write(const PhoneList& ph, std::size_t bound, std::string& out) {
    char small[256];
    std::string large;
    char* const buffer = bound <= sizeof small ? small : (large.resize(bound), large.data());
    char* to = buffer;
    for (std::size_t k = 0; k < ph.size(); ++k) {
        if (k) *to++ = ph[k].opens ? '|' : '-';
        const std::string_view key = ph[k].key;
        if (key.size() == 1) {  // one or two letters: every key the lexicon and the rules write
            *to++ = key[0];
        } else if (key.size() == 2) {
            to[0] = key[0], to[1] = key[1], to += 2;
        } else {
            for (char c : key) *to++ = c;
        }
        if (ph[k].stressed) *to++ = '1';
    }
    out.assign(buffer, static_cast<std::size_t>(to - buffer));
}
void write(const Reading& r, std::string& out) {
    write(r.ph, r.keyBytes + 2 * r.ph.size(), out);
}

// text.find("((", from), by bytes: syllable lists are short.
std::size_t openingAt(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i + 1 < text.size(); ++i)
        if (text[i] == '(' && text[i + 1] == '(') return i;
    return std::string_view::npos;
}

}  // namespace

bool festivalToLookup(std::string_view text, std::string& out) {
    out.clear();
    // (((k a1) 1) ((s a) 0)): each syllable is "((" phones ")" and a digit ")".
    Reading r;
    std::size_t p = 0;
    while ((p = openingAt(text, p)) != std::string_view::npos) {
        p += 2;
        while (p < text.size() && text[p] == '(') ++p;
        std::size_t close = p;
        while (close < text.size() && text[close] != ')') ++close;
        if (close == text.size()) return false;
        const std::string_view phones = text.substr(p, close - p);
        bool opens = true;
        std::size_t q = 0;
        while (q < phones.size()) {
            while (q < phones.size() && phones[q] == ' ') ++q;
            std::size_t e = q;
            while (e < phones.size() && phones[e] != ' ') ++e;
            if (e > q) {
                r.add(readPhone(phones.substr(q, e - q), opens));
                opens = false;
            }
            q = e;
        }
        if (opens) return false;  // an empty syllable
        p = close + 1;
    }
    if (r.ph.empty() || !r.anyVowel) return false;
    r.end();
    normalize(r.ph, r.needs);
    write(r, out);
    return true;
}

void applyConvention(std::string& t) {
    if (t.empty()) return;
    // The phones point into `t`, which write() replaces only once they are all written.
    Reading r;
    const std::string_view text = t;
    bool opens = true;
    // Whether write() would give back the text as it is: no empty piece, every key as written, every stress
    // digit a 1. The rules' output mostly is, and then needs nothing either: over fortunes-it the calls ran
    // 10.6 M instructions rather than 8.7 M, the pipeline 1,681.7 M rather than 1,679.7 M (callgrind).
    bool verbatim = true;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = start;  // the next '|' or '-' (find_first_of calls memchr for each byte)
        while (end < text.size() && text[end] != '|' && text[end] != '-') ++end;
        if (end > start) {
            const std::string_view piece = text.substr(start, end - start);
            const Phone p = readPhone(piece, opens);
            verbatim = verbatim && p.key.size() + (p.stressed ? 1 : 0) == piece.size() &&
                       (!p.stressed || piece.back() == '1');
            r.add(p);
            opens = false;
        } else {
            verbatim = false;
        }
        if (end < text.size() && text[end] == '|') opens = true;
        start = end + 1;
    }
    if (r.ph.empty() || !r.anyVowel) return;
    r.end();
    if (verbatim && !r.needs.affricate && !r.needs.join && !r.needs.glide) return;
    normalize(r.ph, r.needs);
    write(r, t);
}

}  // namespace pronounce
