#!/usr/bin/env python3
"""The Portuguese catalogue holds every text marked for translation in the
sources, and no text they no longer have: lupdate reads the sources afresh
into a new catalogue, and the two are compared text by text.

  check_catalogue.py LUPDATE CATALOGUE.ts WORK_DIR LUPDATE_ARGUMENTS...
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET


def texts(path):
    found = set()
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            found.add((name, message.findtext("source"), message.findtext("comment") or ""))
    return found


def main():
    lupdate, catalogue, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    fresh = os.path.join(work, "lvr_pt_BR.ts")
    if os.path.exists(fresh):
        os.remove(fresh)
    run = subprocess.run([lupdate, *sys.argv[4:], "-ts", fresh], capture_output=True, text=True)
    # lupdate says where a call cannot be read (tr() outside a class of its own, say)
    notes = [line for line in run.stderr.splitlines() if line.strip()]
    if run.returncode != 0 or notes:
        print("\n".join(notes) or f"lupdate failed with {run.returncode}")
        return 1
    marked, listed = texts(fresh), texts(catalogue)
    fault = 0
    for context, source, _ in sorted(marked - listed):
        print(f"not in {os.path.basename(catalogue)}: {context}: {source!r}")
        fault = 1
    for context, source, _ in sorted(listed - marked):
        print(f"no longer in the sources: {context}: {source!r}")
        fault = 1
    if fault:
        print("cmake --build BUILD --target update_translations brings it up to date")
    return fault


if __name__ == "__main__":
    sys.exit(main())
