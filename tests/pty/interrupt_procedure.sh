#!/usr/bin/env bash
# A real Ctrl-C (SIGINT) while a procedure runs endlessly: the procedure levels end, no
# message is printed, and the session reads the next command.
# Usage: interrupt_procedure.sh KORVANE
set -euo pipefail
korvane=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cat >spin.com <<'DCL'
$ I == 0
$ LOOP: I == I + 1
$ GOTO LOOP
DCL
mkfifo input
# The session reads "@SPIN"; the second line waits in the pipe until the procedure ends.
"$korvane" <input >output 2>&1 &
pid=$!
exec 3>input
printf '@SPIN\n' >&3
# Wait until the loop has surely started, then interrupt it.
for _ in $(seq 1 50); do
  sleep 0.1
  kill -0 "$pid" 2>/dev/null || { echo "korvane ended before the interrupt"; cat output; exit 1; }
done
kill -INT "$pid"
printf 'SHOW SYMBOL I\nSHOW SYMBOL P1\n' >&3
exec 3>&-
status=0
wait "$pid" || status=$?
expected_first='^  I == [1-9][0-9]*   Hex = [0-9A-F]{8}  Octal = [0-7]{11}$'
if ! head -1 output | grep -Eq "$expected_first"; then
  echo "the session did not go on after the interrupt with the procedure's levels gone:"; cat output; exit 1
fi
# P1 was a local of the procedure level, which the interrupt removed.
if [ "$(sed -n 2p output)" != "%DCL-W-UNDSYM, undefined symbol - check validity and spelling" ] || [ "$status" -ne 1 ]; then
  echo "unexpected output or exit code $status:"; cat output; exit 1
fi
echo "interrupt ended the procedure and the session went on"
