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
repeat "$work/fortunes.txt" 4 "$work/nlp.txt"
repeat "$work/fortunes.txt" 1 "$work/espeak.txt"
chars() { wc -m < "$1" | tr -d ' '; }

timed() { # COMMAND...: "wall cpu" seconds of one run (cpu: user + system of it and its children), output dropped
    /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" > /dev/null
    awk '{printf "%s %s\n", $1, $2 + $3}' "$work/time"
}
median3() { printf '%s\n' "$@" | sort -g | sed -n 2p; }

nlp_chars=$(chars "$work/nlp.txt")
espeak_chars=$(chars "$work/espeak.txt")
echo "Machine: $(nproc) CPUs by nproc, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start; $(date -u +%FT%TZ)."
echo "nlp-it reads the fortunes-it corpus 4 times ($nlp_chars characters), espeak-ng once ($espeak_chars)."
echo
echo "| jobs | nlp-it chars/s | nlp-it CPU s / wall s | espeak-ng chars/s | espeak-ng CPU s / wall s | nlp-it / espeak-ng | nlp-it over --jobs 1 | target |"
echo "|---|---|---|---|---|---|---|---|"
one=""
for jobs in 1 8 "$cores"; do
    r1=$(timed sh -c "\"$nlp\" --lines --format ipa --jobs $jobs < \"$work/nlp.txt\"")
    e1=$(timed sh -c "parallel --will-cite --pipe --keep-order --block 256k -j $jobs espeak-ng -q --ipa -v it --stdin < \"$work/espeak.txt\"")
    r2=$(timed sh -c "\"$nlp\" --lines --format ipa --jobs $jobs < \"$work/nlp.txt\"")
    e2=$(timed sh -c "parallel --will-cite --pipe --keep-order --block 256k -j $jobs espeak-ng -q --ipa -v it --stdin < \"$work/espeak.txt\"")
    r3=$(timed sh -c "\"$nlp\" --lines --format ipa --jobs $jobs < \"$work/nlp.txt\"")
    e3=$(timed sh -c "parallel --will-cite --pipe --keep-order --block 256k -j $jobs espeak-ng -q --ipa -v it --stdin < \"$work/espeak.txt\"")
    a=$(median3 "$(echo $r1 | cut -d' ' -f1)" "$(echo $r2 | cut -d' ' -f1)" "$(echo $r3 | cut -d' ' -f1)")
    b=$(median3 "$(echo $e1 | cut -d' ' -f1)" "$(echo $e2 | cut -d' ' -f1)" "$(echo $e3 | cut -d' ' -f1)")
    ac=$(echo $r2 | cut -d' ' -f2); bc_=$(echo $e2 | cut -d' ' -f2)
    nr=$(echo "$nlp_chars / $a" | bc -l); er=$(echo "$espeak_chars / $b" | bc -l)
    [ -n "$one" ] || one=$nr
    capped=$jobs; [ "$capped" -gt 8 ] && capped=8
    printf '| %s | %.2f M | %.1f / %.2f | %.3f M | %.1f / %.2f | %.1fx | %.2fx | >= %.2fx cores, >= 8x espeak-ng |\n' \
        "$jobs" "$(echo "$nr / 1000000" | bc -l)" "$ac" "$a" "$(echo "$er / 1000000" | bc -l)" "$bc_" "$b" \
        "$(echo "$nr / $er" | bc -l)" "$(echo "$nr / $one" | bc -l)" "$(echo "0.75 * $capped" | bc -l)"
done

# Peak memory: the same text, ever larger. Line records on all cores, plain text on one.
echo
echo "| input | --lines --jobs 0 | --lines --jobs 1 | plain text, one stream | --lines --jobs 1 --no-system-lexicon |"
echo "|---|---|---|---|---|"
peak() { # ARGS...: the maximum resident set in MiB
    /usr/bin/time -f '%M' "$nlp" "$@" < "$work/big.txt" 2>&1 >/dev/null | tail -1 | awk '{printf "%.1f MiB", $1 / 1024}'
}
for size in 10 100 1000; do
    [ "$size" -le "$largest" ] || break
    : > "$work/big.txt"
    while [ "$(stat -c %s "$work/big.txt")" -lt $((size * 1024 * 1024)) ]; do cat "$work/fortunes.txt" >> "$work/big.txt"; done
    # At 1000 MB only line records on all cores and the plain stream, which show the flat line.
    if [ "$size" -ge 1000 ]; then
        printf '| %s MB | %s | - | %s | - |\n' "$size" "$(peak --lines --format ipa --jobs 0)" \
            "$(peak --format ipa)"
    else
        printf '| %s MB | %s | %s | %s | %s |\n' "$size" "$(peak --lines --format ipa --jobs 0)" \
            "$(peak --lines --format ipa --jobs 1)" "$(peak --format ipa)" "$(peak --lines --format ipa --no-system-lexicon)"
    fi
done
