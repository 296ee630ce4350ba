#!/usr/bin/env python3
"""Learns the letter-to-sound tables of engine/pronounce/learned_rules.txt from the Italian Festival lexicon.

Usage: engine/pronounce/learn_rules.py [LEX] [--out FILE] [--all]
  LEX    the lexicon (default /usr/share/festival/dicts/ifd/lex.out, Debian package festlex-ifd)
  --all  learn from every word form; by default a form is held out for evaluation when
         zlib.crc32(form.encode('utf-8')) % 10 == 0, and the committed tables are built that way.

Four tables, each a back-off over letter contexts (the most specific context listed wins; an entry is kept only
where it says something else than the context it backs off to):
  stress  the word's last letters -> which letter from the end carries the stress, and for e and o open or closed
  unknown the same for words no lexicon holds: the lexicon holds the whole paradigm of its verbs, so a word it
          lacks is seldom a verb form (parlino, vedono), and the forms that are only a verb's count 1/20 here;
          otherwise the -ino of diminutives (ombrellino) and the -ano of names (carignano) would follow pàrlino
  s       the letters around a single s between vowels -> s or z
  z       the letters around a z or zz -> ts or dz
"""
import re
import sys
import zlib
from collections import Counter, defaultdict

VOWELS = set("aeiou")
PHONE_BASE = {"a": "a", "e": "e", "E": "e", "i": "i", "j": "i", "o": "o", "O": "o", "u": "u", "w": "u"}
MAX_SUFFIX = 9
VERB_WEIGHT = 0.05  # chosen on the development set (fortunes-it words the lexicon lacks): 0, 0.1, 0.2, 0.35 agree less with espeak-ng
CONTEXT = 3


def held_out(word):
    return zlib.crc32(word.encode("utf-8")) % 10 == 0


def verb_only_forms(path):
    """The forms every entry of which is a verb's (V-...)."""
    kinds = defaultdict(set)
    pat = re.compile(r'^\("([^"]*)" (\S+) ')
    with open(path, "rb") as f:
        for raw in f:
            m = pat.match(raw.decode("latin-1"))
            if m:
                kinds[m.group(1)].add(m.group(2).startswith("V"))
    return {w for w, k in kinds.items() if k == {True}}


def read_lexicon(path):
    """Yields (word, phones, whether it is only a verb form) for each word's first stressed entry (the
    part-of-speech order is not needed here: the tables count every form once)."""
    verbs = verb_only_forms(path)
    seen = set()
    pat = re.compile(r'^\("([^"]*)" (\S+) \((.*)\)\)$')
    with open(path, "rb") as f:
        for raw in f:
            m = pat.match(raw.decode("latin-1").rstrip("\n"))
            if not m:
                continue
            word, _, body = m.groups()
            if word in seen or not re.fullmatch(r"[a-z]+", word):
                continue
            phones = [p for syl in re.findall(r"\(\(([^()]*)\) [01]\)", body) for p in syl.split()]
            if not any(p.endswith("1") for p in phones):
                continue
            seen.add(word)
            yield word, phones, word in verbs


def stress_label(word, phones):
    """The stressed letter counted from the end and its quality, by aligning vowel letters with vowel and glide
    phones from the end of the word; None when they do not align."""
    letters = [(k, c) for k, c in enumerate(word) if c in VOWELS]
    vph = [(p.rstrip("1"), p.endswith("1"), phones[i - 1] if i else "") for i, p in enumerate(phones)
           if p.rstrip("1") in PHONE_BASE]
    li, pi = len(letters) - 1, len(vph) - 1
    while li >= 0 and pi >= 0:
        k, c = letters[li]
        p, stressed, before = vph[pi]
        # The i of cia, gia, scia, glia is silent unless the phone before the i is that consonant's.
        spelling = c == "i" and k > 0 and k + 1 < len(word) and word[k + 1] in VOWELS and word[k - 1] in "cgl"
        if spelling and before not in ("tS", "dZ", "S", "L"):
            li -= 1
            continue
        if PHONE_BASE[p] == c:
            if stressed:
                quality = p if c in "eo" else "-"
                return len(word) - 1 - k, quality
            li, pi = li - 1, pi - 1
        elif c == "i":
            li -= 1  # the silent i of cia, gio, glia, scie
        else:
            return None
    return None


def contexts(word, k):
    padded = "#" * CONTEXT + word + "#" * CONTEXT
    at = k + CONTEXT
    for n in range(CONTEXT, 0, -1):
        yield padded[at - n:at] + "_" + padded[at + 1:at + 1 + n]


