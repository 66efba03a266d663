#!/usr/bin/env python3
"""SEARCH and SORT of korvane against GNU grep and sort on generated ASCII text.

SEARCH without /EXACT must print exactly the lines `LC_ALL=C grep -F -i` prints, and with
/EXACT exactly those of `grep -F`; SORT without keys must write exactly what
`LC_ALL=C sort -s` writes. The text mixes cases, blanks, punctuation, empty lines and
lines longer than korvane's read blocks, so that lines cross block boundaries.

Usage: text_oracle.py KORVANE
"""

import os
import random
import subprocess
import sys
import tempfile


def generate(rng):
    words = ["apple", "Apple", "APPLE", "aPpLe", "pear", "ap", "ple", "x", "The", "the", "[a]", "a.b", "%", "--"]
    lines = []
    for i in range(50000):  # enough lines for SORT to sort on two threads
        if i % 10000 == 17:
            n = 300000 + rng.randrange(100000)  # longer than a read block
        else:
            n = rng.randrange(60)
        parts = []
        size = 0
        while size < n:
            w = rng.choice(words) if rng.random() < 0.3 else chr(rng.randrange(32, 127))
            parts.append(w)
            size += len(w)
        lines.append("".join(parts))
    return "\n".join(lines) + "\n"


def run(cmd, cwd, env=None):
    return subprocess.run(cmd, cwd=cwd, env=env, capture_output=True, check=False)


def main():
    korvane = os.path.abspath(sys.argv[1])
    env = dict(os.environ, LC_ALL="C")
    failures = 0
    checks = 0
    with tempfile.TemporaryDirectory(prefix="korvane-oracle-") as tmp:
        text = generate(random.Random(12))
        with open(os.path.join(tmp, "TEXT.TXT"), "w", newline="") as f:
            f.write(text)
        for needle in ["apple", "APPLE", "the", "a.b", "[A]", "%", "x", "ple ap", "Q"]:
            for exact in (False, True):
                checks += 1
                grep = ["grep", "-F", needle, "TEXT.TXT"]
                if not exact:
                    grep.insert(1, "-i")
                want = run(grep, tmp, env).stdout
                qual = "/EXACT" if exact else ""
                got = run([korvane, "-c", 'SEARCH%s TEXT.TXT "%s"' % (qual, needle)], tmp).stdout
                if got != want:
                    failures += 1
                    print("SEARCH%s %r: %d bytes, grep %d bytes" % (qual, needle, len(got), len(want)))
        checks += 1
        run([korvane, "-c", "SORT TEXT.TXT SORTED.TXT"], tmp)
        want = run(["sort", "-s", "TEXT.TXT"], tmp, env).stdout
        with open(os.path.join(tmp, "SORTED.TXT"), "rb") as f:
            got = f.read()
        if got != want:
            failures += 1
            print("SORT: %d bytes, sort -s %d bytes" % (len(got), len(want)))
    print("%d passed, %d failed" % (checks - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
