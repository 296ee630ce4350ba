#!/bin/sh
# Corpus-scale runs of nlp-it beside espeak-ng, in one run: throughput of `nlp-it --lines --format ipa` on the
# fortunes-it corpus at --jobs 1 and on all cores against espeak-ng through GNU parallel on the same cores,
# and nlp-it's peak memory from 10 MB to 1 GB of input (line records and plain text).
# Usage: bench/corpus_throughput.sh [BUILD_DIR] [LARGEST_MB]   (default build/release, 1000)
# Prints a Markdown table. Each figure is the median of three runs; the sides alternate, so both see the
# same machine load.
set -eu
build=${1:-build/release}
largest=${2:-1000}
nlp="$build/engine/nlp-it"
[ -x "$nlp" ] || { echo "no $nlp: cmake --preset release && cmake --build --preset release" >&2; exit 1; }
command -v espeak-ng >/dev/null && command -v parallel >/dev/null || {
    echo "needs espeak-ng and parallel (scripts/install-deps.sh --bench)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cores=$(nproc)

# The corpus: every Italian fortune file, in name order.
for f in $(ls /usr/share/games/fortunes/it/* | grep -v '\.' | sort); do cat "$f"; done > "$work/fortunes.txt"
repeat() { # FILE TIMES OUT
    i=0; : > "$3"; while [ $i -lt "$2" ]; do cat "$1" >> "$3"; i=$((i + 1)); done
}
repeat "$work/fortunes.txt" 8 "$work/nlp.txt"
repeat "$work/fortunes.txt" 2 "$work/espeak.txt"
chars() { wc -m < "$1" | tr -d ' '; }

seconds() { # COMMAND...: wall seconds of one run, output dropped
    start=$(date +%s.%N)
    "$@" > /dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}
median3() { printf '%s\n' "$@" | sort -g | sed -n 2p; }

nlp_run() { "$nlp" --lines --format ipa --jobs "$1" < "$work/nlp.txt"; }
espeak_run() {
    parallel --will-cite --pipe --keep-order --block 256k -j "$1" espeak-ng -q --ipa -v it < "$work/espeak.txt"
}

nlp_chars=$(chars "$work/nlp.txt")
espeak_chars=$(chars "$work/espeak.txt")
echo "Machine: $(nproc) CPUs by nproc, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start; $(date -u +%FT%TZ)."
echo
echo "| jobs | nlp-it --lines --format ipa, chars/s | espeak-ng through GNU parallel, chars/s | nlp-it / espeak-ng | nlp-it scaling over --jobs 1 |"
echo "|---|---|---|---|---|"
one=""
for jobs in 1 2 4 8 "$cores"; do
    a1=$(seconds nlp_run "$jobs"); b1=$(seconds espeak_run "$jobs")
    a2=$(seconds nlp_run "$jobs"); b2=$(seconds espeak_run "$jobs")
    a3=$(seconds nlp_run "$jobs"); b3=$(seconds espeak_run "$jobs")
    a=$(median3 "$a1" "$a2" "$a3"); b=$(median3 "$b1" "$b2" "$b3")
    nr=$(echo "$nlp_chars / $a" | bc -l); er=$(echo "$espeak_chars / $b" | bc -l)
    [ -n "$one" ] || one=$nr
    printf '| %s | %.2f M | %.2f M | %.1fx | %.2fx (target >= %.2fx) |\n' "$jobs" "$(echo "$nr / 1000000" | bc -l)" \
        "$(echo "$er / 1000000" | bc -l)" "$(echo "$nr / $er" | bc -l)" "$(echo "$nr / $one" | bc -l)" \
        "$(echo "0.75 * ($jobs > 8 ? 8 : $jobs)" | bc -l)"
done

# Peak memory: the same text, ever larger. Line records on all cores, plain text on one.
echo
echo "| input | --lines --jobs 0 peak RSS | plain text (one stream) peak RSS |"
echo "|---|---|---|"
peak() { # ARGS...: the maximum resident set in MiB
    /usr/bin/time -f '%M' "$nlp" "$@" < "$work/big.txt" 2>&1 >/dev/null | tail -1 | awk '{printf "%.1f MiB", $1 / 1024}'
}
for size in 10 100 1000; do
    [ "$size" -le "$largest" ] || break
    : > "$work/big.txt"
    while [ "$(stat -c %s "$work/big.txt")" -lt $((size * 1024 * 1024)) ]; do cat "$work/fortunes.txt" >> "$work/big.txt"; done
    printf '| %s MB | %s | %s |\n' "$size" "$(peak --lines --format ipa --jobs 0)" "$(peak --format ipa)"
done
