#!/usr/bin/env python3
"""The framework's layers: no unit includes another in a circle, and no
layer reaches into one above it (core <- data <- controls <- signing <- reports).

A unit is a header and its source (and a private header, Name_p.h). A
folder inside a layer's folder (reports/designer) belongs to that layer."""
import glob
import os
import re
import sys

ORDER = ["core", "data", "controls", "signing", "reports"]
INCLUDE = re.compile(r'#include [<"](?:lvr/)?(\w+)/(?:\w+/)*(\w+?)(?:_p)?\.h[>"]')


def units(root):
    files = glob.glob(os.path.join(root, "include/lvr/*/**/*.h"), recursive=True) + glob.glob(
        os.path.join(root, "src/*/**/*.*"), recursive=True)
    layer, deps = {}, {}
    for f in files:
        unit = os.path.basename(f).split(".")[0].removesuffix("_p")
        base = os.path.join(root, "include/lvr") if "/include/lvr/" in f else os.path.join(root, "src")
        layer[unit] = os.path.relpath(f, base).split(os.sep)[0]
        with open(f, encoding="utf-8") as text:
            for folder, name in INCLUDE.findall(text.read()):
                if folder in ORDER and name != unit:
                    deps.setdefault(unit, set()).add(name)
    return layer, deps


def main(root):
    layer, deps = units(root)
    faults = []
    for unit, used in sorted(deps.items()):
        for other in sorted(used):
            if other not in layer:
                continue
            if ORDER.index(layer[other]) > ORDER.index(layer[unit]):
                faults.append(f"{layer[unit]}/{unit} uses {layer[other]}/{other}, a layer above it")
    # circles, by depth-first search
    state = {}

    def visit(unit, path):
        state[unit] = "open"
        for other in sorted(deps.get(unit, ())):
            if state.get(other) == "open":
                faults.append("circle: " + " -> ".join(path[path.index(other):] + [other]))
            elif other not in state:
                visit(other, path + [other])
        state[unit] = "done"

    for unit in sorted(layer):
        if unit not in state:
            visit(unit, [unit])
    for fault in faults:
        print(fault)
    print(f"{len(layer)} units, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
