#!/usr/bin/env python3
"""Readings of real sentences side by side: the text, nlp-it's words (each normalized span in brackets with
its class), nlp-it's IPA and espeak-ng's IPA (espeak-ng -v it -q --ipa).

    bench/normalize_readings.py [--nlp-it build/debug/engine/nlp-it] [FILE ...]

Without FILE it reads tests/normalize/eval_sentences.txt and the lines of the fortunes-it corpus
(/usr/share/games/fortunes/it) that hold digits, symbols or capitals.
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def fortunes(limit):
    lines = []
    for path in sorted(glob.glob("/usr/share/games/fortunes/it/*.u8")):
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.strip()
                if line and line != "%" and re.search(r"[0-9%€$&@/°]|\b[A-Z]{2,}\b|\b[A-Z]\.", line):
                    lines.append(line)
    return lines[:limit]


def words(nlp_it, text):
    out = subprocess.run([nlp_it, "--format", "json", text], capture_output=True, text=True).stdout
    heard = []
    for sentence in json.loads(out)["sentences"]:
        for item in sentence["daughters"]:
            f = item["features"]
            if f.get("tag") == "sub":
                heard.append("[%s: %s]" % (f.get("class", "number"), f["alias"]))
            elif f.get("tag") == "token":
                heard.append(item["daughters"][0]["features"].get("text", ""))
    return " ".join(heard)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--nlp-it", default=os.path.join(ROOT, "build/debug/engine/nlp-it"))
    parser.add_argument("--fortunes", type=int, default=200, help="fortunes-it lines to add (default 200)")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    sentences = []
    for path in args.files or [os.path.join(ROOT, "tests", "normalize", "eval_sentences.txt")]:
        with open(path, encoding="utf-8") as f:
            sentences += [l.strip() for l in f if l.strip() and not l.startswith("#")]
    if not args.files:
        sentences += fortunes(args.fortunes)
    for text in sentences:
        ours = subprocess.run([args.nlp_it, "--format", "ipa", text], capture_output=True, text=True).stdout
        espeak = subprocess.run(["espeak-ng", "-v", "it", "-q", "--ipa", text], capture_output=True,
                                text=True).stdout
        print("text:    " + text)
        print("words:   " + words(args.nlp_it, text))
        print("nlp-it:  " + " ".join(ours.split()))
        print("espeak:  " + " ".join(espeak.split()))
        print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
