#!/usr/bin/env python3
"""No binary of a tree (a build tree or an unpacked package) has an empty or
relative entry in its library search path: an empty entry makes the loader
look in the current folder at every start. Every $ORIGIN entry must lead to
a folder that exists.

check_runpath.py ROOT [ROOT...]"""
import os
import re
import subprocess
import sys

RUNPATH = re.compile(r"\((?:RUNPATH|RPATH)\)\s+Library r(?:un)?path: \[(.*)\]")


def elf_files(root):
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.islink(path) or not os.path.isfile(path):
                continue
            with open(path, "rb") as f:
                if f.read(4) == b"\x7fELF":
                    yield path


def main(roots):
    faults, checked = [], 0
    for root in roots:
        for path in elf_files(root):
            out = subprocess.run(["readelf", "-d", path], capture_output=True, text=True, check=True).stdout
            checked += 1
            for match in RUNPATH.finditer(out):
                for entry in match.group(1).split(":"):
                    if entry == "":
                        faults.append(f"{path}: an empty entry in [{match.group(1)}]")
                    elif entry.startswith("$ORIGIN"):
                        target = os.path.normpath(entry.replace("$ORIGIN", os.path.dirname(path)))
                        if not os.path.isdir(target):
                            faults.append(f"{path}: {entry} leads to {target}, which is not there")
                    elif not entry.startswith("/"):
                        faults.append(f"{path}: a relative entry {entry}")
    for fault in faults:
        print(fault)
    print(f"{checked} binaries, {len(faults)} faults")
    return 1 if faults or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
