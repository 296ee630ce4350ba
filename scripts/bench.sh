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
targets="converters_bench scan_bench pipeline_bench stages_bench"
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
cpu=none
if command -v taskset >/dev/null 2>&1; then
    cpu="${NLP_IT_BENCH_CPU:-$(($(nproc) - 1))}"
    pin="taskset -c $cpu"
fi
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)

for b in $targets; do
    echo "== $b" >&2
    # Random interleaving spreads the repetitions of all benchmarks of a binary over the run, so a
    # burst of load on the machine touches both sides of a ratio alike.
    $pin "$bin/$b" \
        --benchmark_filter="$filter" \
        --benchmark_repetitions="$reps" \
        --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true \
        --benchmark_context=repetitions="$reps",pinned_cpu="$cpu",commit="$commit" \
        --benchmark_out="$out/$b.json" --benchmark_out_format=json >"$out/$b.txt"
done

# Instructions per word of each stage, counted by callgrind inside the stage function alone: a figure that
# machine load and cache sizes do not move, beside the timed growth.
instructions=""
if command -v valgrind >/dev/null 2>&1 && [ "${NLP_IT_BENCH_INSTRUCTIONS:-1}" = 1 ]; then
    echo "== stage instructions (callgrind)" >&2
    mkdir -p "$out/instructions"
    for c in Token2Word:IT_Token2Word Word2Phone:IT_Word2Phone Word2Phrase:IT_Word2Phrase \
        Word2PhraseEmptyNames:IT_Word2Phrase; do
        name=${c%%:*}
        fn=${c##*:}
        for n in 1000 10000 100000; do
            valgrind --tool=callgrind --callgrind-out-file="$out/instructions/BM_$name.$n.callgrind" \
                --toggle-collect="$fn" "$bin/stages_bench" --benchmark_filter="^BM_$name/$n/" \
                --benchmark_min_time=0 --benchmark_format=json \
                >"$out/instructions/BM_$name.$n.json" 2>/dev/null &
        done
    done
    wait
    instructions="--instructions $out/instructions"
fi

# shellcheck disable=SC2086
python3 bench/report.py $doc $instructions "$out"/*.json | tee "$out/table.md"

# Pronunciation against the Italian Festival lexicon and espeak-ng (needs festlex-ifd).
if [ -f /usr/share/festival/dicts/ifd/lex.out ]; then
    cmake --build --preset bench --target nlp-it >/dev/null
    echo "== pronunciation" >&2
    python3 bench/pronunciation_eval.py --nlp-it build/bench/engine/nlp-it | tee "$out/pronunciation.md"
fi
