#!/usr/bin/env python3
"""nlp-it's text normalizer (`nlp-it --format text`) and NeMo's Italian text normalizer side by side.

    bench/nemo_setup.sh                      # once: a venv with nemo_text_processing
    build/nemo-venv/bin/python bench/nemo_compare.py [--nlp-it build/release/engine/nlp-it] [--table FILE]

Sets: (1) bench/data/normalize_shared.tsv, sentences with the reading an Italian speaker gives them: each
system is scored on it; (2) tests/normalize/eval_sentences.txt, the project's test sentences, which have no
reference: the two readings are compared with each other. Readings are compared without spacing, case,
accents and punctuation ("tre mila" and "tremila" are one reading). Prints the scores, the time per sentence
of each system, and with --table a Markdown table of every sentence and both readings. NeMo builds its
grammars once into --cache (about two minutes the first time).
"""
import argparse
import os
import re
import subprocess
import sys
import time
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def plain(reading):
    """The words of a reading without what the comparison ignores."""
    s = unicodedata.normalize("NFD", reading.lower())
    s = "".join(c for c in s if unicodedata.category(c) != "Mn")
    return re.sub(r"[^a-z]", "", s)


def shared_set(path):
    cases = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("# "):
                text, reading = line.split("\t")
                cases.append((text, reading))
    return cases


def test_sentences(path):
    with open(path, encoding="utf-8") as f:
        return [l.strip() for l in f if l.strip() and not l.startswith("# ")]


def nlp_it_reading(nlp_it, text):
    out = subprocess.run([nlp_it, "--format", "text", "--", text], capture_output=True, text=True, check=True)
    return " ".join(out.stdout.split("\n")).strip()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--nlp-it", default=os.path.join(ROOT, "build/release/engine/nlp-it"))
    ap.add_argument("--cache", default=os.path.join(ROOT, "build/nemo-cache"))
    ap.add_argument("--table", help="write the Markdown table of both sets here")
    args = ap.parse_args()

    from nemo_text_processing.text_normalization.normalize import Normalizer

    os.makedirs(args.cache, exist_ok=True)
    nemo = Normalizer(lang="it", input_case="cased", cache_dir=args.cache, overwrite_cache=False)

    shared = shared_set(os.path.join(HERE, "data/normalize_shared.tsv"))
    sentences = test_sentences(os.path.join(ROOT, "tests/normalize/eval_sentences.txt"))
    clock = {"nlp-it": 0.0, "NeMo": 0.0}

    def both(text):
        t = time.perf_counter()
        ours = nlp_it_reading(args.nlp_it, text)
        clock["nlp-it"] += time.perf_counter() - t
        t = time.perf_counter()
        theirs = nemo.normalize(text, verbose=False)
        clock["NeMo"] += time.perf_counter() - t
        return ours, theirs

    rows_shared, right = [], {"nlp-it": 0, "NeMo": 0}
    for text, reading in shared:
        ours, theirs = both(text)
        ok_ours, ok_theirs = plain(ours) == plain(reading), plain(theirs) == plain(reading)
        right["nlp-it"] += ok_ours
        right["NeMo"] += ok_theirs
        rows_shared.append((text, reading, ours, ok_ours, theirs, ok_theirs))
    rows_test, agree = [], 0
    for text in sentences:
        ours, theirs = both(text)
        same = plain(ours) == plain(theirs)
        agree += same
        rows_test.append((text, ours, theirs, same))

    n = len(shared) + len(sentences)
    print(f"shared set, {len(shared)} sentences: nlp-it {right['nlp-it']} right "
          f"({100 * right['nlp-it'] / len(shared):.1f}%), NeMo {right['NeMo']} ({100 * right['NeMo'] / len(shared):.1f}%)")
    print(f"test sentences, {len(sentences)}: the two readings agree on {agree} ({100 * agree / len(sentences):.1f}%)")
    # nlp-it's time includes starting the command for each sentence (module, lexicon): an upper bound.
    for name, seconds in clock.items():
        print(f"{name}: {1000 * seconds / n:.1f} ms a sentence")

    if args.table:
        cell = lambda s: s.replace("|", "\\|")
        with open(args.table, "w", encoding="utf-8") as out:
            out.write("| text | reading | nlp-it | NeMo |\n|---|---|---|---|\n")
            for text, reading, ours, ok_ours, theirs, ok_theirs in rows_shared:
                out.write(f"| {cell(text)} | {cell(reading)} | {'✓' if ok_ours else '✗'} {cell(ours)} | "
                          f"{'✓' if ok_theirs else '✗'} {cell(theirs)} |\n")
            out.write("\n| test sentence | nlp-it | NeMo | same |\n|---|---|---|---|\n")
            for text, ours, theirs, same in rows_test:
                out.write(f"| {cell(text)} | {cell(ours)} | {cell(theirs)} | {'=' if same else ''} |\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
