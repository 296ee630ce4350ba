#!/bin/sh
# Builds the Release benchmarks and runs every comparison, then prints one table of figures and ratios.
# Usage: scripts/bench.sh [--doc]      --doc also writes the table into bench/PERFORMANCE.md
# Environment: NLP_IT_BENCH_REPETITIONS (default 5), NLP_IT_BENCH_CPU (the core to pin to; default the
# last one), NLP_IT_BENCH_FILTER (a Google Benchmark filter, default all).
set -eu
cd "$(dirname "$0")/.."

doc=""
[ "${1:-}" = "--doc" ] && doc="--doc bench/PERFORMANCE.md"

scripts/install-deps.sh --bench

cmake --preset bench >/dev/null
targets="converters_bench scan_bench pipeline_bench"
[ -f bench/stages_bench.cpp ] && targets="$targets stages_bench"
# shellcheck disable=SC2086
cmake --build --preset bench --target $targets

bin=build/bench/bench
out=build/bench/results
rm -rf "$out"
mkdir -p "$out"

reps="${NLP_IT_BENCH_REPETITIONS:-5}"
filter="${NLP_IT_BENCH_FILTER:-.}"
# One core for every side: the comparisons are of single-threaded work.
pin=""
if command -v taskset >/dev/null 2>&1; then
    cpu="${NLP_IT_BENCH_CPU:-$(($(nproc) - 1))}"
    pin="taskset -c $cpu"
fi

for b in $targets; do
    echo "== $b" >&2
    # Random interleaving spreads the repetitions of all benchmarks of a binary over the run, so a
    # burst of load on the machine touches both sides of a ratio alike.
    $pin "$bin/$b" \
        --benchmark_filter="$filter" \
        --benchmark_repetitions="$reps" \
        --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true \
        --benchmark_context=repetitions="$reps" \
        --benchmark_out="$out/$b.json" --benchmark_out_format=json >"$out/$b.txt"
done

# shellcheck disable=SC2086
python3 bench/report.py $doc "$out"/*.json | tee "$out/table.md"
