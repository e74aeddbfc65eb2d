#!/usr/bin/env python3
"""Checks the project's include graph: each folder includes only the folders
below it on the listing's road, and no two units (a .h with its .cpp) include
each other, directly or round a longer loop.

Usage: check_includes.py SOURCE_DIR. Prints each fault and exits 1 on any."""
import os
import re
import sys

# What each folder may include besides itself. Folders not named here (the
# tests, the benchmarks) may include anything.
ALLOWED = {
    "engine/base": set(),
    "engine/text": {"engine/base"},
    "engine/job": {"engine/base"},
    "engine/listing": {"engine/base", "engine/text", "engine/job"},
    "cups": {"engine"},
    "render": {"engine"},
    "console": {"engine", "cups", "render"},
    "driver": {"engine"},
    "server": {"engine", "render", "driver"},
}
# Pairs that belong together by design: the page settings object works on
# its printer definition's data, which in turn owns it.
PAIRS = {frozenset({"window/printer/RTavPrintDef", "window/printer/TPrinterSettings"})}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_rule(folder):
    """The rule for folder: the longest ALLOWED key it lies in."""
    best = None
    for key in ALLOWED:
        if folder == key or folder.startswith(key + "/"):
            if best is None or len(key) > len(best):
                best = key
    return best


def within(path, folder):
    return path == folder or path.startswith(folder + "/")


def main(root):
    faults = []
    graph = {}  # unit -> units it includes
    for top in ("engine", "cups", "render", "console", "window", "driver", "server"):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root)
                folder = os.path.dirname(path)
                unit = os.path.splitext(path)[0]
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    included = INCLUDE.findall(f.read())
                rule = folder_rule(folder)
                for inc in included:
                    target_unit = os.path.splitext(inc)[0]
                    if target_unit != unit:
                        graph.setdefault(unit, set()).add(target_unit)
                    if rule is None:
                        continue
                    target_folder = os.path.dirname(inc)
                    if within(target_folder, rule):
                        continue
                    if not any(within(target_folder, ok) for ok in ALLOWED[rule]):
                        faults.append(f"{path}: includes {inc}, above {rule}/")
    # Cycles between units, by depth-first search.
    state = {}
    stack = []

    def visit(unit):
        state[unit] = "open"
        stack.append(unit)
        for nxt in sorted(graph.get(unit, ())):
            if frozenset({unit, nxt}) in PAIRS:
                continue
            if state.get(nxt) == "open":
                loop = stack[stack.index(nxt):] + [nxt]
                faults.append("include cycle: " + " -> ".join(loop))
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[unit] = "done"

    for unit in sorted(graph):
        if unit not in state:
            visit(unit)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
