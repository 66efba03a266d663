#!/usr/bin/env python3
"""Times commands against each other: each command is run in turn, round after round, so
that a busy moment of the machine falls on every side alike, and the median of the rounds
is reported.

    measure.py [--rounds N] [--batch B] [--cwd DIR] [--shell] [--before CMD] NAME=COMMAND ...

COMMAND is split like shell words and started directly (no shell in between), with its
output thrown away. With --shell each COMMAND is a shell command run by sh -c instead
(so that it may redirect its output to a file; the fork of sh is then on every side).
--before CMD runs the shell command CMD untimed before every run of every command (to
remove an output file, say). A round runs each command B times in a row and counts the time of one
run as the round's time divided by B. Prints one line per command: NAME, the median
wall-clock time of one run and the median processor time (user and system) the run used,
both in seconds. On a machine shared with other work the processor time is the steadier
of the two. A command that fails ends the measurement with an error.
"""
import argparse
import os
import shlex
import statistics
import subprocess
import sys
import time


def median_pair(a, b, runs, env=None, output=None, check=False):
    """Runs the argument lists a and b alternately, runs times each, and returns the
    medians of their wall-clock times. Standard output goes to the file output (created
    afresh for every run) or is thrown away; with check a failing run raises."""
    ta, tb = [], []
    for _ in range(runs):
        for cmd, times in ((a, ta), (b, tb)):
            out = open(output, "wb") if output else subprocess.DEVNULL
            try:
                start = time.perf_counter()
                subprocess.run(cmd, env=env, stdout=out, stderr=subprocess.DEVNULL, check=check)
                times.append(time.perf_counter() - start)
            finally:
                if output:
                    out.close()
    return statistics.median(ta), statistics.median(tb)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--batch", type=int, default=1)
    ap.add_argument("--cwd", default=None)
    ap.add_argument("--shell", action="store_true")
    ap.add_argument("--before", default=None)
    ap.add_argument("commands", nargs="+")
    args = ap.parse_args()
    named = []
    for c in args.commands:
        name, _, command = c.partition("=")
        named.append((name, ["/bin/sh", "-c", command] if args.shell else shlex.split(command)))
    wall = {name: [] for name, _ in named}
    cpu = {name: [] for name, _ in named}
    devnull = os.open(os.devnull, os.O_RDWR)
    actions = [(os.POSIX_SPAWN_DUP2, devnull, fd) for fd in (0, 1, 2)]
    if args.cwd:
        os.chdir(args.cwd)
    for _ in range(args.rounds):
        for name, argv in named:
            used = 0.0
            start = time.perf_counter()
            for _ in range(args.batch):
                if args.before:
                    # Untimed: its time is taken off the round's.
                    before = time.perf_counter()
                    subprocess.run(args.before, shell=True, check=True)
                    start += time.perf_counter() - before
                pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=actions)
                _, status, usage = os.wait4(pid, 0)
                if status != 0:
                    sys.exit(f"measure.py: {name} failed ({status}): {shlex.join(argv)}")
                used += usage.ru_utime + usage.ru_stime
            wall[name].append((time.perf_counter() - start) / args.batch)
            cpu[name].append(used / args.batch)
    for name, _ in named:
        print(name, "%.9f" % statistics.median(wall[name]), "%.9f" % statistics.median(cpu[name]))

if __name__ == "__main__":
    main()
