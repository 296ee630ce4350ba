#!/usr/bin/env python3
"""Pronunciation evaluation: nlp-it's built-in rules, its default configuration (lexicons + rules) and espeak-ng,
side by side, against the Italian Festival lexicon (festlex-ifd).

Usage: bench/pronunciation_eval.py [--nlp-it PATH] [--sample N] [--disagreements FILE]
  N held-out forms, drawn with a fixed seed (0, the default, takes them all); FILE: the (c) words where the default
  configuration stresses another vowel than espeak-ng, one a line: word, espeak-ng's and our (vowels after the
  stressed one, stressed vowel), our transcription.
Sets: (a) the lexicon's held-out forms (zlib.crc32(form) % 10 == 0, never learned from), (b) fortunes-it word
types the lexicon holds, (c) fortunes-it word types it lacks (against espeak-ng), (d) the word types of the Italian
manual pages (manpages-it) that the lexicon lacks (against espeak-ng). fortunes-it is the development set: the
loanword rules, the corrections and the learned tables' parameters were tuned on (c); (d) is held out, never read
while tuning. The default configuration answers the forms of (a) and (b) from the lexicon itself, so its rows there
compare the lexicon with itself and are labelled so. Measures: stress on the right
vowel (counted from the end of the word), the open/closed quality of a stressed e/o, s/z between vowels, ts/dz,
and the whole phone sequence. Monosyllables are left out of the stress figure. Stress counts the stressed vowel
from the end of the word and its letter; the stressed syllable counts the position only, where both sides have
as many syllables.
"""
import glob
import gzip
import os
import random
import re
import subprocess
import sys
import zlib

LEX = "/usr/share/festival/dicts/ifd/lex.out"
FORTUNES = "/usr/share/games/fortunes/it"
MANPAGES = "/usr/share/man/it"
CORRECTIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "engine", "pronounce", "corrections.txt")
VOW = set("aeiouEO")


def festival_phones(body):
    """A lexicon entry's phones under the host's convention (as engine/pronounce/convention.cpp makes them):
    ng, nf as n; long affricates t|ts, d|dz; a syllable without a vowel joined to the one before (a final
    doubled consonant made one); a lone unstressed i or u after a vowel and before a consonant or the end as a
    glide."""
    syl = [[{"ng": "n", "nf": "n"}.get(p, p) for p in s.split()]
           for s in re.findall(r"\(\(([^()]*)\) [01]\)", body)]
    syl = [s for s in syl if s]

    def vowel(p):
        return p.rstrip("1") in VOW

    for k in range(len(syl) - 1):
        if syl[k][-1] == syl[k + 1][0] and syl[k][-1] in ("ts", "tS", "dz", "dZ"):
            syl[k][-1] = "t" if syl[k][-1][0] == "t" else "d"
    k = 0
    while k < len(syl) and len(syl) > 1:
        if any(vowel(p) for p in syl[k]):
            k += 1
            continue
        if k == 0:
            syl[1] = syl[0] + syl[1]
            del syl[0]
            continue
        last = k + 1 == len(syl)
        add = syl[k][1:] if last and syl[k - 1][-1] == syl[k][0] else syl[k]
        syl[k - 1] += add
        del syl[k]
    k = 1
    while k < len(syl):
        nxt = syl[k + 1][0] if k + 1 < len(syl) else None
        if len(syl[k]) == 1 and syl[k][0] in ("i", "u") and vowel(syl[k - 1][-1]) and not (nxt and vowel(nxt)):
            syl[k - 1].append("j" if syl[k][0] == "i" else "w")
            del syl[k]
            continue
        k += 1
    return [p for s in syl for p in s]


def lookup_phones(t):
    return [p for p in re.split(r"[|-]", t) if p]


IPA_VOWELS = {"a": "a", "e": "e", "ɛ": "E", "i": "i", "ɪ": "i", "o": "o", "ɔ": "O", "u": "u", "ʊ": "u", "ə": "e"}


def espeak_phones(ipa):
    """espeak-ng IPA to the phones compared: vowels (the stressed one marked), j, w, s, z, ts, dz, and C for any
    other consonant."""
    out, stress_next = [], False
    for ch in ipa:
        if ch == "ˈ":
            stress_next = True
        elif ch == "ː":
            # Length: a long vowel is still one vowel, a long consonant is a double one.
            if out and out[-1].rstrip("1") not in VOW:
                out.append(out[-1])
        elif ch == "ˌ":
            continue
        elif ch in IPA_VOWELS:
            out.append(IPA_VOWELS[ch] + ("1" if stress_next else ""))
            stress_next = False
        elif ch in "sz" and out and out[-1] in ("t", "d"):
            out[-1] = out[-1] + ch  # ts, dz written as two letters
        elif ch in "ʦʣ":
            out.append("ts" if ch == "ʦ" else "dz")
        elif ch in "szjwtd":
            out.append(ch)
        elif ch.isalpha():
            out.append("C")
    return out


