#!/bin/sh
# How `nlp-it --format ipa --jobs N` scales: 1, 2, 4 and 8 jobs side by side in one run, in both ways the
# command spreads work (`--lines`, batches of records; plain text, paragraphs gathered into jobs), on the
# fortunes-it corpus repeated to about SIZE_MB, so that a run lasts seconds even at 8 jobs.
# Usage: bench/jobs_scaling.sh [BUILD_DIR] [SIZE_MB] [BASELINE_COMMAND]
#   (default build/release, 50; BASELINE_COMMAND, e.g. "/tmp/old/nlp-it --module /tmp/old/libNLP_IT.so",
#   is run beside the build's nlp-it, alternating, so both see the same machine load)
# Environment: NLP_IT_JOBS_RUNS (default 3) runs of each row, the one of median wall time shown;
# NLP_IT_JOBS_MODES (default "lines text"); NLP_IT_JOBS_INSTRUCTIONS=1 also counts the instructions of
# 1 and 8 jobs with callgrind over the corpus's first MiB (what threads add, whatever the machine's load).
# Prints Markdown tables: wall and CPU seconds, throughput, speed-up over one job, CPU over one job's CPU,
# peak resident memory and the load average around each row. On a shared machine the wall-clock speed-up
# is bounded by the cores the load leaves free; CPU seconds that stay those of one job show that the jobs
# themselves do not contend.
set -eu
build=${1:-build/release}
size=${2:-50}
baseline=${3:-}
runs=${NLP_IT_JOBS_RUNS:-3}
modes=${NLP_IT_JOBS_MODES:-lines text}
nlp="$build/engine/nlp-it"
[ -x "$nlp" ] || { echo "no $nlp: cmake --preset release && cmake --build --preset release" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The corpus: the Italian fortune files in name order, without the .dat indexes and links.
for f in $(ls /usr/share/games/fortunes/it/* | sort); do
    case $f in *.*) ;; *) [ -L "$f" ] || cat "$f" ;; esac
done > "$work/fortunes.txt"
: > "$work/lines.txt"
while [ "$(stat -c %s "$work/lines.txt")" -lt $((size * 1024 * 1024)) ]; do
    cat "$work/fortunes.txt" >> "$work/lines.txt"
done
# Plain text is cut into jobs at blank lines: each fortune ("%" line between) a paragraph.
sed 's/^%$//' "$work/lines.txt" > "$work/text.txt"
chars=$(wc -m < "$work/lines.txt" | tr -d ' ')

# MODE COMMAND...: "wall cpu peak_kib" of one run, output dropped.
timed() {
    mode=$1
    shift
    flag=""
    [ "$mode" = lines ] && flag=--lines
    # shellcheck disable=SC2086
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" $flag < "$work/$mode.txt" > /dev/null
    awk '{printf "%s %.2f %s\n", $1, $2 + $3, $4}' "$work/time"
}
# The run of median wall time among $runs.
median_run() {
    i=0
    : > "$work/runs"
    while [ $i -lt "$runs" ]; do
        timed "$@" >> "$work/runs"
        i=$((i + 1))
    done
    sort -n "$work/runs" | sed -n "$(((runs + 1) / 2))p"
}
load() { cut -d' ' -f1 /proc/loadavg; }

echo "Machine: $(nproc) CPUs by nproc; load average $(cut -d' ' -f1-3 /proc/loadavg) at the start; $(date -u +%FT%TZ);"
echo "commit $(git -C "$(dirname "$0")" rev-parse --short HEAD 2>/dev/null || echo unknown)."
echo "Input: the fortunes-it corpus repeated to $(($(stat -c %s "$work/lines.txt") / 1048576)) MiB ($chars characters);"
echo "each row is the run of median wall time of $runs; CPU is user + system."
for mode in $modes; do
    echo
    if [ "$mode" = lines ]; then
        echo "\`nlp-it --lines --format ipa --jobs N\` (a record a line, batches of records):"
    else
        echo "\`nlp-it --format ipa --jobs N\` on plain text (paragraphs gathered into jobs):"
    fi
    echo
    echo "| build | jobs | wall s | CPU s | M chars/s | over 1 job | CPU over 1 job | peak RSS | load avg before, after |"
    echo "|---|---|---|---|---|---|---|---|---|"
    unset one_new one_old cpu_new cpu_old
    for jobs in 1 2 4 8; do
        for side in new ${baseline:+old}; do
            if [ "$side" = new ]; then cmd="$nlp"; else cmd="$baseline"; fi
            before=$(load)
            # shellcheck disable=SC2086
            r=$(median_run "$mode" $cmd --format ipa --jobs "$jobs")
            wall=${r%% *}; rest=${r#* }; cpu=${rest%% *}; peak=${rest#* }
            rate=$(echo "$chars / $wall / 1000000" | bc -l)
            eval "one=\${one_$side:-}; cpu1=\${cpu_$side:-}"
            [ -n "$one" ] || { one=$rate; cpu1=$cpu; eval "one_$side=$rate; cpu_$side=$cpu"; }
            printf '| %s | %s | %.2f | %.2f | %.2f | %.2fx | %.2fx | %.0f MiB | %s, %s |\n' "$side" "$jobs" \
                "$wall" "$cpu" "$rate" "$(echo "$rate / $one" | bc -l)" "$(echo "$cpu / $cpu1" | bc -l)" \
                "$(echo "$peak / 1024" | bc -l)" "$before" "$(load)"
        done
    done
done

if [ "${NLP_IT_JOBS_INSTRUCTIONS:-0}" = 1 ] && command -v valgrind >/dev/null 2>&1; then
    head -c 1048576 "$work/lines.txt" > "$work/lines_small.txt"
    head -c 1048576 "$work/text.txt" > "$work/text_small.txt"
    for mode in $modes; do
        for jobs in 1 8; do
            flag=""
            [ "$mode" = lines ] && flag=--lines
            # shellcheck disable=SC2086
            valgrind --tool=callgrind --callgrind-out-file=/dev/null "$nlp" $flag --format ipa --jobs $jobs \
                < "$work/${mode}_small.txt" > /dev/null 2> "$work/cg.$mode.$jobs" &
        done
    done
    wait
    echo
    echo "Instructions over the first MiB (callgrind, all threads):"
    echo
    echo "| mode | 1 job | 8 jobs | 8 over 1 |"
    echo "|---|---|---|---|"
    for mode in $modes; do
        i1=$(sed -n 's/.*Collected : //p' "$work/cg.$mode.1")
        i8=$(sed -n 's/.*Collected : //p' "$work/cg.$mode.8")
        printf '| %s | %.1f M | %.1f M | %.3fx |\n' "$mode" "$(echo "$i1 / 1000000" | bc -l)" \
            "$(echo "$i8 / 1000000" | bc -l)" "$(echo "$i8 / $i1" | bc -l)"
    done
fi
