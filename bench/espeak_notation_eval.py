#!/usr/bin/env python3
"""How close `nlp-it --notation espeak` comes to espeak-ng's own IPA, word by word.

Each line is phonemized by both (espeak-ng -v it -q --ipa, one call per line); the two word sequences are
aligned on their words without stress marks (difflib), and the share of espeak-ng's words that nlp-it
writes the same is printed with and without stress (espeak-ng's secondary stress ˌ is dropped first), with
the commonest disagreements. The lines are every STEP-th non-empty line of the fortunes-it corpus (from the
OFFSET-th on) unless files are given.

    bench/espeak_notation_eval.py [--nlp-it build/release/engine/nlp-it] [--lines 400] [--offset N] [FILE...]
"""

import argparse
import collections
import difflib
import glob
import os
import subprocess
import sys


def corpus_lines(files, count, offset=0):
    if not files:
        files = sorted(f for f in glob.glob("/usr/share/games/fortunes/it/*") if "." not in os.path.basename(f))
    lines = []
    for path in files:
        with open(path, encoding="utf-8", errors="replace") as f:
            lines += [l.strip() for l in f if l.strip() and l.strip() != "%"]
    step = max(1, len(lines) // count)
    return lines[offset % step::step][:count]


def ours(command, lines, extra):
    out = subprocess.run(
        [command, "--lines", "--format", "ipa", "--notation", "espeak", "--no-pauses", *extra],
        input="\n".join(lines) + "\n", capture_output=True, text=True, check=True).stdout
    return out.split("\n")[: len(lines)]


def espeak(lines):
    result = []
    for line in lines:
        out = subprocess.run(["espeak-ng", "-v", "it", "-q", "--ipa"], input=line, capture_output=True,
                             text=True, check=True).stdout
        result.append(" ".join(out.split()).replace("ˌ", ""))
    return result


def unstressed(word):
    return word.replace("ˈ", "")


def compare(our_lines, espeak_lines):
    total = same = same_unstressed = 0
    misses = collections.Counter()
    for a_line, b_line in zip(our_lines, espeak_lines):
        a, b = a_line.split(), b_line.split()
        total += len(b)
        matcher = difflib.SequenceMatcher(a=[unstressed(w) for w in a], b=[unstressed(w) for w in b],
                                          autojunk=False)
        for op, a0, a1, b0, b1 in matcher.get_opcodes():
            if op == "equal":
                same_unstressed += b1 - b0
                for x, y in zip(a[a0:a1], b[b0:b1]):
                    if x == y:
                        same += 1
                    else:
                        misses[(x, y)] += 1
            elif op == "replace" and a1 - a0 == b1 - b0:
                for x, y in zip(a[a0:a1], b[b0:b1]):
                    misses[(x, y)] += 1
    return total, same, same_unstressed, misses


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--nlp-it", default="build/release/engine/nlp-it")
    parser.add_argument("--lines", type=int, default=400)
    parser.add_argument("--offset", type=int, default=0,
                        help="start the sample this many lines later (another sample of the same corpus)")
    parser.add_argument("--show", type=int, default=40, help="disagreements to list")
    parser.add_argument("--option", action="append", default=[], help="another option for nlp-it")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    lines = corpus_lines(args.files, args.lines, args.offset)
    total, same, same_unstressed, misses = compare(ours(args.nlp_it, lines, args.option), espeak(lines))
    print(f"{len(lines)} lines, {total} espeak-ng words")
    print(f"equal to espeak-ng's: {100.0 * same / total:.1f}% with stress, "
          f"{100.0 * same_unstressed / total:.1f}% without")
    for (x, y), n in misses.most_common(args.show):
        print(f"{n:5d}  nlp-it {x:20s} espeak-ng {y}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