def features(phones):
    """(vowels after the stressed one, stressed vowel, nuclei count, s/z between vowels, ts/dz list)."""
    # An unstressed i or u beside another vowel is a glide, whichever way the source writes it.
    def vocalic(k):
        return 0 <= k < len(phones) and phones[k].rstrip("1") in VOW | {"j", "w"}

    nuclei = [p for k, p in enumerate(phones) if p.rstrip("1") in VOW and
              not (p in ("i", "u") and (vocalic(k - 1) or vocalic(k + 1)))]
    stressed = [i for i, p in enumerate(nuclei) if p.endswith("1")]
    st = (len(nuclei) - 1 - stressed[-1], nuclei[stressed[-1]].rstrip("1")) if stressed else None
    sz = []
    for i in range(1, len(phones) - 1):
        if phones[i] in ("s", "z") and phones[i - 1].rstrip("1") in VOW | {"j", "w"} and \
                phones[i + 1].rstrip("1") in VOW | {"j", "w"}:
            sz.append(phones[i])
    tsdz = [p for i, p in enumerate(phones) if p in ("ts", "dz") and (i == 0 or phones[i - 1] not in ("t", "d", p))]
    return st, len(nuclei), sz, tsdz


def read_lexicon():
    words = {}
    pat = re.compile(r'^\("([^"]*)" (\S+) \((.*)\)\)$')
    with open(LEX, "rb") as f:
        for raw in f:
            m = pat.match(raw.decode("latin-1").rstrip("\n"))
            if m and m.group(1) not in words and "1)" in m.group(3):
                words[m.group(1)] = festival_phones(m.group(3))
    return words


def fortunes_types():
    types = set()
    for f in glob.glob(FORTUNES + "/*"):
        if f.endswith((".dat", ".u8")) or os.path.islink(f):
            continue
        for w in re.findall(r"[a-zàèéìíòóùú]+", open(f, "rb").read().decode("utf-8", "replace").lower()):
            types.add(w)
    return types


def manpages_types():
    """The word types of the Italian manual pages, their roff requests and escapes taken away."""
    types = set()
    for f in glob.glob(MANPAGES + "/man*/*.gz"):
        text = gzip.open(f).read().decode("utf-8", "replace")
        text = re.sub(r"(?m)^[.'].*$", " ", text)
        text = re.sub(r"\\f(\[[^]]*\]|\(..|.)", "", text)
        text = re.sub(r"\\(\(..|\[[^]]*\]|\*.|.)", " ", text)
        types.update(re.findall(r"[a-zàèéìíòóùú]+", text.lower()))
    return types


