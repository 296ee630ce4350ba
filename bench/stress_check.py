#!/usr/bin/env python3
"""Stress in running text: how many function words (engine/pronounce/function_words.txt) reach the module
stressed, and how many other words of two or more syllables carry exactly one stress, over the fortunes-it
corpus (or the files given), read as records by `nlp-it --lines --format json`.

Usage: bench/stress_check.py [--command build/release/engine/nlp-it] [--citation] [FILE...]
"""
import argparse
import glob
import json
import os
import subprocess
import sys
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def function_words():
    words = set()
    with open(os.path.join(ROOT, "engine/pronounce/function_words.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                words.add(line.split("\t")[0])
    return words


def corpus(files):
    lines = []
    for path in files or sorted(p for p in glob.glob("/usr/share/games/fortunes/it/*") if "." not in os.path.basename(p)):
        with open(path, encoding="utf-8", errors="replace") as f:
            lines += [l.strip() for l in f if l.strip() and l.strip() != "%"]
    return lines


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--command", default=os.path.join(ROOT, "build/release/engine/nlp-it"))
    ap.add_argument("--citation", action="store_true")
    ap.add_argument("files", nargs="*")
    a = ap.parse_args()
    lines = corpus(a.files)
    cmd = [a.command, "--lines", "--format", "json"] + (["--citation"] if a.citation else [])
    out = subprocess.run(cmd, input="\n".join(lines) + "\n", capture_output=True, text=True, check=True).stdout
    fw = function_words()
    fw_total = fw_stressed = content = one = 0
    bad = {}
    for record in out.splitlines():
        for w in json.loads(record)["words"]:
            t = w["transcription"]
            if not t:
                continue
            syllables = t.split("|")
            stresses = sum(any(c.isdigit() for c in s) for s in syllables)
            name = unicodedata.normalize("NFC", w["word"]).casefold()
            if name in fw:
                fw_total += 1
                fw_stressed += stresses > 0
            elif len(syllables) >= 2:
                content += 1
                if stresses == 1:
                    one += 1
                else:
                    bad[name] = bad.get(name, 0) + 1
    print(f"records: {len(lines)}")
    print(f"function words: {fw_total}, stressed: {fw_stressed}")
    print(f"other words of two or more syllables: {content}, exactly one stress: {one} ({100.0 * one / max(content, 1):.2f}%)")
    worst = sorted(bad.items(), key=lambda kv: -kv[1])[:15]
    if worst:
        print("most frequent others:", ", ".join(f"{k} {v}" for k, v in worst))
    return 0


if __name__ == "__main__":
    sys.exit(main())
