#!/bin/sh
# Reliability runs, each bounded in time:
#   1. every fuzz target (clang, ASan + UBSan) for RELIABILITY_FUZZ_SECONDS (default 45) over its seeds and
#      regression inputs, read-only; new inputs go to a temporary directory;
#   2. the eight-thread test under ThreadSanitizer;
#   3. nlp-it under valgrind memcheck on the Italian fortunes, in a few large chunks and every output format;
#   4. nlp-it (release) on hostile inputs at full size (a megabyte word, 10 MB of digits, a million
#      comma-joined words, 300,000 words joined by each of several Unicode separators): exit 0, every word
#      in the output, peak memory within ten times that of the same number of bytes of the fortunes, and
#      growing by at most 16 bytes per input byte above nlp-it's own footprint;
#   5. 10 MB of random mixes through the C API's stream, nlp-it's file and pipe, and --jobs 1/2/7: the same bytes;
#   6. out of memory, single- and multi-threaded: every allocation call failing in turn (an LD_PRELOAD
#      allocator; a stride of them by default) and every address-space limit in 2 MB steps give the whole
#      output or exit 4 with "out of memory", never another exit, an abort or exit 0 with other bytes (a
#      crash inside libxml2 before 2.11, unsafe against failed allocations, is listed apart, not counted).
# Exits non-zero when anything fails. Crash inputs are kept in build/reliability-artifacts/.
# The builds go to the presets' own directories, or below RELIABILITY_BUILD_ROOT when it is set.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

fuzz_seconds=${RELIABILITY_FUZZ_SECONDS:-45}
fuzz_targets="scan converters stages lang_create nlp_it_text nlp_it_ssml"
fortunes=/usr/share/games/fortunes/it
artifacts="$root/build/reliability-artifacts"
builds=${RELIABILITY_BUILD_ROOT:-build}
fuzz_dir="$builds/fuzz"
tsan_dir="$builds/tsan"
debug_dir="$builds/debug"
release_dir="$builds/release"