def corrected_words():
    words = set()
    with open(CORRECTIONS, encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                words.add(line.split("\t", 1)[0])
    return words


def run_nlp_it(cmd, words):
    out = subprocess.run(cmd + ["--transcribe", "-f", "-"], input="\n\n".join(words) + "\n",
                         capture_output=True, text=True, check=True).stdout
    got = {}
    for line in out.splitlines():
        w, _, t = line.partition("\t")
        got.setdefault(w, t)
    return {w: lookup_phones(got.get(w, "")) for w in words}


def run_espeak(words):
    res = {}
    chunk = 2000
    for i in range(0, len(words), chunk):
        part = words[i:i + chunk]
        out = subprocess.run(["espeak-ng", "-v", "it", "-q", "--ipa"], input="\n".join(w + "." for w in part),
                             capture_output=True, text=True).stdout.split("\n")
        lines = [l.strip() for l in out if l.strip()]
        if len(lines) != len(part):
            for w in part:
                o = subprocess.run(["espeak-ng", "-v", "it", "-q", "--ipa", w], capture_output=True, text=True).stdout
                res[w] = espeak_phones(o.strip())
            continue
        for w, l in zip(part, lines):
            res[w] = espeak_phones(l)
    return res


class Score:
    def __init__(self):
        self.n = {k: 0 for k in ("stress", "syllable", "eo", "s", "z", "whole")}
        self.ok = dict(self.n)

    def add(self, ref, got, whole=True):
        rs, rn, rsz, rz = features(ref)
        gs, gn, gsz, gz = features(got)
        if rs and rn > 1:
            self.n["stress"] += 1
            self.ok["stress"] += bool(gs) and gs[0] == rs[0] and gs[1].lower() == rs[1].lower()
            # The stressed syllable: a foreign word respelled (station: stèiscion) keeps its stress on the
            # syllable espeak-ng stresses, with another vowel there. Counted from the end, that is the same
            # syllable only where both have as many syllables; else the vowel must be the same too (abùsio
            # against abusìo).
            self.n["syllable"] += 1
            self.ok["syllable"] += bool(gs) and gs[0] == rs[0] and (gn == rn or gs[1].lower() == rs[1].lower())
        if rs and rs[1] in "eEoO":
            if gs and gs[0] == rs[0] and gs[1].lower() == rs[1].lower():
                self.n["eo"] += 1
                self.ok["eo"] += gs[1] == rs[1]
        if len(rsz) == len(gsz):
            for a, b in zip(rsz, gsz):
                self.n["s"] += 1
                self.ok["s"] += a == b
        if len(rz) == len(gz):
            for a, b in zip(rz, gz):
                self.n["z"] += 1
                self.ok["z"] += a == b
        if whole:
            self.n["whole"] += 1
            self.ok["whole"] += [p for p in ref if p] == [p for p in got if p]

    def cell(self, k):
        return f"{100 * self.ok[k] / self.n[k]:.1f}%" if self.n[k] else "n/a"


def main():
    args = sys.argv[1:]
    nlp_it = "build/release/engine/nlp-it"
    sample = 0
    if "--nlp-it" in args:
        nlp_it = args[args.index("--nlp-it") + 1]
    if "--sample" in args:
        sample = int(args[args.index("--sample") + 1])
    dump = args[args.index("--disagreements") + 1] if "--disagreements" in args else None
    lex = read_lexicon()
    rng = random.Random(14)
    held = sorted(w for w in lex if re.fullmatch(r"[a-zàèéìòù]+", w) and zlib.crc32(w.encode()) % 10 == 0)
    if sample:
        held = rng.sample(held, min(sample, len(held)))
    types = fortunes_types()
    have = sorted(w for w in types if w.encode("latin-1", "replace").decode("latin-1") in lex)
    # A word typed without its final accent (citta, perche) is in the lexicon under its accented form.
    grave = {"a": "à", "e": "è", "i": "ì", "o": "ò", "u": "ù"}

    def accented_in_lexicon(w):
        return w[-1] in grave and (w[:-1] + grave[w[-1]] in lex or w[:-1] + "é" in lex)

    def lacking(ws):
        return sorted(w for w in ws if w not in lex and not accented_in_lexicon(w))

    lack = lacking(types)
    held_text = lacking(manpages_types()) if os.path.isdir(MANPAGES) else []
    corrected = corrected_words()

    rules_cmd = [nlp_it, "--no-system-lexicon"]
    default_cmd = [nlp_it]
    rows = []
    sets = [("(a) held-out lexicon forms", held, True),
            ("(b) fortunes-it types in the lexicon", have, True),
            ("(c) fortunes-it types not in it (vs espeak-ng; development set)", lack, False)]
    if held_text:
        sets.append(("(d) manpages-it types not in it (vs espeak-ng; held out)", held_text, False))
    answered = []
    for name, words, ref_is_lex in sets:
        if not ref_is_lex:
            answered.append((name, len(words), sum(w in corrected for w in words)))
        esp = run_espeak(words)
        sides = {"rules": run_nlp_it(rules_cmd, words), "default": run_nlp_it(default_cmd, words), "espeak-ng": esp}
        for side, got in sides.items():
            if not ref_is_lex and side == "espeak-ng":
                continue
            sc = Score()
            for w in words:
                ref = lex[w] if ref_is_lex else esp[w]
                if side == "espeak-ng" or not ref_is_lex:
                    # espeak-ng's phones are vowels and s/z only: compare what both have.
                    sc.add(ref, got[w] if ref_is_lex else got[w], whole=False)
                else:
                    sc.add(ref, got[w])
            label = "default (the lexicon read back)" if ref_is_lex and side == "default" else side
            rows.append((name, label, len(words), sc))
            if dump and not ref_is_lex and side == "default":
                with open(dump, "w", encoding="utf-8") as f:
                    for w in words:
                        (es, en, _, _), gs = features(esp[w]), features(got[w])[0]
                        if es and en > 1 and not (gs and gs[0] == es[0] and gs[1].lower() == es[1].lower()):
                            f.write(f"{w}\t{es}\t{gs}\t{'-'.join(got[w])}\n")
            if ref_is_lex and side == "default":
                # Only where espeak-ng stresses the same vowel as the lexicon, with the same quality.
                agreed = [w for w in words if features(esp[w])[0] == features(lex[w])[0]]
                sc2 = Score()
                for w in agreed:
                    sc2.add(lex[w], got[w])
                rows.append((name, "default (the lexicon read back), where the lexicon and espeak-ng agree", len(agreed), sc2))
    print("| words | source | count | stress | stressed syllable | stressed e/o | s/z between vowels | ts/dz | "
          "whole transcription |")
    print("|---|---|---|---|---|---|---|---|---|")
    for name, side, n, sc in rows:
        print(f"| {name} | {side} | {n:,} | {sc.cell('stress')} | {sc.cell('syllable')} | {sc.cell('eo')} | "
              f"{sc.cell('s')} | {sc.cell('z')} | {sc.cell('whole')} |")
    print()
    for name, n, k in answered:
        print(f"{name}: {k:,} of {n:,} words answered by the corrections file")


if __name__ == "__main__":
    main()
