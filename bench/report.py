#!/usr/bin/env python3
"""Reads the Google Benchmark JSON files of one bench run and prints one table of figures and ratios.

Every figure is the median over the run's repetitions; every ratio pairs two medians of the same binary,
timed in the same run. With --doc FILE, the table also replaces the part of FILE between the markers
<!-- bench-table-begin --> and <!-- bench-table-end -->.
"""
import argparse
import json
import platform
import re
import subprocess
import sys
from pathlib import Path

BEGIN = "<!-- bench-table-begin -->"
END = "<!-- bench-table-end -->"

NS_PER_UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(paths):
    """name -> the run's median entry (or its only entry when there were no repetitions)."""
    runs = {}
    context = {}
    for path in paths:
        data = json.loads(Path(path).read_text())
        context.update(data.get("context", {}))
        # Each binary's start: the figures are only worth as much as the machine was quiet.
        load_avg = data.get("context", {}).get("load_avg")
        if load_avg:
            context.setdefault("load_avgs", []).append(load_avg[0])
            context.setdefault("dates", []).append(data["context"].get("date", "?"))
        plain = {}
        for b in data.get("benchmarks", []):
            if b.get("error_occurred"):
                print(f"report: {b['name']}: {b.get('error_message', 'error')}", file=sys.stderr)
                continue
            name = b.get("run_name", b["name"])
            if b.get("run_type") == "aggregate":
                if b.get("aggregate_name") == "median":
                    runs[name] = b
            else:
                plain.setdefault(name, []).append(b)
        for name, entries in plain.items():
            if name not in runs:
                entries.sort(key=lambda e: e["cpu_time"])
                runs[name] = entries[len(entries) // 2]
    return runs, context


def cpu_ns(entry):
    return entry["cpu_time"] * NS_PER_UNIT[entry.get("time_unit", "ns")]


def per_item_ns(entry):
    ips = entry.get("items_per_second")
    return 1e9 / ips if ips else None


def fmt_ns(v):
    if v is None:
        return "n/a"
    if v >= 100:
        return f"{v:,.0f}"
    return f"{v:.1f}" if v >= 10 else f"{v:.2f}"


def fmt_rate(v):
    for unit, scale in (("G", 1e9), ("M", 1e6), ("k", 1e3)):
        if v >= scale:
            return f"{v / scale:.1f} {unit}"
    return f"{v:.0f}"


def fmt_ratio(v):
    return "n/a" if v is None else (f"{v:.1f}x" if v < 100 else f"{v:.0f}x")


def verdict(ok):
    return "met" if ok else "**missed**"


class Table:
    def __init__(self):
        self.lines = []
        self.targets = []  # (description, measured text, met)

    def section(self, title, header):
        self.lines += ["", f"### {title}", "", "| " + " | ".join(header) + " |",
                       "|" + "|".join("---" for _ in header) + "|"]

    def row(self, cells):
        self.lines.append("| " + " | ".join(cells) + " |")

    def note(self, text):
        self.lines += ["", text]

    def target(self, what, measured, ok):
        self.targets.append((what, measured, ok))


def converters(runs, t):
    names = [n for n in runs if n.startswith("converters/")]
    if not names:
        return
    t.section("Converters (ns per number, 1,000,000 numbers per set)",
              ["converter", "range", "ours ns", "ICU", "ICU ns", "ICU / ours", "target"])
    # The goal is for the converters on twelve digits; say-as adds the host's number splitting, and four
    # digits are shown for scale.
    pairs = [("xn", "icu_cardinal", True), ("sayas_cardinal", "icu_cardinal", False),
             ("xord", "icu_ordinal", True), ("xnd", "icu_cardinal", False)]
    for rng in ("1e12", "1e4"):
        for ours, icu, counted in pairs:
            a, b = runs.get(f"converters/{ours}/{rng}"), runs.get(f"converters/{icu}/{rng}")
            if a is None or b is None:
                continue
            ours_ns, icu_ns = per_item_ns(a), per_item_ns(b)
            ratio = icu_ns / ours_ns
            label = {"sayas_cardinal": 'say-as "cardinal"'}.get(ours, f'"{ours}"')
            rng_text = "[0, 10^12)" if rng == "1e12" else "[0, 10^4)"
            counted_here = counted and rng == "1e12"
            goal = ">= 15x" if counted_here else "(reference)"
            t.row([label, rng_text, fmt_ns(ours_ns), icu.replace("icu_", ""), fmt_ns(icu_ns), fmt_ratio(ratio), goal])
            if counted_here:
                t.target(f"converter {label} on {rng_text} at least 15x faster than ICU spellout",
                         fmt_ratio(ratio), ratio >= 15)


def scanning(runs, t, context):
    ours, icu, table = runs.get("scan/nlp_it"), runs.get("scan/icu_word_break"), runs.get("scan/class_table")
    if ours is None:
        return
    units = context.get("corpus_code_units", "?")
    t.section(f"Scanning the fortunes-it corpus ({units} code units per pass)",
              ["scanner", "ns per pass", "code units / s", "compared with ours"])
    o = cpu_ns(ours)
    t.row(["legal length + tokenizer (ours)", f"{o:,.0f}", fmt_rate(ours["items_per_second"]), "1x"])
    if icu is not None:
        r = cpu_ns(icu) / o
        t.row(["ICU word break iterator (it)", f"{cpu_ns(icu):,.0f}", fmt_rate(icu["items_per_second"]),
               f"ICU / ours = {fmt_ratio(r)}"])
        t.target("scanning at least 5x faster than ICU's word break iterator", fmt_ratio(r), r >= 5)
    if table is not None:
        r = o / cpu_ns(table)
        t.row(["class-table floor (1 look-up per unit)", f"{cpu_ns(table):,.0f}", fmt_rate(table["items_per_second"]),
               f"ours / floor = {fmt_ratio(r)}"])
        t.target("scanning within 5x of the class-table floor", fmt_ratio(r), r <= 5)


STAGE_RE = re.compile(r"^(?P<stage>.*?)/(?P<words>\d+)(?:/.*)?$")


def stage_instructions(directory):
    """(stage, words) -> instructions per word, from callgrind runs of one stage function each."""
    counts = {}
    if not directory:
        return counts
    for cg in Path(directory).glob("*.callgrind"):
        stage, words = cg.stem.rsplit(".", 1)
        total = None
        for line in cg.read_text().splitlines():
            if line.startswith("summary:"):
                total = int(line.split()[1])
                break
        meta = cg.with_suffix(".json")
        try:
            iterations = sum(b["iterations"] for b in json.loads(meta.read_text())["benchmarks"])
        except (OSError, ValueError, KeyError):
            iterations = 0
        if total is not None and iterations > 0:
            counts[(stage, int(words))] = total / (iterations * int(words))
    return counts


def stages(runs, t, prefix, instructions):
    groups = {}
    for name, entry in runs.items():
        if not name.startswith(prefix):
            continue
        m = STAGE_RE.match(name)
        if m:
            groups.setdefault(m.group("stage"), []).append((int(m.group("words")), entry))
    if not groups:
        return
    t.section("Stages (ns per word; growth = time for 10x the words / time; instructions counted by callgrind)",
              ["stage", "words", "ns per word", "growth", "target", "instructions per word", "instruction growth"])
    for stage, sizes in sorted(groups.items()):
        sizes.sort(key=lambda s: s[0])
        previous = None
        previous_instr = None
        for words, entry in sizes:
            # The stage's own time: its counter, else the manual (real) time, never the CPU time of a
            # loop that also builds the trees.
            per_word = entry.get("ns_per_word") or per_item_ns(entry)
            if per_word is None:
                per_word = entry["real_time"] * NS_PER_UNIT[entry.get("time_unit", "ns")] / words
            growth = ""
            if previous is not None:
                g = (per_word * words) / (previous[1] * previous[0])
                step = words / previous[0]
                growth = f"{g:.2f}x for {step:.0f}x"
                limit = 1.1 * step
                t.target(f"{stage.removeprefix('BM_')} linear from {previous[0]:,} to {words:,} words (<= {limit:.0f}x)",
                         f"{g:.2f}x", g <= limit)
            instr = instructions.get((stage, words))
            instr_growth = ""
            if instr is not None and previous_instr is not None:
                instr_growth = f"{instr * words / (previous_instr[1] * previous_instr[0]):.2f}x"
            t.row([stage.removeprefix("BM_"), f"{words:,}", fmt_ns(per_word), growth, "<= 11x per 10x" if growth else "",
                   f"{instr:,.0f}" if instr is not None else "n/a", instr_growth])
            previous = (words, per_word)
            previous_instr = (words, instr) if instr is not None else None


def pipeline(runs, t, context):
    ours, espeak = runs.get("pipeline/nlp_it"), runs.get("pipeline/espeak_ng")
    if ours is None:
        return
    chars = context.get("corpus_characters", "?")
    t.section(f"Whole pipeline over the fortunes-it corpus ({chars} characters per pass, one core)",
              ["front end", "ms per pass", "characters / s", "peak heap", "espeak-ng / ours"])

    def heap(entry):
        v = entry.get("peak_heap_bytes")
        return f"{v / 2**20:.1f} MiB" if v else "n/a"

    o = cpu_ns(ours)
    t.row(["nlp-it (tree, scan, converters, pronunciation, 3 stages)", f"{o / 1e6:,.1f}",
           fmt_rate(ours["items_per_second"]), heap(ours), "1x"])
    rules = runs.get("pipeline/nlp_it_rules_only")
    if rules is not None:
        t.row(["nlp-it --no-system-lexicon (the built-in rules alone)", f"{cpu_ns(rules) / 1e6:,.1f}",
               fmt_rate(rules["items_per_second"]), heap(rules), fmt_ratio(cpu_ns(rules) / o)])
        slower = o / cpu_ns(rules)
        t.target("the system lexicon costs the pipeline at most 10%", f"{(slower - 1) * 100:+.1f}%", slower <= 1.10)
    plain = runs.get("pipeline/nlp_it_no_normalize")
    if plain is not None:
        t.row(["nlp-it --no-normalize", f"{cpu_ns(plain) / 1e6:,.1f}",
               fmt_rate(plain["items_per_second"]), heap(plain), fmt_ratio(cpu_ns(plain) / o)])
    if espeak is not None:
        r = cpu_ns(espeak) / o
        t.row(["espeak-ng text to IPA phonemes", f"{cpu_ns(espeak) / 1e6:,.1f}",
               fmt_rate(espeak["items_per_second"]), heap(espeak), fmt_ratio(r)])
        t.target("whole pipeline, everything on, at least 7.5x faster than the espeak-ng front end (10x the "
                 "compass)", fmt_ratio(r), r >= 7.5)


def machine():
    model, cores = platform.processor() or "unknown", "?"
    try:
        out = subprocess.run(["lscpu"], capture_output=True, text=True, check=True).stdout
        for line in out.splitlines():
            key, _, value = line.partition(":")
            if key.strip() == "Model name":
                model = value.strip()
            elif key.strip() == "CPU(s)":
                cores = value.strip()
    except (OSError, subprocess.CalledProcessError):
        pass
    return model, cores


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("json", nargs="+", help="Google Benchmark JSON output files")
    ap.add_argument("--doc", help="markdown file whose table section is replaced")
    ap.add_argument("--stages-prefix", default="", help="name prefix of the stage benchmarks")
    ap.add_argument("--instructions", help="directory of callgrind counts of the stage benchmarks")
    ap.add_argument("--note", action="append", default=[], help="a line to print under the table")
    args = ap.parse_args()

    runs, context = load(args.json)
    t = Table()
    model, cores = machine()
    cpu = context.get("pinned_cpu", "none")
    pinned = f"pinned to CPU {cpu}" if cpu != "none" else "not pinned"
    loads = context.get("load_avgs", [])
    load_text = (f"; load average {min(loads):.1f} to {max(loads):.1f} as the binaries started" if loads else "")
    dates = context.get("dates", [])
    date_text = f" on {min(dates)[:16].replace('T', ' ')} UTC" if dates else ""
    t.lines.append(f"Machine: {model}, {cores} CPUs{load_text}. One benchmark thread, {pinned}; measured"
                   f"{date_text} at commit {context.get('commit', 'unknown')}. Figures are medians over "
                   f"{context.get('repetitions', 'the')} repetitions of one run.")
    converters(runs, t)
    scanning(runs, t, context)
    stage_runs = {n: e for n, e in runs.items()
                  if not n.startswith(("converters/", "scan/", "pipeline/"))}
    stages(stage_runs, t, args.stages_prefix, stage_instructions(args.instructions))
    pipeline(runs, t, context)
    t.section("Targets", ["target", "measured", ""])
    for what, measured, ok in t.targets:
        t.row([what, measured, verdict(ok)])
    for n in args.note:
        t.note(n)

    text = "\n".join(t.lines).strip() + "\n"
    print(text)
    if args.doc:
        doc = Path(args.doc)
        body = doc.read_text() if doc.exists() else f"{BEGIN}\n{END}\n"
        if BEGIN not in body or END not in body:
            body += f"\n{BEGIN}\n{END}\n"
        head, rest = body.split(BEGIN, 1)
        _, tail = rest.split(END, 1)
        doc.write_text(f"{head}{BEGIN}\n{text}{END}{tail}")
    missed = sum(1 for _, _, ok in t.targets if not ok)
    print(f"{len(t.targets) - missed} targets met, {missed} missed", file=sys.stderr)


if __name__ == "__main__":
    main()
