#!/usr/bin/env python3
"""scripts/include_structure.py on small trees: it passes a clean one and names an upward arrow, a folder
of no row, and a cycle. Then it runs on the real engine/."""
import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "include_structure.py")


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = os.path.join(root, "engine", name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stdout, done.stderr


CLEAN = {
    "utf8.h": "",
    "text/cutter.h": '#include "utf8.h"\n',
    "tree/builder.h": '#include "text/cutter.h"\n#include "utf8.h"\n#include <vector>\n#include "nlp_it.h"\n',
    "tree/builder.cpp": '#include "builder.h"\n',
}
CASES = [
    # (name, files added to CLEAN, expected exit code, text the faults must name)
    ("clean", {}, 0, ""),
    ("upward arrow", {"text/cutter.cpp": '#include "tree/builder.h"\n'}, 1, "text/ may not use tree/"),
    ("shared header using a folder", {"report.h": '#include "text/cutter.h"\n'}, 1, "shared/ may not use text/"),
    ("folder without a row", {"extra/x.cpp": '#include "utf8.h"\n'}, 1, "folder extra/ has no row"),
    ("cycle inside a folder", {"tree/a.h": '#include "b.h"\n', "tree/b.h": '#include "a.h"\n'}, 1,
     "include cycle"),
]


def main():
    failures = 0
    for name, extra, code, fault in CASES:
        got, out, err = run({**CLEAN, **extra})
        if got != code or fault not in err:
            print(f"FAIL {name}: exit {got}, stderr {err!r}")
            failures += 1
    got, out, err = run(CLEAN)
    if "tree -> text (1)" not in out:
        print(f"FAIL drawing: {out!r}")
        failures += 1
    real = subprocess.run([sys.executable, SCRIPT], capture_output=True, text=True)
    if real.returncode != 0:
        print("FAIL engine/:\n" + real.stderr)
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
