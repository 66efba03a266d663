#!/usr/bin/env python3
"""Times korvane running one command on a pseudo-terminal, as a user at a terminal would
run it: the keys are typed once the program has taken the whole screen (so that the
terminal passes control keys on rather than acting on them), the program's output is
read until it ends, and the best wall time of the runs (from starting the program to
its end) is printed in ms. A run that ends with a status other than 0, or never takes the
screen, stops the measure.

    on_terminal.py KORVANE DIRECTORY COMMAND KEYS [RUNS]

KEYS may hold escapes as Python writes them (\\r, \\x13, \\x1b...)."""
import os
import pty
import sys
import time

# What a program writes when it takes the whole screen (the alternate screen).
FULL_SCREEN = b"\x1b[?1049h"


def run(korvane, directory, command, keys):
    start = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(directory)
        os.execv(korvane, [korvane, "-c", command])
    seen = b""
    typed = False
    while True:
        try:
            out = os.read(fd, 1 << 16)
        except OSError:  # the terminal's other end closed with the program
            break
        if not out:
            break
        if not typed:
            seen = seen[-16:] + out
            if FULL_SCREEN in seen:
                os.write(fd, keys)
                typed = True
    _, status = os.waitpid(pid, 0)
    elapsed = (time.perf_counter() - start) * 1000
    os.close(fd)
    if status != 0 or not typed:
        sys.exit("on_terminal: %s ended with status %d%s" % (command, status, "" if typed else " before taking the screen"))
    return elapsed


def main():
    if len(sys.argv) not in (5, 6):
        sys.exit(__doc__)
    korvane, directory, command = sys.argv[1:4]
    keys = sys.argv[4].encode().decode("unicode_escape").encode("latin-1")
    runs = int(sys.argv[5]) if len(sys.argv) == 6 else 3
    print("%.1f" % min(run(korvane, directory, command, keys) for _ in range(runs)))


if __name__ == "__main__":
    main()
