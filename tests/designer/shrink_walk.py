#!/usr/bin/env python3
"""The shortest list of a walk's steps that still fails as the whole list
does (delta debugging): each try replays the steps in a fresh run of the
walk test (LVR_WALK_SCRIPT), so a crash, a sanitizer report or a failed
check all count. The steps found go to standard output, to be kept in the
test's foundSequences.

    shrink_walk.py TEST_BINARY STEPS_FILE"""
import os
import subprocess
import sys
import tempfile


def main(binary, script):
    lines = [line for line in open(script, encoding="utf-8").read().splitlines() if line.strip()]
    trial = tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False, encoding="utf-8").name
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LVR_WALK_SCRIPT=trial)

    def fails(subset):
        with open(trial, "w", encoding="utf-8") as out:
            out.write("\n".join(subset) + "\n")
        run = subprocess.run([binary, "-nocrashhandler", "script"], env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, timeout=900)
        text = run.stdout.decode(errors="replace")
        return run.returncode != 0 and ("ERROR: AddressSanitizer" in text or "ERROR: LeakSanitizer" in text
                                        or "runtime error" in text or "FAIL!" in text or run.returncode < 0)

    if not fails(lines):
        sys.exit(f"{script}: the steps do not fail")
    parts = 2
    while len(lines) > 1:
        size = max(1, len(lines) // parts)
        chunks = [lines[i:i + size] for i in range(0, len(lines), size)]
        for i in range(len(chunks)):
            rest = [line for j, chunk in enumerate(chunks) if j != i for line in chunk]
            if rest and fails(rest):
                lines, parts = rest, max(parts - 1, 2)
                print(f"{len(lines)} steps", file=sys.stderr)
                break
        else:
            if parts >= len(lines):
                break
            parts = min(len(lines), parts * 2)
    os.unlink(trial)
    print("\n".join(lines))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
