#!/usr/bin/env bash
# Writes that fail on a real device that is always full (/dev/full): standard output and a
# CALL/OUTPUT file. Each failure is reported and reaches the exit code. (A channel closed
# at the end of the session is in the channels transcript.)
# Usage: failed_output.sh KORVANE
set -euo pipefail
korvane=$1
[ -w /dev/full ] || { echo "no /dev/full here: skipped"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail=0
check() {  # name, wanted exit code, actual exit code, error text, wanted text in it
  if [ "$3" != "$2" ] || ! grep -qF -- "$5" <<<"$4"; then
    echo "$1: exit code $3 (want $2), messages:"
    echo "$4"
    fail=1
  fi
}

echo text >x.txt
status=0
errors=$("$korvane" -c "TYPE X.TXT" 2>&1 >/dev/full) || status=$?
check "TYPE to a full standard output" 2 "$status" "$errors" "%DCL-E-WRITEERR, error writing SYS\$OUTPUT"

status=0
errors=$(printf 'WRITE SYS$OUTPUT "a"\nSHOW TIME\n' | "$korvane" 2>&1 >/dev/full) || status=$?
check "commands from standard input to a full standard output" 2 "$status" "$errors" "-RMS-F-WER"

cat >sub.com <<'DCL'
$ CALL/OUTPUT=ROOT:[dev]full. SUB
$ EXIT
$ SUB: SUBROUTINE
$ WRITE SYS$OUTPUT "into the full device"
$ ENDSUBROUTINE
DCL
status=0
errors=$("$korvane" sub.com 2>&1) || status=$?
check "CALL/OUTPUT to a full device" 2 "$status" "$errors" "%DCL-E-WRITEERR, error writing ROOT:[DEV]FULL."

status=0
exit $fail
