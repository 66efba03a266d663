#!/usr/bin/env bash
# The terminal's device name, as korvane's own SYS$OUTPUT translates (_TTA0:), opens the
# real terminal for reading and writing: a procedure run on a pseudo-terminal writes a
# line to it and reads a typed line back. A channel on SYS$OUTPUT writes the session's
# output, which is that terminal here.
# Usage: terminal_device.sh KORVANE
set -euo pipefail
korvane=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cat >tt.com <<'DCL'
$ OPEN/READ/WRITE T _TTA0:
$ WRITE T "to the terminal"
$ READ T X
$ CLOSE T
$ OPEN/WRITE W SYS$OUTPUT
$ WRITE W "through SYS$OUTPUT"
$ CLOSE W
$ WRITE SYS$OUTPUT "got ", X
DCL
python3 - "$korvane" <<'PY'
import os, pty, sys
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1], "tt.com"])
# Typed ahead: the terminal keeps the line until the procedure reads it.
os.write(fd, b"typed line\n")
out = b""
while True:
    try:
        data = os.read(fd, 4096)
    except OSError:
        break
    if not data:
        break
    out += data
_, status = os.waitpid(pid, 0)
lines = out.decode().replace("\r", "").split("\n")
want = ["to the terminal", "through SYS$OUTPUT", "got typed line"]
if [l for l in lines if l in want] != want or os.waitstatus_to_exitcode(status) != 0:
    print("unexpected session:", repr(out), "exit", os.waitstatus_to_exitcode(status))
    sys.exit(1)
print("the terminal opened for reading and writing")
PY
