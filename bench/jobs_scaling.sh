#!/bin/sh
# How `nlp-it --lines --format ipa --jobs N` scales: 1, 2, 4 and 8 jobs side by side in one run, on the
# fortunes-it corpus repeated to about SIZE_MB, so that a run lasts seconds even at 8 jobs.
# Usage: bench/jobs_scaling.sh [BUILD_DIR] [SIZE_MB] [BASELINE_COMMAND]
#   (default build/release, 50; BASELINE_COMMAND, e.g. "/tmp/old/nlp-it --module /tmp/old/libNLP_IT.so",
#   is run beside the build's nlp-it, alternating, so both see the same machine load)
# Prints a Markdown table: wall and CPU seconds, throughput, speed-up over one job, peak resident memory,
# and the load average sampled during each run (the machine may be shared).
set -eu
build=${1:-build/release}
size=${2:-50}
baseline=${3:-}
nlp="$build/engine/nlp-it"
[ -x "$nlp" ] || { echo "no $nlp: cmake --preset release && cmake --build --preset release" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for f in $(ls /usr/share/games/fortunes/it/* | grep -v '\.' | sort); do cat "$f"; done > "$work/fortunes.txt"
: > "$work/in.txt"
while [ "$(stat -c %s "$work/in.txt")" -lt $((size * 1024 * 1024)) ]; do cat "$work/fortunes.txt" >> "$work/in.txt"; done
chars=$(wc -m < "$work/in.txt" | tr -d ' ')

# COMMAND...: "wall cpu peak_kib" of one run, output dropped.
timed() {
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" < "$work/in.txt" > /dev/null
    awk '{printf "%s %.2f %s\n", $1, $2 + $3, $4}' "$work/time"
}
load() { cut -d' ' -f1 /proc/loadavg; }

echo "Machine: $(nproc) CPUs by nproc; load average $(cut -d' ' -f1-3 /proc/loadavg) at the start; $(date -u +%FT%TZ)."
echo "Input: the fortunes-it corpus repeated to $(($(stat -c %s "$work/in.txt") / 1048576)) MiB ($chars characters)."
echo
echo "| build | jobs | wall s | CPU s | M chars/s | over 1 job | peak RSS | load avg after |"
echo "|---|---|---|---|---|---|---|---|"
for jobs in 1 2 4 8; do
    for side in new ${baseline:+old}; do
        if [ "$side" = new ]; then cmd="$nlp"; else cmd="$baseline"; fi
        # shellcheck disable=SC2086
        r=$(timed $cmd --lines --format ipa --jobs "$jobs")
        wall=${r%% *}; rest=${r#* }; cpu=${rest%% *}; peak=${rest#* }
        rate=$(echo "$chars / $wall / 1000000" | bc -l)
        eval "one=\${one_$side:-}"
        [ -n "$one" ] || { one=$rate; eval "one_$side=$rate"; }
        printf '| %s | %s | %.2f | %.2f | %.2f | %.2fx | %.0f MiB | %s |\n' "$side" "$jobs" "$wall" "$cpu" "$rate" \
            "$(echo "$rate / $one" | bc -l)" "$(echo "$peak / 1024" | bc -l)" "$(load)"
    done
done
