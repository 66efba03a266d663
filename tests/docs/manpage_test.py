#!/usr/bin/env python3
"""Checks the manual page against the program: every verb of the verb table is named
in its COMMANDS section (so a new verb cannot land undocumented), and groff reads the
page without a warning.

    manpage_test.py <verbs.cpp> <korvane.1>
"""
import re
import shutil
import subprocess
import sys


def verbs(source):
    # The rows of the verb table: {"NAME", {qualifiers...}, raw, handler}.
    return sorted(set(re.findall(r'^\s*\{"([A-Z@$_]+)",\s*(?:\{|$)', source, re.M)))


def commands_section(page):
    m = re.search(r'^\.SH COMMANDS\n(.*?)^\.SH ', page, re.M | re.S)
    return m.group(1) if m else ""


def main():
    source = open(sys.argv[1], encoding="utf-8").read()
    page = open(sys.argv[2], encoding="utf-8").read()
    names = verbs(source)
    if len(names) < 40:
        print(f"found only {len(names)} verbs in {sys.argv[1]}: the table's form changed")
        return 1
    section = commands_section(page)
    named = set(re.findall(r'^\.BR? (.*)$', section, re.M))
    words = {w.strip('",') for line in named for w in line.split()}
    missing = [v for v in names if v not in words]
    if missing:
        print("verbs missing from the COMMANDS section of the manual page: " + " ".join(missing))
        return 1
    if shutil.which("groff"):
        run = subprocess.run(["groff", "-man", "-ww", "-z", sys.argv[2]], capture_output=True, text=True)
        if run.returncode != 0 or run.stderr.strip():
            print("groff warns about the manual page:\n" + run.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
