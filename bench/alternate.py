#!/usr/bin/env python3
"""Times pairs of commands that do the same job, alternating them, and prints the median
wall-clock time of each side and the ratio of the medians.

Usage: alternate.py RUNS [--before SHELLCMD] -- NAME KORVANE_CMD PEER_NAME PEER_CMD [NAME ...]

Each command is a shell command (run with sh -c; the fork of sh is on both sides). The
optional --before command runs untimed before every run of either side (to remove an
output file, say). Output lines: name, korvane median, peer, peer median, ratio."""
import statistics
import subprocess
import sys
import time


def timed(cmd, before):
    if before:
        subprocess.run(before, shell=True, check=True)
    start = time.perf_counter()
    done = subprocess.run(cmd, shell=True)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit("alternate.py: %r failed with status %d" % (cmd, done.returncode))
    return elapsed


def main():
    args = sys.argv[1:]
    runs = int(args.pop(0))
    before = None
    if args[0] == "--before":
        before = args[1]
        args = args[2:]
    assert args.pop(0) == "--"
    for i in range(0, len(args), 4):
        name, kcmd, pname, pcmd = args[i:i + 4]
        k, p = [], []
        timed(kcmd, before)  # one untimed run of each side warms the caches
        timed(pcmd, before)
        for _ in range(runs):
            k.append(timed(kcmd, before))
            p.append(timed(pcmd, before))
        km, pm = statistics.median(k), statistics.median(p)
        print("%-44s %9.2f ms   %-12s %9.2f ms   ratio %.2f" % (name, km * 1000, pname, pm * 1000, km / pm))
        sys.stdout.flush()


main()
