#!/usr/bin/env python3
"""Draws the include structure of engine/ and checks it: no include cycle between files, and no folder
including a header of a folder it may not use (the table below, as engine/README.md draws it).

Usage: scripts/include_structure.py [--dot] [ROOT]
Prints the arrows between folders (with --dot, a Graphviz graph of them) and exits 1 on a fault."""
import os
import re
import sys

# Folder -> the folders it may include from. "shared" is the small headers at the top of engine/.
MAY_USE = {
    "shared": set(),
    "text": {"shared"},
    "normalize": {"shared"},
    "pronounce": {"shared"},
    "tree": {"shared", "text", "normalize", "pronounce"},
    "output": {"shared", "tree"},
    "speech": {"shared", "tree"},
    "frontend": {"shared", "text", "normalize", "pronounce", "tree", "output", "speech"},
    "command": {"shared"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")


def folder_of(engine, path):
    rel = os.path.relpath(path, engine)
    return rel.split(os.sep)[0] if os.sep in rel else "shared"


def resolve(root, engine, including, name):
    """The engine file an include names, or None for a header from elsewhere (include/, host/, utils/)."""
    rel = os.path.relpath(including, engine).split(os.sep)
    folder = os.path.join(engine, rel[0]) if len(rel) > 1 else engine
    for base in (os.path.dirname(including), folder, engine, root):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return candidate if candidate.startswith(engine + os.sep) else None
    return None


def read_graph(root):
    engine = os.path.join(root, "engine")
    edges = {}
    for directory, _, files in os.walk(engine):
        for f in sorted(files):
            if not f.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(directory, f)
            with open(path, encoding="utf-8") as text:
                names = INCLUDE.findall(text.read())
            edges[path] = [t for t in (resolve(root, engine, path, n) for n in names) if t]
    return engine, edges


def find_cycle(edges):
    """One include cycle as a list of files, or None. Iterative, so that a deep chain cannot overflow."""
    state = {}
    for start in edges:
        if state.get(start):
            continue
        stack = [(start, iter(edges.get(start, ())))]
        path = [start]
        state[start] = 1
        while stack:
            node, children = stack[-1]
            child = next(children, None)
            if child is None:
                state[node] = 2
                stack.pop()
                path.pop()
            elif state.get(child) == 1:
                return path[path.index(child):] + [child]
            elif not state.get(child):
                state[child] = 1
                stack.append((child, iter(edges.get(child, ()))))
                path.append(child)
    return None


def main(argv):
    dot = "--dot" in argv
    args = [a for a in argv if a != "--dot"]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
    engine, edges = read_graph(root)
    faults = []
    arrows = {}
    for source, targets in edges.items():
        here = folder_of(engine, source)
        if here not in MAY_USE:
            faults.append(f"{os.path.relpath(source, root)}: folder {here}/ has no row in {__file__}'s table")
            continue
        for target in targets:
            there = folder_of(engine, target)
            if there == here:
                continue
            arrows.setdefault((here, there), []).append((source, target))
            if there not in MAY_USE[here]:
                faults.append(f"{os.path.relpath(source, root)} includes {os.path.relpath(target, root)}: "
                              f"{here}/ may not use {there}/")
    cycle = find_cycle(edges)
    if cycle:
        faults.append("include cycle: " + " -> ".join(os.path.relpath(p, root) for p in cycle))

    if dot:
        print("digraph engine {")
        for (a, b), uses in sorted(arrows.items()):
            print(f'  "{a}" -> "{b}" [label="{len(uses)}"];')
        print("}")
    else:
        for (a, b), uses in sorted(arrows.items()):
            print(f"{a} -> {b} ({len(uses)})")
    for fault in faults:
        print("fault: " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
