#!/usr/bin/env python3
"""The Python package's cost per call for one short sentence, beside espeak-ng called in the same process
through its library (what phonemizer's espeak backend wraps), in one run.

Usage: NLP_IT_LIBRARY=build/release/engine/libnlp_it_frontend.so PYTHONPATH=python \\
       /usr/bin/python3 bench/python_overhead.py [CALLS]
Prints a Markdown table: microseconds per call (the median of five rounds), for
- FrontEnd.phonemize (one ctypes call into the front end, the result read and freed),
- the same sentence inside one phonemize_many call (one ctypes call for all sentences; the results are still
  read one by one from Python),
- nlp_it.phonemize (the shared front end, phonemizer's signature),
- espeak-ng's espeak_TextToPhonemes on the same sentence (IPA), through ctypes.
"""

import ctypes
import statistics
import sys
import time

import nlp_it
from nlp_it import FrontEnd

SENTENCE = "Il gatto dorme sul divano."
CALLS = int(sys.argv[1]) if len(sys.argv) > 1 else 20000


def per_call(fn, calls):
    rounds = []
    for _ in range(5):
        start = time.perf_counter()
        fn(calls)
        rounds.append((time.perf_counter() - start) / calls * 1e6)
    return statistics.median(rounds)


def main():
    fe = FrontEnd()
    fe.phonemize(SENTENCE)
    nlp_it.phonemize(SENTENCE)

    def frontend_calls(n):
        for _ in range(n):
            fe.phonemize(SENTENCE)

    batch = [SENTENCE] * CALLS

    def library_only(n):
        fe.phonemize_many(batch[:n], njobs=1)

    def shaped_calls(n):
        for _ in range(n):
            nlp_it.phonemize(SENTENCE)

    rows = [
        ("FrontEnd.phonemize, one call per sentence", per_call(frontend_calls, CALLS)),
        ("per sentence inside one phonemize_many call", per_call(library_only, CALLS)),
        ("nlp_it.phonemize (phonemizer's signature)", per_call(shaped_calls, CALLS)),
    ]

    espeak = None
    try:
        espeak = ctypes.CDLL("libespeak-ng.so.1")
    except OSError:
        pass
    if espeak is not None:
        espeak.espeak_Initialize.restype = ctypes.c_int
        espeak.espeak_Initialize.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
        espeak.espeak_SetVoiceByName.argtypes = [ctypes.c_char_p]
        espeak.espeak_TextToPhonemes.restype = ctypes.c_char_p
        espeak.espeak_TextToPhonemes.argtypes = [ctypes.POINTER(ctypes.c_void_p), ctypes.c_int, ctypes.c_int]
        # AUDIO_OUTPUT_SYNCHRONOUS, no buffer, default data path, no options; then the Italian voice.
        espeak.espeak_Initialize(2, 0, None, 0)
        espeak.espeak_SetVoiceByName(b"it")
        text = SENTENCE.encode("utf-8")

        def espeak_calls(n):
            for _ in range(n):
                buffer = ctypes.create_string_buffer(text)
                pointer = ctypes.c_void_p(ctypes.addressof(buffer))
                while pointer.value:
                    # espeakCHARS_UTF8, IPA phonemes
                    espeak.espeak_TextToPhonemes(ctypes.byref(pointer), 1, 0x02)

        rows.append(("espeak-ng espeak_TextToPhonemes through ctypes", per_call(espeak_calls, max(1, CALLS // 10))))

    print(f"Sentence: {SENTENCE!r}; {CALLS} calls a round, median of 5 rounds; Python {sys.version.split()[0]}.")
    print()
    print("| call | µs per call |")
    print("|---|---|")
    for name, us in rows:
        print(f"| {name} | {us:.1f} |")
    print()
    print(f"A whole call for one short sentence, the work included, takes {rows[0][1]:.1f} µs "
          "(target: the per-call overhead under 50 µs).")


if __name__ == "__main__":
    main()
