#!/bin/sh
# Whole processes, nlp-it beside espeak-ng, in one hyperfine run: `nlp-it --format ipa` over the fortunes-it
# corpus as it comes (normaliser and system lexicon on) and with --no-normalize --no-system-lexicon, against
# `espeak-ng -q --ipa -v it` over the corpus's first 50 KB (over all of it espeak-ng takes a minute a run);
# and the start-up, each on the word "ciao". Every command is pinned to one core. Prints a Markdown table
# with the date, the commit and the machine's load, the form the README's figures are copied in.
# Usage: bench/process_compare.sh [BUILD_DIR] [RUNS]   (default build/release, 10)
set -eu
build=${1:-build/release}
runs=${2:-10}
nlp="$build/engine/nlp-it"
[ -x "$nlp" ] || { echo "no $nlp: cmake --preset release && cmake --build --preset release" >&2; exit 1; }
for tool in hyperfine espeak-ng python3; do
    command -v "$tool" >/dev/null || { echo "needs $tool (scripts/install-deps.sh --bench)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpu=$(($(nproc) - 1))
pin="taskset -c $cpu"
command -v taskset >/dev/null || pin=""

# The corpus: the Italian fortune files, in name order, without the .dat indexes and links.
for f in $(ls /usr/share/games/fortunes/it/* | sort); do
    case $f in *.*) ;; *) [ -L "$f" ] || cat "$f" ;; esac
done > "$work/corpus.txt"
head -c 50000 "$work/corpus.txt" | iconv -c -f UTF-8 -t UTF-8 > "$work/espeak.txt"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

hyperfine -N --warmup 2 --runs "$runs" --export-json "$work/runs.json" --style none \
    -n nlp-it "$pin $nlp --format ipa -f $work/corpus.txt" \
    -n nlp-it-core "$pin $nlp --format ipa --no-normalize --no-system-lexicon -f $work/corpus.txt" \
    -n espeak-ng "$pin espeak-ng -q --ipa -v it -f $work/espeak.txt" \
    -n nlp-it-ciao "$pin $nlp ciao" \
    -n nlp-it-core-ciao "$pin $nlp --no-normalize --no-system-lexicon ciao" \
    -n espeak-ng-ciao "$pin espeak-ng -q --ipa -v it ciao" > /dev/null

commit=$(git -C "$(dirname "$0")" rev-parse --short HEAD 2>/dev/null || echo unknown)
python3 - "$work/runs.json" "$(wc -m < "$work/corpus.txt")" "$(wc -m < "$work/espeak.txt")" \
    "$commit" "$load_before" "$(cut -d' ' -f1-3 /proc/loadavg)" "$(nproc)" "$runs" <<'EOF'
import json, sys, datetime
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
corpus, espeak_chars = int(sys.argv[2]), int(sys.argv[3])
commit, before, after, cpus, n = sys.argv[4:9]
median = lambda name: runs[name]["median"]
# Throughput of the whole process, its start-up included, as a user runs it.
rate = {
    "nlp-it": corpus / median("nlp-it"),
    "nlp-it-core": corpus / median("nlp-it-core"),
    "espeak-ng": espeak_chars / median("espeak-ng"),
}
date = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
print(f"{date}, commit {commit}; {cpus} CPUs, load average {before} before and {after} after; "
      f"hyperfine, {n} runs each, medians; every process pinned to one core.")
print()
print("| command | input | median s | characters / s | over espeak-ng |")
print("|---|---|---|---|---|")
rows = [
    ("nlp-it --format ipa", "nlp-it", f"fortunes-it, {corpus:,} chars"),
    ("nlp-it --format ipa --no-normalize --no-system-lexicon", "nlp-it-core", f"fortunes-it, {corpus:,} chars"),
    ("espeak-ng -q --ipa -v it", "espeak-ng", f"its first {espeak_chars:,} chars"),
]
for label, name, what in rows:
    print(f"| `{label}` | {what} | {median(name):.3f} | {rate[name] / 1e6:.2f} M | "
          f"{rate[name] / rate['espeak-ng']:.1f}x |")
for label, name in [("nlp-it ciao", "nlp-it-ciao"),
                    ("nlp-it --no-normalize --no-system-lexicon ciao", "nlp-it-core-ciao"),
                    ("espeak-ng -q --ipa -v it ciao", "espeak-ng-ciao")]:
    # Start-up over espeak-ng's: its time over ours, so that above 1x is faster, as for throughput.
    print(f"| `{label}` | one word | {median(name) * 1000:.1f} ms | | {median('espeak-ng-ciao') / median(name):.2f}x |")
EOF
