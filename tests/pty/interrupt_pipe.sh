#!/usr/bin/env bash
# A real Ctrl-C (SIGINT) while an endless procedure runs inside a PIPE, in a segment of a
# pipeline or in a subshell (both run in a copy of the interpreter): the whole PIPE stops
# (no later segment or sequence runs, so SEARCH reports nothing) and the session reads the
# next command.
# Usage: interrupt_pipe.sh KORVANE
set -euo pipefail
korvane=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# The procedure makes STARTED.TXT once it runs, then loops.
cat >spin.com <<'DCL'
$ DEFINE/USER_MODE SYS$OUTPUT STARTED.TXT
$ SHOW TIME
$ LOOP: GOTO LOOP
DCL

commands=(
  'PIPE @SPIN | SEARCH SYS$PIPE "needle"'
  'PIPE (@SPIN) ; WRITE SYS$OUTPUT "the sequence went on"'
  'PIPE WRITE SYS$OUTPUT "needle" | (@SPIN) | SEARCH SYS$PIPE "needle"'
)
failed=0
for command in "${commands[@]}"; do
  rm -f STARTED.TXT output input
  mkfifo input
  "$korvane" <input >output 2>&1 &
  pid=$!
  exec 3>input
  printf '%s\n' "$command" >&3
  for _ in $(seq 1 100); do
    [[ -f STARTED.TXT ]] && break
    sleep 0.1
  done
  if [[ ! -f STARTED.TXT ]]; then
    echo "$command: the procedure did not start"; cat output; kill -9 "$pid"; exit 1
  fi
  kill -INT "$pid"
  printf 'WRITE SYS$OUTPUT "after"\n' >&3
  exec 3>&-
  # The session ends once it has read the second command; a PIPE that went on spinning
  # never gets there.
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "$command: still running 10 s after the interrupt"
    kill -9 "$pid"
    failed=1
    continue
  fi
  status=0
  wait "$pid" || status=$?
  if [[ $(cat output) != after || $status -ne 0 ]]; then
    echo "$command: unexpected output or exit code $status:"; cat output
    failed=1
  fi
done
[[ $failed == 0 ]] || exit 1
echo "an interrupt stopped each PIPE and the session went on"