work=$(mktemp -d "${TMPDIR:-/tmp}/nlp_it_reliability.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
failed=""

fail() {
    failed="$failed $1"
    echo "FAILED: $1"
}

# Runs a step quietly; on failure shows the end of its log.
quiet() {
    log="$work/$1.log"
    shift
    if ! "$@" >"$log" 2>&1; then
        tail -n 40 "$log"
        return 1
    fi
}

scripts/install-deps.sh

# ---- 1. fuzzing -------------------------------------------------------------------------------------------
echo "== reliability: fuzz targets, ${fuzz_seconds}s each (clang, ASan + UBSan)"
if quiet fuzz-configure cmake --preset fuzz -B "$fuzz_dir" && quiet fuzz-build cmake --build "$fuzz_dir"; then
    mkdir -p "$work/artifacts"
    for target in $fuzz_targets; do
        bin="$fuzz_dir/fuzz/fuzz_$target"
        if [ ! -x "$bin" ]; then
            fail "fuzz_$target (not built)"
            continue
        fi
        mkdir -p "$work/new/$target"
        log="$work/fuzz-$target.log"
        # The stages' every block comes from the host allocator, whose exact count the target checks;
        # LeakSanitizer's re-runs would only halve the inputs it gets through.
        leaks=1
        [ "$target" = stages ] && leaks=0
        if "$bin" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=30 -print_final_stats=1 \
            -detect_leaks="$leaks" \
            -artifact_prefix="$work/artifacts/$target-" \
            "$work/new/$target" "fuzz/corpus/$target" "fuzz/regressions/$target" >"$log" 2>&1; then
            runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
            echo "  $target: ${runs:-?} inputs, no failure"
        else
            grep -v '^#' "$log" | tail -n 40
            mkdir -p "$artifacts"
            for a in "$work/artifacts/$target-"*; do
                [ -e "$a" ] || continue
                cp "$a" "$artifacts/"
                echo "  input kept as $artifacts/$(basename "$a"); base64: $(base64 -w0 "$a" | cut -c1-2000)"
            done
            fail "fuzz_$target"
        fi
    done
else
    fail "fuzz build"
fi

# ---- 2. threads -------------------------------------------------------------------------------------------
echo "== reliability: eight threads on one language object (ThreadSanitizer)"
if quiet tsan-configure cmake --preset tsan -B "$tsan_dir" &&
    quiet tsan-build cmake --build "$tsan_dir" --target reliability_threads_test; then
    if TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" "$tsan_dir/tests/reliability/reliability_threads_test" \
        >"$work/tsan.log" 2>&1; then
        echo "  no race, results equal to a single-threaded run"
    else
        tail -n 60 "$work/tsan.log"
        fail "threads under ThreadSanitizer"
    fi
else
    fail "tsan build"
fi

# ---- 3. valgrind ------------------------------------------------------------------------------------------
echo "== reliability: nlp-it under valgrind memcheck on the Italian fortunes"
corpus="$work/fortunes.txt"
: >"$corpus"
for f in "$fortunes"/*; do
    case "$f" in *.dat | *.u8) continue ;; esac
    [ -f "$f" ] || continue
    # The files are UTF-8 or Latin-1; the "%" lines between fortunes become blank lines.
    if iconv -f UTF-8 -t UTF-8 "$f" >/dev/null 2>&1; then
        sed 's/^%$//' "$f" >>"$corpus"
    else
        iconv -f ISO-8859-1 -t UTF-8 "$f" | sed 's/^%$//' >>"$corpus"
    fi
done
if [ ! -s "$corpus" ]; then
    fail "no Italian corpus in $fortunes"
elif ! command -v valgrind >/dev/null; then
    fail "valgrind missing"
elif quiet debug-configure cmake --preset debug -B "$debug_dir" &&
    quiet debug-build cmake --build "$debug_dir" --target nlp-it NLP_IT; then
    split -n l/8 -d "$corpus" "$work/chunk."
    pids=""
    i=0
    for chunk in "$work"/chunk.*; do
        case $((i % 5)) in
            0) options="" label=tree ;;
            1) options="--format ipa" label=ipa ;;
            2) options="--format json" label=json ;;
            3) options="--transcribe" label=transcribe ;;
            4)
                # The same text as SSML: one paragraph per fortune, markup characters escaped, and the
                # control characters XML does not allow dropped.
                {
                    printf '<speak xml:lang="it-IT"><p>'
                    tr -d '\000-\010\013\014\016-\037' <"$chunk" |
                        sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's|^$|</p><p>|'
                    printf '</p></speak>\n'
                } >"$chunk.ssml"
                mv "$chunk.ssml" "$chunk"
                options="--ssml" label=ssml
                ;;
        esac
        # shellcheck disable=SC2086
        valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
            "$debug_dir/engine/nlp-it" $options -f "$chunk" >/dev/null 2>"$chunk.err" &
        pids="$pids $!:$chunk:$label"
        i=$((i + 1))
    done
    for entry in $pids; do
        pid=${entry%%:*}
        rest=${entry#*:}
        chunk=${rest%%:*}
        what=${rest#*:}
        if wait "$pid"; then
            echo "  $(basename "$chunk") ($what, $(wc -c <"$chunk") bytes): no error, no leak"
        else
            tail -n 40 "$chunk.err"
            fail "valgrind on $(basename "$chunk") ($what)"
        fi
    done
else
    fail "debug build"
fi

# ---- 4. memory on hostile input ------------------------------------------------------------------------
echo "== reliability: peak memory on hostile input against ordinary text (release)"
if [ ! -s "$corpus" ]; then
    fail "no Italian corpus for the memory comparison"
elif quiet release-configure cmake --preset release -B "$release_dir" &&
    quiet release-build cmake --build "$release_dir" --target nlp-it NLP_IT; then
    if ! python3 - "$release_dir/engine/nlp-it" "$corpus" "$work" <<'PY'; then
import os, resource, subprocess, sys
nlp_it, corpus, work = sys.argv[1:4]

def peak_kb(path):
    # Peak resident set of one run in a child of its own, so that the figures do not mix.
    code = ("import resource,subprocess,sys;"
            "r=subprocess.run([sys.argv[1],'--format','ipa','-f',sys.argv[2]],stdout=open(sys.argv[3],'wb'),"
            "stderr=subprocess.DEVNULL);"
            "print(r.returncode, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)")
    out = subprocess.run([sys.executable, "-c", code, nlp_it, path, path + ".out"], capture_output=True,
                         text=True).stdout.split()
    return int(out[0]), int(out[1]), open(path + ".out", encoding="utf-8").read()

def write(name, text):
    path = os.path.join(work, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path

ordinary_all = open(corpus, encoding="utf-8").read()
def ordinary(size):
    text = ordinary_all
    while len(text.encode()) < size:
        text += ordinary_all
    return text.encode()[:size].decode("utf-8", "ignore")

_, footprint, _ = peak_kb(write("tiny", "ciao\n"))
_, _, sette = peak_kb(write("sette", "7\n"))
_, _, parola = peak_kb(write("parola", "parola\n"))
ipa = lambda out: out.split(" ")[0].split("\n")[0]
cases = [("a megabyte word", "a" * (1 << 20) + ".\n", "a", 1 << 20),
         ("10 MB of digits", "7" * 10000000 + ".\n", ipa(sette), 10000000),
         ("a million comma-joined words", "parola," * 1000000 + "\n", ipa(parola), 1000000)]
for sep in ["\u3000", "\u2003", "\u2007", "\u200b", "\u0085", "\u2028"]:
    cases.append(("300,000 words joined by U+%04X" % ord(sep), sep.join(["parola"] * 300000) + ".\n",
                  ipa(parola), 300000))
bad = 0
for name, text, word, count in cases:
    path = write("hostile", text)
    code, peak, out = peak_kb(path)
    size = os.path.getsize(path)
    _, base, _ = peak_kb(write("ordinary", ordinary(size)))
    per_byte = (peak - footprint) * 1024 / size
    ok = code == 0 and out.count(word) == count and peak <= 10 * base and per_byte <= 16
    bad += not ok
    print("  %-36s %9d bytes: exit %d, %d of %d words, peak %6d KB (%.1fx the fortunes' %d KB), %.1f bytes "
          "per byte above the footprint%s"
          % (name, size, code, out.count(word), count, peak, peak / base, base, per_byte, "" if ok else "  FAILED"))
sys.exit(1 if bad else 0)
PY
        fail "memory on hostile input"
    fi
else
    fail "release build"
fi

# ---- 5. cuts ---------------------------------------------------------------------------------------------
echo "== reliability: 10 MB of random mixes, the same bytes however they are cut or shared out (release)"
if quiet cuts-build cmake --build "$release_dir" --target reliability_cuts_test nlp-it NLP_IT; then
    if NLP_IT_CUTS_BYTES=10000000 "$release_dir/tests/reliability/reliability_cuts_test" >"$work/cuts.log" 2>&1; then
        echo "  $(grep 'bytes of mixes compared' "$work/cuts.log")"
    else
        grep -v '^\[' "$work/cuts.log" | tail -n 40
        fail "cuts"
    fi
else
    fail "cuts build"
fi

# ---- 6. out of memory --------------------------------------------------------------------------------------
echo "== reliability: out of memory: each allocation failing in turn, and address-space limits (release)"
if quiet oom-build cmake --build "$release_dir" --target nlp-it NLP_IT nlp_it_fail_alloc; then
    injector="$release_dir/tests/reliability/libnlp_it_fail_alloc.so"
    # RELIABILITY_ALLOC_STRIDE=1 fails every allocation call in turn; by default about 3,000 of them a run.
    stride=${RELIABILITY_ALLOC_STRIDE:+--stride $RELIABILITY_ALLOC_STRIDE}
    # shellcheck disable=SC2086
    python3 scripts/alloc_failure_sweep.py "$release_dir/engine/nlp-it" "$injector" "$work" $stride ||
        fail "single allocation failures"
    python3 scripts/alloc_failure_sweep.py "$release_dir/engine/nlp-it" "$injector" "$work" --limits ||
        fail "address-space limits"
else
    fail "out-of-memory build"
fi

if [ -n "$failed" ]; then
    echo "== reliability: FAILED:$failed"
    exit 1
fi
echo "== reliability: all runs clean"
