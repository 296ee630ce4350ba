#!/usr/bin/env python3
"""Speech heard back: a recogniser transcribes the waves of several Italian text-to-speech systems, and the
word error rate against each sentence's spoken form says how much of the text came across.

Systems (each on bench/speech_sentences.tsv):
  a  nlp-it --wav with the pc voice (this front end, its prosody, Festival's diphones)
  b  Festival's own Italian front end with the same voice: text2wave -eval "(voice_pc_diphone)"
  c  espeak-ng's Italian voice
  d  piper fed nlp-it's espeak-notation phoneme IDs, and e  piper with its own espeak-ng phonemes, when an
     Italian piper voice (rhasspy/piper-voices it_IT-paola-medium or it_IT-riccardo-x_low) can be had and
     nlp-it has --format ids

The recogniser is Whisper (openai/whisper-small by default) through transformers, loaded by name, on the CPU.
Set up once:  python3 -m venv venv && venv/bin/pip install torch==2.13.0 && venv/bin/pip install transformers
soundfile num2words huggingface_hub piper-tts
Run:  venv/bin/python bench/speech_eval.py --nlp-it build/release/engine/nlp-it [--model openai/whisper-base]

Both the reference and every transcript go through the same normalisation before scoring: lower case, no
punctuation, apostrophes split words (l'otto: l otto), digits, %, currency signs and clock times written as
words (num2words), and every number word cut into its parts (duemilaventuno: due mila venti uno), so that
"2021", "duemilaventuno" and "due mila ventuno" all count the same.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time
from collections import defaultdict

HERE = os.path.dirname(os.path.abspath(__file__))
PIPER_VOICES = ["it/it_IT/paola/medium/it_IT-paola-medium", "it/it_IT/riccardo/x_low/it_IT-riccardo-x_low"]


def read_sentences(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cls, text, spoken = line.split("\t")
            rows.append((cls, text, spoken))
    return rows


# ---- normalisation ----------------------------------------------------------------------------------------

NUMBER_PARTS = sorted(
    """zero uno una un due tre tré quattro cinque sei sette otto nove dieci undici dodici tredici quattordici
    quindici sedici diciassette diciotto diciannove venti vent trenta trent quaranta quarant cinquanta cinquant
    sessanta sessant settanta settant ottanta ottant novanta novant cento mille mila milione milioni miliardo
    miliardi""".split(),
    key=len,
    reverse=True,
)
ELIDED = {"vent": "venti", "trent": "trenta", "quarant": "quaranta", "cinquant": "cinquanta",
          "sessant": "sessanta", "settant": "settanta", "ottant": "ottanta", "novant": "novanta",
          "tré": "tre", "un": "uno", "una": "uno", "mille": "mila"}


def number_parts(word):
    """The parts of a number word, or None when the word is not one."""
    parts, at = [], 0
    while at < len(word):
        for p in NUMBER_PARTS:
            if word.startswith(p, at):
                parts.append(ELIDED.get(p, p))
                at += len(p)
                break
        else:
            return None
    return parts


def spell_numbers(text):
    from num2words import num2words

    def words(n, **kw):
        try:
            return " " + num2words(n, lang="it", **kw) + " "
        except Exception:
            return " " + n + " "

    text = re.sub(r"(\d)\.(\d{3})\b", r"\1\2", text)  # 2.000
    text = re.sub(r"(\d)\.(\d{3})\b", r"\1\2", text)
    # Telephone numbers and codes: a leading zero, or six digits and more, digit by digit.
    text = re.sub(r"\b(0\d+|\d{6,})\b", lambda m: " ".join(words(int(d)) for d in m.group(1)), text)
    # Prices: 12,50 euro and € 12,50 are twelve euro and fifty.
    text = re.sub(r"€\s*(\d+),(\d{2})\b", r"\1 euro e \2", text)
    text = re.sub(r"(\d+),(\d{2})\s*(?:euro|€)", r"\1 euro e \2", text)
    text = re.sub(r"\b(\d{1,2})[:.](\d{2})\b", lambda m: words(int(m.group(1))) +
                  ("" if m.group(2) == "00" else " e " + words(int(m.group(2)))), text)
    text = re.sub(r"(\d+),(\d+)", lambda m: words(int(m.group(1))) + " virgola " +
                  " ".join(words(int(d)) for d in (m.group(2) if m.group(2).startswith("0") else [m.group(2)])), text)
    text = re.sub(r"(\d+)\s*[°ºª]", lambda m: words(int(m.group(1)), to="ordinal"), text)
    text = re.sub(r"€\s*([\w ]+?)(?=[,.;:!?]|$| [a-z])", r" \1 euro ", text)
    text = text.replace("%", " per cento ").replace("€", " euro ")
    return re.sub(r"\d+", lambda m: words(int(m.group(0))), text)


def normalise(text):
    text = spell_numbers(text.lower().replace("’", "'"))
    text = re.sub(r"[^\w'àèéìíòóùú]+", " ", text).replace("'", " ")
    out = []
    for w in text.split():
        parts = number_parts(w)
        out.extend(parts if parts else [w])
    return out


def edit_distance(ref, hyp):
    prev = list(range(len(hyp) + 1))
    for i, r in enumerate(ref, 1):
        cur = [i] + [0] * len(hyp)
        for j, h in enumerate(hyp, 1):
            cur[j] = min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (r != h))
        prev = cur
    return prev[-1]


# ---- the systems ------------------------------------------------------------------------------------------

def run(cmd, **kw):
    return subprocess.run(cmd, check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)


def write_silence(path, seconds=0.2):
    import wave

    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(16000)
        w.writeframes(b"\0\0" * int(16000 * seconds))


def to_16k(src, dst):
    run(["sox", src, "-r", "16000", "-c", "1", "-b", "16", dst])


def synth_ours(args, text, out):
    run([args.nlp_it, "--voice", "pc", "--wav", out, "--", text])


def synth_festival(args, text, out):
    # Festival's Italian front end reads Latin-1.
    run(["text2wave", "-eval", "(voice_pc_diphone)", "-o", out], input=text.encode("latin-1", "replace"))


def synth_espeak(args, text, out):
    raw = out + ".raw.wav"
    run(["espeak-ng", "-v", "it", "-w", raw, "--", text])
    to_16k(raw, out)
    os.remove(raw)


def piper_voice():
    """(onnx, json) of the first Italian piper voice the model hub gives, or None and why."""
    try:
        from huggingface_hub import hf_hub_download
    except ImportError:
        return None, "huggingface_hub is not installed"
    why = []
    for v in PIPER_VOICES:
        try:
            return (hf_hub_download("rhasspy/piper-voices", v + ".onnx"),
                    hf_hub_download("rhasspy/piper-voices", v + ".onnx.json")), None
        except Exception as e:  # noqa: BLE001 - any failure means the voice is not to be had
            why.append(f"{v.split('/')[-1]}: {type(e).__name__}")
    return None, "; ".join(why)


def nlp_it_has_ids(args):
    out = subprocess.run([args.nlp_it, "--help"], stdout=subprocess.PIPE, text=True).stdout
    return "ids" in out


def synth_piper(voice, ids, out):
    import wave

    from piper import PiperVoice

    pv = synth_piper.cache.get(voice[0]) or PiperVoice.load(voice[0], config_path=voice[1])
    synth_piper.cache[voice[0]] = pv
    with wave.open(out + ".raw.wav", "wb") as w:
        if ids is None:
            pv.synthesize_wav(synth_piper.text, w)
        else:
            audio = pv.phoneme_ids_to_audio(ids)
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(pv.config.sample_rate)
            import numpy as np

            w.writeframes((np.clip(audio, -1, 1) * 32767).astype("<i2").tobytes())
    to_16k(out + ".raw.wav", out)
    os.remove(out + ".raw.wav")


synth_piper.cache = {}


# ---- recognition ------------------------------------------------------------------------------------------

class Recogniser:
    def __init__(self, name, threads):
        import torch
        from transformers import WhisperForConditionalGeneration, WhisperProcessor

        torch.set_num_threads(threads)
        self.torch = torch
        self.processor = WhisperProcessor.from_pretrained(name)
        self.model = WhisperForConditionalGeneration.from_pretrained(name).eval()

    def transcribe(self, paths, batch):
        import soundfile as sf

        out = []
        for i in range(0, len(paths), batch):
            audio = [sf.read(p, dtype="float32")[0] for p in paths[i:i + batch]]
            feats = self.processor(audio, sampling_rate=16000, return_tensors="pt").input_features
            with self.torch.inference_mode():
                ids = self.model.generate(feats, language="it", task="transcribe", max_new_tokens=160)
            out.extend(t.strip() for t in self.processor.batch_decode(ids, skip_special_tokens=True))
            print(f"  transcribed {len(out)} of {len(paths)}", file=sys.stderr, flush=True)
        return out


# ---- scoring ----------------------------------------------------------------------------------------------

def score(rows, transcripts):
    by = defaultdict(lambda: [0, 0])
    for (cls, _, spoken), hyp in zip(rows, transcripts):
        ref = normalise(spoken)
        e = edit_distance(ref, normalise(hyp))
        for key in ("all", "spans" if cls != "plain" else "plain", cls):
            by[key][0] += e
            by[key][1] += len(ref)
    return {k: 100.0 * e / n for k, (e, n) in by.items()}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--nlp-it", default=os.path.join(HERE, "..", "build", "release", "engine", "nlp-it"))
    ap.add_argument("--sentences", default=os.path.join(HERE, "speech_sentences.tsv"))
    ap.add_argument("--model", default="openai/whisper-small")
    ap.add_argument("--threads", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    ap.add_argument("--batch", type=int, default=16)
    ap.add_argument("--limit", type=int, default=0, help="only the first N sentences")
    ap.add_argument("--systems", default="abcde")
    ap.add_argument("--work", default="", help="keep the waves and transcripts in this folder")
    ap.add_argument("--json", default="", help="write the scores and transcripts here")
    args = ap.parse_args()

    rows = read_sentences(args.sentences)
    if args.limit:
        rows = rows[: args.limit]
    work = args.work or tempfile.mkdtemp(prefix="speech_eval.")
    os.makedirs(work, exist_ok=True)

    systems = {}
    if "a" in args.systems:
        systems["a"] = ("nlp-it, pc voice", synth_ours)
    if "b" in args.systems:
        systems["b"] = ("Festival's Italian front end, pc voice", synth_festival)
    if "c" in args.systems:
        systems["c"] = ("espeak-ng, it", synth_espeak)
    notes = []
    if "d" in args.systems or "e" in args.systems:
        voice, why = piper_voice()
        if voice is None:
            notes.append(f"piper: no Italian voice to be had ({why}); (d) and (e) not run")
        else:
            def piper_own(_args, text, out):
                synth_piper.text = text
                synth_piper(voice, None, out)

            systems["e"] = ("piper, its own espeak-ng phonemes", piper_own)
            if nlp_it_has_ids(args):
                def piper_ours(_args, text, out):
                    # One line of IDs per sentence, each framed as piper frames an utterance; spoken in order.
                    lines = run([args.nlp_it, "--format", "ids", "--voice-config", voice[1], "--", text]).stdout
                    ids = [int(t) for line in lines.decode().splitlines() for t in line.split()]
                    synth_piper(voice, ids, out)

                systems["d"] = ("piper fed nlp-it's phoneme IDs", piper_ours)
            else:
                notes.append("nlp-it has no --format ids in this build; (d) not run")

    results, timings = {}, {}
    recogniser = Recogniser(args.model, args.threads)
    for key, (label, synth) in sorted(systems.items()):
        paths = []
        start = time.time()
        audio_seconds = 0.0
        failures = 0
        for i, (_, text, _) in enumerate(rows):
            p = os.path.join(work, f"{key}{i:03d}.wav")
            try:
                synth(args, text, p)
                ok = os.path.exists(p) and os.path.getsize(p) > 44
            except subprocess.CalledProcessError:
                ok = False
            # A system that makes no wave for a sentence says nothing: every word of it is missed.
            if not ok:
                failures += 1
                write_silence(p)
            audio_seconds += os.path.getsize(p) / 32000.0
            paths.append(p)
        synth_time = time.time() - start
        transcripts = recogniser.transcribe(paths, args.batch)
        results[key] = {"label": label, "scores": score(rows, transcripts), "transcripts": transcripts,
                        "failures": failures}
        if failures:
            notes.append(f"({key}) made no wave for {failures} of {len(rows)} sentences (scored as silence)")
        timings[key] = (synth_time, audio_seconds)
        print(f"({key}) {label}: WER {results[key]['scores']['all']:.1f}% "
              f"(synthesis {synth_time:.1f} s for {audio_seconds:.0f} s of audio)", file=sys.stderr)

    classes = sorted({c for c, _, _ in rows} - {"plain"})
    header = ["system", "all", "with spans", "plain"] + classes
    print(f"Word error rate (%), {args.model}, {len(rows)} sentences of {os.path.basename(args.sentences)}")
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for key in sorted(results):
        s = results[key]["scores"]
        cells = [f"({key}) {results[key]['label']}"] + [
            f"{s[c]:.1f}" if c in s else "" for c in ["all", "spans", "plain"] + classes]
        print("| " + " | ".join(cells) + " |")
    for n in notes:
        print(n)
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump({"model": args.model, "rows": rows, "results": results, "notes": notes,
                       "timings": timings}, f, ensure_ascii=False, indent=1)


if __name__ == "__main__":
    main()
