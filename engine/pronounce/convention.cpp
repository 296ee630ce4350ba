#include "convention.h"

#include <vector>

namespace pronounce {

namespace {

struct Phone {
    std::string_view key;  // without the stress digit
    bool stressed = false;
};
using Syllable = std::vector<Phone>;

bool isVowel(std::string_view p) {
    return p.size() == 1 && (p[0] == 'a' || p[0] == 'e' || p[0] == 'i' || p[0] == 'o' || p[0] == 'u' ||
                             p[0] == 'E' || p[0] == 'O');
}
bool hasVowel(const Syllable& s) {
    for (const Phone& p : s)
        if (isVowel(p.key)) return true;
    return false;
}

Phone readPhone(std::string_view text) {
    Phone p;
    if (!text.empty() && text.back() >= '0' && text.back() <= '9') {
        p.stressed = text.back() != '0';
        text.remove_suffix(1);
    }
    p.key = text;
    if (p.key == "ng" || p.key == "nf") p.key = "n";
    return p;
}

void normalize(std::vector<Syllable>& syl) {
    // Long affricates: the first half is the stop.
    for (std::size_t k = 0; k + 1 < syl.size(); ++k) {
        if (syl[k].empty() || syl[k + 1].empty()) continue;
        std::string_view& coda = syl[k].back().key;
        if (coda != syl[k + 1].front().key) continue;
        if (coda == "ts" || coda == "tS") coda = "t";
        if (coda == "dz" || coda == "dZ") coda = "d";
    }
    // Syllables without a vowel.
    for (std::size_t k = 0; k < syl.size();) {
        if (hasVowel(syl[k]) || syl.size() == 1) {
            ++k;
            continue;
        }
        if (k == 0) {
            syl[1].insert(syl[1].begin(), syl[0].begin(), syl[0].end());
            syl.erase(syl.begin());
            continue;
        }
        Syllable& before = syl[k - 1];
        const bool last = k + 1 == syl.size();
        for (std::size_t i = 0; i < syl[k].size(); ++i) {
            if (last && i == 0 && !before.empty() && before.back().key == syl[k][0].key) continue;
            before.push_back(syl[k][i]);
        }
        syl.erase(syl.begin() + static_cast<std::ptrdiff_t>(k));
    }
    // Falling diphthongs.
    for (std::size_t k = 1; k < syl.size();) {
        const Syllable& s = syl[k];
        const bool lone = s.size() == 1 && !s[0].stressed && (s[0].key == "i" || s[0].key == "u");
        const bool afterVowel = !syl[k - 1].empty() && isVowel(syl[k - 1].back().key);
        const bool beforeConsonant =
            k + 1 == syl.size() || (!syl[k + 1].empty() && !isVowel(syl[k + 1][0].key));
        if (lone && afterVowel && beforeConsonant) {
            syl[k - 1].push_back(Phone{s[0].key == "i" ? "j" : "w", false});
            syl.erase(syl.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        ++k;
    }
}

void write(const std::vector<Syllable>& syl, std::string& out) {
    out.clear();
    for (std::size_t k = 0; k < syl.size(); ++k) {
        if (k) out += '|';
        for (std::size_t i = 0; i < syl[k].size(); ++i) {
            if (i) out += '-';
            out += syl[k][i].key;
            if (syl[k][i].stressed) out += '1';
        }
    }
}

}  // namespace

bool festivalToLookup(std::string_view text, std::string& out) {
    out.clear();
    // (((k a1) 1) ((s a) 0)): each syllable is "((" phones ")" and a digit ")".
    std::vector<Syllable> syl;
    std::size_t p = 0;
    bool anyVowel = false;
    while ((p = text.find("((", p)) != std::string_view::npos) {
        p += 2;
        while (p < text.size() && text[p] == '(') ++p;
        const std::size_t close = text.find(')', p);
        if (close == std::string_view::npos) return false;
        Syllable s;
        std::string_view phones = text.substr(p, close - p);
        std::size_t q = 0;
        while (q < phones.size()) {
            while (q < phones.size() && phones[q] == ' ') ++q;
            std::size_t e = phones.find(' ', q);
            if (e == std::string_view::npos) e = phones.size();
            if (e > q) s.push_back(readPhone(phones.substr(q, e - q)));
            q = e;
        }
        if (s.empty()) return false;
        anyVowel = anyVowel || hasVowel(s);
        syl.push_back(std::move(s));
        p = close + 1;
    }
    if (syl.empty() || !anyVowel) return false;
    normalize(syl);
    write(syl, out);
    return true;
}

void applyConvention(std::string& t) {
    if (t.empty()) return;
    std::vector<Syllable> syl;
    const std::string copy = t;
    std::string_view text = copy;
    bool anyVowel = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) bar = text.size();
        Syllable s;
        std::string_view sv = text.substr(start, bar - start);
        std::size_t q = 0;
        while (q <= sv.size()) {
            std::size_t dash = sv.find('-', q);
            if (dash == std::string_view::npos) dash = sv.size();
            if (dash > q) s.push_back(readPhone(sv.substr(q, dash - q)));
            q = dash + 1;
        }
        anyVowel = anyVowel || hasVowel(s);
        if (!s.empty()) syl.push_back(std::move(s));
        start = bar + 1;
    }
    if (syl.empty() || !anyVowel) return;
    normalize(syl);
    write(syl, t);
}

}  // namespace pronounce