def s_labels(word, phones):
    spots = [k for k in range(1, len(word) - 1)
             if word[k] == "s" and word[k - 1] in VOWELS and word[k + 1] in VOWELS]
    vocal = set(PHONE_BASE)
    found = [p for i, p in enumerate(phones) if p in ("s", "z") and 0 < i < len(phones) - 1
             and phones[i - 1].rstrip("1") in vocal and phones[i + 1].rstrip("1") in vocal]
    if len(spots) != len(found):
        return []
    return list(zip(spots, found))


def z_labels(word, phones):
    spots = [k for k in range(len(word)) if word[k] == "z" and (k == 0 or word[k - 1] != "z")]
    runs = [p for i, p in enumerate(phones) if p in ("ts", "dz") and (i == 0 or phones[i - 1] != p)]
    if len(spots) != len(runs):
        return []
    return list(zip(spots, runs))


def backoff_table(samples, keys_of, min_count):
    """samples: (keys most specific first, label, weight). Keeps the general level whole and every more specific
    context seen at least min_count times whose majority differs from what the kept contexts it backs off to
    give. (For the stress, contexts seen once are kept: on the held-out forms that is 0.4 points better.)"""
    counts = defaultdict(Counter)
    for keys, label, weight in samples:
        for key in keys:
            counts[key][label] += weight
    kept = {}

    def effective(key):
        # What a look-up of this context gives from the kept entries: its own, else its nearest kept ancestor's.
        while key is not None:
            if key in kept:
                return kept[key][0]
            key = keys_of(key)
        return None

    def depth(key):
        d = 0
        while (key := keys_of(key)) is not None:
            d += 1
        return d

    for key in sorted(counts, key=depth):
        c = counts[key]
        label, n = c.most_common(1)[0]
        if keys_of(key) is None or (label != effective(keys_of(key)) and n >= min_count):
            kept[key] = (label, round(n), round(sum(c.values())))
    return kept


def suffix_parent(key):
    return key[1:] if key else None


def context_parent(key):
    left, right = key.split("_")
    if len(left) <= 1:
        return None
    return left[1:] + "_" + right[:-1]


def main():
    args = sys.argv[1:]
    path = "/usr/share/festival/dicts/ifd/lex.out"
    out = None
    use_all = "--all" in args
    args = [a for a in args if a != "--all"]
    if "--out" in args:
        i = args.index("--out")
        out = args[i + 1]
        del args[i:i + 2]
    if args:
        path = args[0]

    stress, unknown, s_samples, z_samples = [], [], [], []
    for word, phones, verb in read_lexicon(path):
        if not use_all and held_out(word):
            continue
        label = stress_label(word, phones)
        if label is not None and sum(c in VOWELS for c in word) > 1:
            keys = [word[-n:] for n in range(min(MAX_SUFFIX, len(word)), 0, -1)] + [""]
            stress.append((keys, f"{label[0]}{label[1]}", 1))
            unknown.append((keys, f"{label[0]}{label[1]}", VERB_WEIGHT if verb else 1))
        for k, p in s_labels(word, phones):
            s_samples.append((list(contexts(word, k)), p, 1))
        for k, p in z_labels(word, phones):
            z_samples.append((list(contexts(word, k)), p, 1))

    tables = {
        "stress": backoff_table(stress, suffix_parent, 1),
        "unknown": backoff_table(unknown, suffix_parent, 1),
        "s": backoff_table(s_samples, context_parent, 2),
        "z": backoff_table(z_samples, context_parent, 2),
    }
    lines = [
        "# Letter-to-sound tables learned from the Italian Festival lexicon (Debian package festlex-ifd,",
        "# /usr/share/festival/dicts/ifd/lex.out, GPL-2+) by engine/pronounce/learn_rules.py; regenerate with it,",
        "# do not edit. Being derived from that lexicon, these tables are under its licence, GPL-2 or later.",
        "# " + ("Learned from every word form." if use_all else
                "Held out for evaluation, and not learned from: the forms with zlib.crc32(form) % 10 == 0."),
        "#",
        "# stress <TAB> the word's last letters (empty: any word) <TAB> letters from the end to the stressed vowel,",
        "#   then e/E or o/O for a closed or open e or o, - for another vowel <TAB> words agreeing / words counted",
        "# unknown: the same for words no lexicon holds, verb-only forms counted 1/20 (rounded counts)",
        "# s <TAB> left_right letters around an s between vowels (# for the word's edge) <TAB> s or z <TAB> counts",
        "# z <TAB> left_right letters around a z or zz <TAB> ts or dz <TAB> counts",
        "# The longest listed context wins.",
    ]
    for kind in ("stress", "unknown", "s", "z"):
        for key in sorted(tables[kind]):
            label, n, total = tables[kind][key]
            lines.append(f"{kind}\t{key}\t{label}\t{n}/{total}")
    text = "\n".join(lines) + "\n"
    if out:
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    print({k: len(v) for k, v in tables.items()}, file=sys.stderr)


if __name__ == "__main__":
    main()
