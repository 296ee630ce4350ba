#!/bin/sh
# Profiles our side of each comparison with callgrind: instructions per function while the benchmark
# loop runs (input making and set-up left out), top functions of each printed to build/bench-prof/profile.
# Usage: bench/profile.sh [name...]
#   names: xn xord xnd sayas xn4 scan pipeline token2word word2phone word2phrase (default: all)
# perf needs hardware counters, which virtual machines often lack; callgrind needs none.
set -eu
cd "$(dirname "$0")/.."
build=build/bench-prof
out=$build/profile
top="${NLP_IT_PROFILE_TOP:-25}"

cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release -DNLP_IT_BUILD_BENCH=ON -DNLP_IT_BUILD_TESTS=OFF \
    "-DCMAKE_CXX_FLAGS_RELEASE=-O3 -DNDEBUG -g -fno-omit-frame-pointer" "-DCMAKE_C_FLAGS_RELEASE=-O3 -DNDEBUG -g" \
    >/dev/null
targets="converters_bench scan_bench pipeline_bench stages_bench"
# shellcheck disable=SC2086
cmake --build $build --target $targets >/dev/null
mkdir -p "$out"

# A part of the corpus keeps the pipeline's run under valgrind short; the profile's shape is the same.
small=$out/fortunes-small
rm -rf "$small"
mkdir -p "$small"
for f in computer leggi; do cp "${NLP_IT_BENCH_FORTUNES:-/usr/share/games/fortunes/it}/$f" "$small/"; done

# name binary filter function-to-collect [environment]
profile() {
    name=$1 bin=$2 filter=$3 collect=$4
    shift 4
    env "$@" valgrind --tool=callgrind --callgrind-out-file="$out/$name.callgrind" --toggle-collect="$collect" \
        "$build/bench/$bin" --benchmark_filter="$filter" --benchmark_min_time=0 >"$out/$name.log" 2>&1
    callgrind_annotate --auto=no --inclusive=no "$out/$name.callgrind" 2>/dev/null | sed -n '/^Ir/,$p' |
        head -n $((top + 4)) >"$out/$name.self.txt"
    callgrind_annotate --auto=no --inclusive=yes "$out/$name.callgrind" 2>/dev/null | sed -n '/^Ir/,$p' |
        head -n $((top + 4)) >"$out/$name.inclusive.txt"
}

names="${*:-xn xord xnd sayas xn4 scan pipeline token2word word2phone word2phrase}"
for n in $names; do
    case $n in
        xn) profile xn converters_bench '^converters/xn/1e12$' '*ourConverter*' & ;;
        xord) profile xord converters_bench '^converters/xord/1e12$' '*ourConverter*' & ;;
        xnd) profile xnd converters_bench '^converters/xnd/1e12$' '*ourConverter*' & ;;
        sayas) profile sayas converters_bench '^converters/sayas_cardinal/1e12$' '*ourSayAsCardinal*' & ;;
        xn4) profile xn4 converters_bench '^converters/xn/1e4$' '*ourConverter*' & ;;
        scan) profile scan scan_bench '^scan/nlp_it$' '*moduleScan*' & ;;
        pipeline) profile pipeline pipeline_bench '^pipeline/nlp_it$' '*oursPass*' NLP_IT_BENCH_FORTUNES="$small" & ;;
        token2word) profile token2word stages_bench '^BM_Token2Word/10000/' 'IT_Token2Word' & ;;
        word2phone) profile word2phone stages_bench '^BM_Word2Phone/10000/' 'IT_Word2Phone' & ;;
        word2phrase) profile word2phrase stages_bench '^BM_Word2Phrase/10000/' 'IT_Word2Phrase' & ;;
        *) echo "profile: unknown name $n" >&2 ;;
    esac
done
wait
for n in $names; do
    [ -f "$out/$n.self.txt" ] || continue
    echo "== $n (self instructions)"
    cat "$out/$n.self.txt"
done
